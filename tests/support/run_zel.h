// Runs the built zel binary in the current (temporary) folder with a scripted standard input.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/temp_dir.h"

namespace zel::test {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// `args` is appended to the command line as it stands (already quoted).
inline RunResult run_zel(const std::string& input, const std::string& args = "") {
  write_file("zel_test_stdin.txt", input);
  std::string cmd = std::string("'") + ZEL_BINARY + "' " + args +
                    " < zel_test_stdin.txt > zel_test_stdout.txt 2> zel_test_stderr.txt";
  int raw = std::system(cmd.c_str());
  RunResult r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = read_file("zel_test_stdout.txt");
  r.err = read_file("zel_test_stderr.txt");
  std::remove("zel_test_stdin.txt");
  std::remove("zel_test_stdout.txt");
  std::remove("zel_test_stderr.txt");
  return r;
}

}  // namespace zel::test
