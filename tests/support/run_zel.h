// Runs the built zel binary in the current (temporary) folder with a scripted standard input.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "support/temp_dir.h"

namespace zel::test {

struct RunResult {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// `args` is appended to the command line as it stands (already quoted); `shell_prefix` is a shell
// command run before zel in the same shell, such as a resource limit ("ulimit -v 60000; ").
inline RunResult run_zel(const std::string& input, const std::string& args = "",
                         const std::string& shell_prefix = "") {
  write_file("zel_test_stdin.txt", input);
  std::string cmd = shell_prefix + "'" + ZEL_BINARY + "' " + args +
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

// Typed at the console: Enter at the banner and yes to going on without class_combine.csv; then
// the answers given, each after enough empty lines for the pauses before it (a pause takes any
// line, an answer skips empty ones), and empty lines for the pauses after the last.
inline std::string typed_answers(std::initializer_list<std::string> answers) {
  std::string text = "\ny\n";
  for (const std::string& a : answers) text += std::string(20, '\n') + a + "\n";
  return text + std::string(40, '\n');
}

// `text` with the digits of its clock stamps (the ":Created" line of new_format.shd, the
// ":CreationDate" line of an r2c file) made 0, so that the files of two runs compare byte for
// byte.
inline std::string without_clock_stamps(std::string text) {
  for (const char* key : {"\n:Created ", "\n:CreationDate "}) {
    std::size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) continue;
    for (; at < text.size() && text[at] != '\n'; ++at)
      if (text[at] >= '0' && text[at] <= '9') text[at] = '0';
  }
  return text;
}

}  // namespace zel::test
