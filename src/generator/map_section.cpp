/*
 * Reads the map file's value blocks into grids and logs grids as tables in the run log.
 * read_section checks that the grid is allocated and may read a title line into COMMENT. It then
 * reads the rows from ycount down to 1. For an older-layout map, each row is rewritten through the
 * copy layout to unit 40, and may also be echoed to the console, before its read status is
 * checked. write_table writes the heading and two header lines, commits them, then writes and
 * commits each row from north to south. The public overloads differ only in element type and in
 * how row i is found.
 */
#include "generator/map_section.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "generator/cell_areas.h"
#include "model/grid_rows.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

template <class T>
void check_shape(const ModelState& s, const Array2<T>& grid) {
  // The grid must hold at least ycount rows and xcount columns. A smaller grid is a coding error,
  // so it throws rather than stopping the run with a message.
  if (grid.rows() < s.ycount || grid.cols() < s.xcount) {
    throw std::logic_error(std::string("map section grid ") + grid.name() + " is not allocated");
  }
}

// A value that does not fit the grid's element type cannot be read, in either layout: the fixed
// columns and the free-form integers refuse it as they parse it, and the free-form reals are
// read as finite numbers only.
template <class T>
RowRead read_row(RecordSource& src, const MapSectionMember& m, bool ensim, std::span<T> row) {
  // Free-form rows go through try_read_grid_row. Fixed-column rows are read value by value and
  // stop at the first value that fails.
  if (ensim) return try_read_grid_row(src, row);
  LayoutReader r(m.fixed_layout, src);
  for (T& v : row) {
    r >> v;
    if (r.status() != IoStatus::ok) break;
  }
  // values_past_end is set only when every value was read and text remains in the record, e.g. a
  // row of six numbers in a five-column grid.
  return {r.status(), r.status() == IoStatus::ok && r.text_left_in_record(), {}};
}

// Appends the records of one formatted write of `row` to `out`.
template <class T, class Out>
void append_row(Out& out, const Layout& layout, std::span<const T> row, bool truncate) {
  LayoutWriter w(layout, out);
  for (T v : row) {
    if constexpr (std::is_same_v<T, float>) {
      // With copy_truncated, a real is written as its integer cut toward zero: 3.7 becomes 3 and
      // -3.7 becomes -3.
      if (truncate) {
        w << truncated_int(v);
        continue;
      }
    }
    w << v;
  }
  w.finish();
}

// Writes the copy of a row to unit 40; false when a checked copy failed.
bool write_copy(Runtime& rt, const CheckedText& records, CopyCheck check) {
  // unit_error lets a failed write end the run from the unit layer. The other two checks catch
  // only an io_error Stop: ignored reports success and checked reports failure.
  if (check == CopyCheck::unit_error) {
    rt.units.write(unit::map_copy, records);
    return true;
  }
  try {
    rt.units.write(unit::map_copy, records);
    return true;
  } catch (const Stop& e) {
    if (e.kind() != Ending::io_error) throw;
    return check == CopyCheck::ignored;
  }
}

[[noreturn]] void row_failure(const ModelState& s, Runtime& rt, const MapSectionMember& m,
                              std::int32_t i) {
  const std::int32_t number = m.number == RowNumber::row ? i : s.ycount - i + 1;
  rt.console.write_line(list_line(m.message, number));
  if (!m.message_block_label.empty()) {
    rt.console.write_line(list_line(m.message_block_label, s.COMMENT));
  }
  rt.console.write_line("");
  stop_run(" Program aborted");
}

void read_title(ModelState& s, Runtime& rt, RecordSource& src) {
  read_fixed(src, "(A80)", s.COMMENT);
  if (!s.ensim_map_flag) rt.units.write(unit::map_copy, format_checked("(A80)", s.COMMENT));
}

