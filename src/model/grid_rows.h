// The value rows of a grid file held to the counts of its header: a line that goes on past the
// end of its row, or rows beyond the last, would put values in other cells than the header says,
// and every value after them too.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/freeform.h"
#include "runtime/records.h"
#include "runtime/stop.h"

namespace zel {

// A row may run over several lines, but the line that ends it ends with it.
[[noreturn]] inline void refuse_values_past_row(std::string_view file, std::int64_t line,
                                                std::int32_t xcount) {
  stop_run("Program aborted: line " + std::to_string(line) + " of " + std::string(file) +
           " holds values past the end of its row (:xCount " + std::to_string(xcount) + ")");
}

// One row of a grid file, read free-form into `row` from a new line on: a value that cannot be
// read (for reals, also one that is not a finite number) ends the run with the unit layer's
// error, and a line that goes on past the end of the row stops it.
template <class T>
void read_grid_row(RecordSource& src, std::span<T> row, std::string_view file) {
  ListReader r(src);
  if constexpr (std::is_floating_point_v<T>) {
    r.read(row, Reals::finite);
  } else {
    r.read(row);
  }
  if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
  if (r.items_left_in_record()) {
    refuse_values_past_row(file, src.line_number(), static_cast<std::int32_t>(row.size()));
  }
}

// The lines after the last row of a grid file of one attribute are blank. `src` stands after
// the last row.
inline void check_nothing_after_last_row(RecordSource& src, std::string_view file,
                                         std::int32_t ycount) {
  std::string_view record;
  IoStatus st;
  while ((st = src.next_record(record)) == IoStatus::ok) {
    if (is_blank_line(record)) continue;
    stop_run("Program aborted: line " + std::to_string(src.line_number()) + " of " +
             std::string(file) + " holds values after its last row (:yCount " +
             std::to_string(ycount) + ")");
  }
  if (st == IoStatus::error) read_failure(st, src, "read error");
}

}  // namespace zel
