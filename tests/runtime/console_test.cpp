#include "runtime/console.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "runtime/stop.h"

namespace zel {
namespace {

// A console over in-memory files: `input` is what the user types.
struct ScriptedConsole {
  explicit ScriptedConsole(const std::string& input) {
    in = std::tmpfile();
    out = std::tmpfile();
    std::fputs(input.c_str(), in);
    std::rewind(in);
    console = std::make_unique<Console>(in, out);
  }
  ~ScriptedConsole() {
    console.reset();
    std::fclose(in);
    std::fclose(out);
  }
  std::string shown() {
    console->flush();
    std::rewind(out);
    std::string s;
    int c;
    while ((c = std::fgetc(out)) != EOF) s.push_back(static_cast<char>(c));
    return s;
  }
  std::FILE* in;
  std::FILE* out;
  std::unique_ptr<Console> console;
};

TEST(Console, PauseShowsThePromptAndWaitsForEnter) {
  ScriptedConsole c("\nignored text\n");
  c.console->pause("Hit enter to continue - Ctrl C to abort");
  c.console->pause("12");
  EXPECT_EQ(c.shown(), "Hit enter to continue - Ctrl C to abort\nPAUSE 12\n");
}

TEST(Console, AnswersTakeTheirFirstCharacter) {
  ScriptedConsole c("yes\n  n  \r\n");
  EXPECT_EQ(c.console->ask_char(), 'y');
  EXPECT_EQ(c.console->ask_char(), 'n');
}

TEST(Console, EndOfInputEndsTheRunWithAReadErrorOnStandardInput) {
  for (std::string input : {"", "y\n"}) {
    ScriptedConsole c(input);
    try {
      if (!input.empty()) c.console->ask_char();
      c.console->pause("Waiting .............");
      FAIL();
    } catch (const Stop& s) {
      EXPECT_EQ(s.exit_status(), 2);
      EXPECT_NE(std::string(s.what()).find("standard input"), std::string::npos) << s.what();
    }
  }
}

}  // namespace
}  // namespace zel
