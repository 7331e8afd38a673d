// The console: messages and prompts on standard output, answers and Enter from standard input.
// Standard output is flushed before every read. End of standard input ends the run with the unit
// layer's read error for standard input: a run never hangs or takes a default there.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/records.h"

namespace zel {

class Console {
 public:
  Console(std::FILE* in = stdin, std::FILE* out = stdout);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Writes `text`, which holds whole records separated by '\n'; a record end is added. A write
  // that fails ends the run with the unit layer's error for standard output.
  void write_line(std::string_view record);
  // Standard input as a record source for the free-form and fixed-column readers.
  RecordSource& input() { return input_; }
  // Shows the prompt and waits for Enter. A prompt made only of digits follows a fixed label.
  void pause(std::string_view prompt);
  // Reads one free-form answer and returns its first character (blank for an empty answer).
  char ask_char();
  // Ends the run with the unit layer's error when standard output cannot take what was written.
  // After such a failure the console writes nothing more: the failure is reported once.
  void flush();

 private:
  void check(bool written);

  class Input : public RecordSource {
   public:
    Input(std::FILE* in, Console& console) : in_(in), console_(console) {}
    IoStatus next_record(std::string_view& record) override;
    std::string describe() const override { return "unit 5, file standard input"; }

   private:
    std::FILE* in_;
    Console& console_;
    std::string line_;
    bool first_ = true;
  };
  std::FILE* out_;
  bool failed_ = false;
  Input input_;
};

// The label before a pause prompt made only of digits.
inline constexpr std::string_view kPauseLabel = "PAUSE ";

}  // namespace zel
