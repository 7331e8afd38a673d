// Records: the lines of a text file or of the console, as the readers see them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zel {

enum class IoStatus {
  ok,
  end_of_file,
  error,  // a value that does not parse, or a failing read, write or open
};

// The status number that a message shows for a read: 0 for success, -1 at the end of the file,
// 5010 for a value that cannot be read (the numbers of the reference runtime).
inline int iostat_code(IoStatus status) {
  switch (status) {
    case IoStatus::ok:
      return 0;
    case IoStatus::end_of_file:
      return -1;
    case IoStatus::error:
      break;
  }
  return 5010;
}

// A sequence of records to read from. Every record comes without its line end and without a
// trailing carriage return, and the first without a byte-order mark.
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  // The next record; the view stays valid until the next call.
  virtual IoStatus next_record(std::string_view& record) = 0;
  // Names the source in error messages, e.g. "unit 99, file zel_responses.txt".
  virtual std::string describe() const = 0;
  // The number of the record last returned, counted from 1 at the start of the file (a rewind
  // starts the count anew); 0 for a source that does not count its records.
  virtual std::int64_t line_number() const { return 0; }
};

// Records held in a string, one per line: the reader of texts already in memory.
class StringSource : public RecordSource {
 public:
  explicit StringSource(std::string text, std::string name = "internal text")
      : text_(std::move(text)), name_(std::move(name)) {}
  IoStatus next_record(std::string_view& record) override;
  std::string describe() const override { return name_; }
  std::int64_t line_number() const override { return line_; }

 private:
  std::string text_;
  std::string name_;
  std::size_t pos_ = 0;
  std::int64_t line_ = 0;
};

// Ends the run with the unit layer's error for a failed read from `src`; `detail` says what
// went wrong ("bad integer value 'x1'").
[[noreturn]] void read_failure(IoStatus status, const RecordSource& src, std::string_view detail);

// A record of nothing but blanks and tabs, which a free-form read passes over.
inline bool is_blank_line(std::string_view s) {
  return s.find_first_not_of(" \t") == std::string_view::npos;
}

// Removes one trailing carriage return (a file written on Windows reads the same).
inline std::string_view without_cr(std::string_view s) {
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

// Removes a UTF-8 byte-order mark, which an editor may put at the start of a text file: the first
// record of every text input goes through here.
inline std::string_view without_bom(std::string_view s) {
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  return s;
}

}  // namespace zel
