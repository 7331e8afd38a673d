/*
 * Writes records to standard output and reads records from standard input, flushing output before
 * each read so a prompt shows before the wait. A failed write sets a flag that silences later
 * writes, so the run is ended only once.
 */
#include "runtime/console.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

Console::Console(std::FILE* in, std::FILE* out) : out_(out), input_(in, *this) {}

void Console::check(bool written) {
  if (written) return;
  // errno is saved first, since building the message may change it.
  const int error = errno;
  failed_ = true;
  stop_io(std::string("I/O error: write failed (") + std::strerror(error) +
          ") unit 6, file standard output");
}

void Console::write_line(std::string_view record) {
  if (failed_) return;
  check(std::fwrite(record.data(), 1, record.size(), out_) == record.size() &&
        std::fputc('\n', out_) != EOF);
}

void Console::flush() {
  if (failed_) return;
  check(std::fflush(out_) == 0);
}

IoStatus Console::Input::next_record(std::string_view& record) {
  console_.flush();
  line_.clear();
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') line_.push_back(static_cast<char>(c));
  // A last line with no newline still counts as a record. Only a read that gets nothing at EOF
  // reports end of file or an error.
  if (c == EOF && line_.empty()) return std::ferror(in_) ? IoStatus::error : IoStatus::end_of_file;
  record = without_cr(line_);
  // Only the first record can carry a byte-order mark.
  if (first_) record = without_bom(record);
  first_ = false;
  return IoStatus::ok;
}

void Console::pause(std::string_view prompt) {
  bool digits = !prompt.empty() && std::all_of(prompt.begin(), prompt.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  write_line(digits ? std::string(kPauseLabel) + std::string(prompt) : std::string(prompt));
  std::string_view ignored;
  IoStatus st = input_.next_record(ignored);
  if (st != IoStatus::ok) read_failure(st, input_, "waiting for Enter");
}

char Console::ask_char() {
  char c = ' ';
  read_list(input_, c);
  return c;
}

}  // namespace zel
