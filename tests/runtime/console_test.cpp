/*
 * Drives the console through scripted input and captured output. pause shows its prompt and
 * consumes one line, and ask_char returns the first non-blank character of a line. Running out of
 * input stops the run with exit status 2, naming standard input. A byte order mark is skipped only
 * at the very start of the input. A failed flush to standard output stops the run with that unit's
 * I/O error.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "runtime/stop.h"
#include "support/scripted_runtime.h"

namespace zel {
namespace {

using test::ScriptedRuntime;

TEST(Console, PauseShowsThePromptAndWaitsForEnter) {
  ScriptedRuntime c("\nignored text\n");
  c.rt().console.pause("Hit enter to continue - Ctrl C to abort");
  // Each pause consumes one line, here "\n" and then "ignored text". The short prompt "12" is
  // shown as "PAUSE 12".
  c.rt().console.pause("12");
  EXPECT_EQ(c.shown(), "Hit enter to continue - Ctrl C to abort\nPAUSE 12\n");
}

TEST(Console, AnswersTakeTheirFirstCharacter) {
  // Leading blanks and the trailing carriage return do not hide the 'n'.
  ScriptedRuntime c("yes\n  n  \r\n");
  EXPECT_EQ(c.rt().console.ask_char(), 'y');
  EXPECT_EQ(c.rt().console.ask_char(), 'n');
}

TEST(Console, EndOfInputEndsTheRunWithAReadErrorOnStandardInput) {
  // With "" the pause meets the end at once; with "y\n" ask_char uses the only line first.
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

TEST(Console, AByteOrderMarkBeforeTheFirstAnswerIsSkipped) {
  ScriptedRuntime c("\xEF\xBB\xBFyes\n\xEF\xBB\xBFn\n");
  EXPECT_EQ(c.rt().console.ask_char(), 'y');
  // The second line's mark is not skipped, so its first byte comes back.
  EXPECT_EQ(c.rt().console.ask_char(), '\xEF') << "only the start of the input";
}

// Standard output that cannot take the messages (a full disk): the failure ends the run with the
// unit layer's error for standard output, reported once.
TEST(Console, AFailedWriteToStandardOutputEndsTheRun) {
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  {
    Console console(stdin, full);
    console.write_line("a message waiting in the buffer");
    try {
      console.flush();
      ADD_FAILURE() << "no stop";
    } catch (const Stop& s) {
      EXPECT_EQ(s.kind(), Ending::io_error);
      EXPECT_STREQ(
          s.what(),
          "I/O error: write failed (No space left on device) unit 6, file standard output");
    }
    // After the reported failure, further writes and a flush must return without a second stop.
    console.write_line("after the failure");
    console.flush();
  }
  std::fclose(full);
}

}  // namespace
}  // namespace zel
