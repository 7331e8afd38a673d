// One keyword line of the parameter file read free-form from its own text: the keyword token,
// then a row's values. The read never goes on to the next line: a line that ends before its
// values gives end_of_file. A value that cannot be read (letters in a number, a decimal point in
// an integer, an integer beyond 4 bytes, a bad repeat count, an unclosed quote, a real that
// overflows single precision or is not a number) gives error; the values before it keep what was
// read, the rest keep what they held.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "parfile/parameter_table.h"
#include "runtime/records.h"

namespace zel {

// A line of the file as a source of one record; names the unit, the file and the line in the
// read-error message.
class LineSource : public RecordSource {
 public:
  LineSource(std::string_view line, int unit, std::string_view file, std::int32_t number)
      : line_(line), unit_(unit), file_(file), number_(number) {}
  IoStatus next_record(std::string_view& record) override;
  std::string describe() const override;

 private:
  std::string_view line_;
  int unit_;
  std::string_view file_;
  std::int32_t number_;
  bool given_ = false;
};

struct LineRead {
  IoStatus status = IoStatus::ok;
  std::string error;  // what went wrong, for the read-error message
};

// Reads the keyword token into `token`, then `count` values into `slots`.
LineRead read_line_values(RecordSource& line, std::string& token, const RowSlots& slots,
                          std::int64_t count);

}  // namespace zel
