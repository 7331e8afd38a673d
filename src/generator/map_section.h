// The two patterns that every value block of the map file goes through: the section reader (title
// line, then the rows from north to south, free-form or in the older fixed columns, with the copy
// of an older-layout map to unit 40) and the run-log grid table. A phase describes each block it
// reads by a MapSectionMember and each table it logs by a GridTable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"
#include "runtime/array.h"
#include "runtime/runtime.h"

namespace zel {

// The number shown after the message of a row that cannot be read.
enum class RowNumber {
  row,        // the row number, 1 = south
  data_line,  // the data line of the block, 1 = the first (northern) row
};

// What a failed write of a row's copy to unit 40 does.
enum class CopyCheck {
  checked,     // stops like a failed read of the row
  unit_error,  // ends the run with the unit layer's error
  ignored,     // goes unreported
};

struct MapSectionMember {
  std::string_view fixed_layout = {};  // the older layout's read of one row, e.g. "(999F4.0)"
  std::string_view copy_layout = {};   // the row's copy to unit 40 in the older layout
  bool copy_truncated = false;         // a real row copied as integers, cut toward zero
  CopyCheck copy_check = CopyCheck::checked;
  std::string_view echo_layout =
      {};                         // older layout: the row is also shown on the console ("": not)
  std::string_view message = {};  // the console text of a row that cannot be read
  RowNumber number = RowNumber::row;
  // When not empty, a failed row also shows this label followed by COMMENT on a second line.
  std::string_view message_block_label = {};
  bool title_line = true;  // the block starts with a title line, read into COMMENT
};

// Reads one value block from the map file (unit 31) into rows ycount..1, columns 1..xcount of
// `grid`. A row that cannot be read shows the member's message and stops the run.
void read_map_section(ModelState& s, Runtime& rt, const MapSectionMember& m, Array2<float>& grid);
void read_map_section(ModelState& s, Runtime& rt, const MapSectionMember& m,
                      Array2<std::int32_t>& grid);

// The layouts of a table give the repeat count of its values as <k>, which the table sets to
// cover a whole row, so that each line of the table is one record however wide the grid (a
// repeat of 999 would break the rows of a wider grid into several records).
struct GridTable {
  std::vector<std::string> heading;     // the lines before the table, as written
  std::string_view header_layout = {};  // both header lines, e.g. "(2I4,<k>I5)"
  std::string_view row_layout = {};     // e.g. "(2I4,<k>F5.0)"
  std::int32_t corner = 0;              // the two first fields of header line 1
  bool row_labels = true;               // each row starts with its label and its number
};

// Writes `grid` (rows ycount..1, columns 1..xcount) as a labelled table to the run log (unit 51).
void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array2<float>& grid);
void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array2<std::int32_t>& grid);
// The same for plane `plane` of a grid of several planes (one per class).
void write_grid_table(const ModelState& s, Runtime& rt, const GridTable& t,
                      const Array3<float>& grid, std::int64_t plane);

// The heading line that carries a block's title line, as the tables after a block show it.
std::string title_heading(const ModelState& s);

}  // namespace zel