template <class T>
void read_section(ModelState& s, Runtime& rt, const MapSectionMember& m, Array2<T>& grid) {
  check_shape(s, grid);
  RecordSource& src = rt.units.source(unit::map);
  if (m.title_line) read_title(s, rt, src);

  const bool older = !s.ensim_map_flag;
  const Layout* copy = older ? &Layout::get(m.copy_layout) : nullptr;
  const Layout* echo = older && !m.echo_layout.empty() ? &Layout::get(m.echo_layout) : nullptr;
  CheckedText records;
  std::string echoed;
  // Rows run north (ycount) to south (1), the order in which the file holds them.
  for (std::int32_t i = s.ycount; i >= 1; --i) {
    std::span<T> row(grid.row(i), static_cast<std::size_t>(s.xcount));
    const RowRead read = read_row(src, m, s.ensim_map_flag, row);
    bool copied = true;
    if (older) {
      records.clear();
      append_row<T>(records, *copy, row, m.copy_truncated);
      copied = write_copy(rt, records, m.copy_check);
      if (echo) {
        echoed.clear();
        append_row<T>(echoed, *echo, row, false);
        echoed.pop_back();  // the console adds the last record end
        rt.console.write_line(echoed);
      }
    }
    // The copy and the echo come before this check, so a row whose read failed still reaches unit
    // 40 and the console before the run stops.
    if (read.status != IoStatus::ok || !copied) row_failure(s, rt, m, i);
    if (read.values_past_end) refuse_values_past_row(s.FN1.trimmed(), src.line_number(), s.xcount);
  }
}

// `row(i)` gives the xcount values of row i. The rows go straight into the run log's buffer
// through the compiled row layout.
template <class RowOf>
void write_table(const ModelState& s, Runtime& rt, const GridTable& t, RowOf row) {
  CheckedText& head = rt.units.checked_buffer(unit::log);
  for (const std::string& line : t.heading) {
    head.text += line;
    head.text += '\n';
  }
  // At least the 999 of the older layouts, so that narrower grids give the same records.
  const int repeat[] = {std::max(999, s.xcount + 2)};
  const Layout& header = Layout::get(t.header_layout);
  {
    LayoutWriter w(header, head, repeat);
    w << t.corner << t.corner;
    for (std::int32_t j = 1; j <= s.xcount; ++j) w << j;
  }
  {
    LayoutWriter w(header, head, repeat);
    w << s.xcount + 1 << s.xcount + 1;
    for (std::int64_t j = 1; j <= s.xcount; ++j) w << (j - 1) * s.al_km_int + s.jxmin;
  }
  // The header lines are committed before any row, so the log holds them first. Each row is then
  // committed as soon as it is written.
  rt.units.commit(unit::log);
  const auto columns = static_cast<std::size_t>(s.xcount);
  // Labelled rows start with two extra values, the row's coordinate and its number, so the
  // compiled layout is sized for xcount plus 2.
  const CompiledLayout rows(t.row_layout, columns + (t.row_labels ? 2 : 0), repeat);
  for (std::int32_t i = s.ycount; i >= 1; --i) {
    CompiledWriter w(rows, rt.units.checked_buffer(unit::log));
    if (t.row_labels) w << (std::int64_t{i} - 1) * s.al_km_int + s.iymin << i;
    w.put_all(std::span(row(i), columns));
    w.finish();
    rt.units.commit(unit::log);
  }
}

}  // namespace

void read_map_section(ModelState& s, Runtime& rt, const MapSectionMember& m, Array2<float>& grid) {
  read_section(s, rt, m, grid);
}

void read_map_section(ModelState& s, Runtime& rt, const MapSectionMember& m,
                      Array2<std::int32_t>& grid) {
  read_section(s, rt, m, grid);
}

void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array2<float>& grid) {
  check_shape(s, grid);
  write_table(s, rt, t, [&](std::int32_t i) { return grid.row(i); });
}

void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array2<std::int32_t>& grid) {
  check_shape(s, grid);
  write_table(s, rt, t, [&](std::int32_t i) { return grid.row(i); });
}

void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array3<float>& grid, std::int64_t plane) {
  if (grid.dim1() < s.ycount || grid.dim2() < s.xcount) {
    throw std::logic_error(std::string("grid table of ") + grid.name() + ": not allocated");
  }
  // The table reads xcount values starting at &grid(i, 1, plane), so the columns of one row of one
  // plane must lie next to each other.
  write_table(s, rt, t, [&](std::int32_t i) { return &grid(i, 1, plane); });
}

// The title as one 80-column line, padded or cut by (A80).
std::string title_heading(const ModelState& s) {
  return format("(A80)", s.COMMENT);
}

}  // namespace zel
