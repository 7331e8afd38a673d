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

// A free-form read of one row of a grid, from a new line on: its status, and whether the line of
// its last value goes on with more values.
struct RowRead {
  IoStatus status = IoStatus::ok;
  bool values_past_end = false;
  std::string error;  // what went wrong, for the unit layer's message
};

// Reals are read as finite numbers only ("nan", "inf" or 1e39 fail the read like "x"): the values
// of a grid go on into sums, areas and written grids.
template <class T>
RowRead try_read_grid_row(RecordSource& src, std::span<T> row) {
  ListReader r(src);
  if constexpr (std::is_floating_point_v<T>) {
    r.read(row, Reals::finite);
  } else {
    r.read(row);
  }
  if (r.status() != IoStatus::ok) return {r.status(), false, r.error_text()};
  return {IoStatus::ok, r.items_left_in_record(), {}};
}

// One row of a grid file read into `row`: a value that cannot be read ends the run with the unit
// layer's error, and a line that goes on past the end of the row stops it.
template <class T>
void read_grid_row(RecordSource& src, std::span<T> row, std::string_view file) {
  const RowRead r = try_read_grid_row(src, row);
  if (r.status != IoStatus::ok) read_failure(r.status, src, r.error);
  if (r.values_past_end) {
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
