#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/stop.h"
#include "support/scripted_runtime.h"

namespace zel {
namespace {

using test::ScriptedRuntime;

TEST(Console, PauseShowsThePromptAndWaitsForEnter) {
  ScriptedRuntime c("\nignored text\n");
  c.rt().console.pause("Hit enter to continue - Ctrl C to abort");
  c.rt().console.pause("12");
  EXPECT_EQ(c.shown(), "Hit enter to continue - Ctrl C to abort\nPAUSE 12\n");
}

TEST(Console, AnswersTakeTheirFirstCharacter) {
  ScriptedRuntime c("yes\n  n  \r\n");
  EXPECT_EQ(c.rt().console.ask_char(), 'y');
  EXPECT_EQ(c.rt().console.ask_char(), 'n');
}

TEST(Console, EndOfInputEndsTheRunWithAReadErrorOnStandardInput) {
  for (std::string input : {"", "y\n"}) {
    ScriptedRuntime c(input);
    try {
      if (!input.empty()) c.rt().console.ask_char();
      c.rt().console.pause("Waiting .............");
      FAIL();
    } catch (const Stop& s) {
      EXPECT_EQ(s.exit_status(), 2);
      EXPECT_NE(std::string(s.what()).find("standard input"), std::string::npos) << s.what();
    }
  }
}

}  // namespace
}  // namespace zel
