// A run whose outputs cannot be written never ends as a success: a full disk, a file-size limit
// or standard output that takes nothing end it with status 2 and a message naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/answers_file.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::read_file;
using test::write_file;

// The 4 x 3 map with the answers file, ready to run to its end.
void set_up_run() {
  write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  write_file("zel_responses.txt",
             test::lines(test::with_lines(test::answers_file_lines(),
                                          {{5, "no_outlets_&_locations        0"}})));
}

const std::string kTyped = "\ny\n" + test::repeated("n\n", 200);

struct Shell {
  int status = -1;
  std::string err;
};

// Runs zel through the shell: `launcher` goes before the program, `out` takes standard output.
// Past a file-size limit a write fails, instead of raising the signal that ends the process.
Shell run_in_shell(const std::string& launcher, const std::string& out) {
  write_file("typed.txt", kTyped);
  const std::string cmd = "sh -c \"trap '' XFSZ; exec " + launcher + " '" + ZEL_BINARY +
                          "' < typed.txt > " + out + " 2> err.txt\"";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("err.txt")};
}

TEST(IoFailure, ARunLogThatCannotTakeItsLastRecordsEndsWithStatus2) {
  test::TempDir dir;
  set_up_run();
  // The run log is written at the end of the run, when its unit is closed: the disk is full then.
  std::filesystem::create_symlink("/dev/full", "zel_info.txt");
  const test::RunResult r = test::run_zel(kTyped);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "I/O error: write failed (No space left on device) unit 51, file zel_info.txt\n");
}

TEST(IoFailure, AFileSizeLimitEndsTheRunWithStatus2NamingTheFile) {
  test::TempDir dir;
  set_up_run();
  // Files of at most 512 bytes (room for the messages on standard error): the first file closed
  // during the run fails its last flush and stops the run, and the run log, closed at its end,
  // reports its own failure after it.
  const Shell r = run_in_shell("prlimit --fsize=512", "/dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "I/O error: write failed (File too large) unit 1002, file next.xyz\n"
            "I/O error: write failed (File too large) unit 51, file zel_info.txt\n");
}

TEST(IoFailure, StandardOutputThatTakesNothingEndsTheRunWithStatus2) {
  test::TempDir dir;
  set_up_run();
  const Shell r = run_in_shell("", "/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(
      r.err, "I/O error: write failed (No space left on device) unit 6, file standard output\n"))
      << r.err;
}

}  // namespace
}  // namespace zel
