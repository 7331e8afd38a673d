// The classic parameter file (layout version 9.5) as the writer lays it out: fixed-column rows,
// each led by a five-character row name (an entry of TITLE or a literal of the layout), in data
// tables: the header rows, the river-class and land-class tables and the limit rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/model_state.h"
#include "parfile/par_writing.h"

namespace zel {

// A header row: its name and description, stored in TITLE and title_comment at `entry` on every
// call, then its value.
struct HeaderRow {
  std::int32_t entry;
  std::string_view name;
  std::string_view description;  // longer than 40 characters: its first 40 are kept
  Source source;
  std::string_view layout;
};

// A row of the class tables: the row name, the values of its source, and a trail.
struct TableRow {
  std::int32_t title = 0;      // the row name is TITLE(title), or else
  std::string_view name = {};  // this literal; neither: no row name (a line of class names)
  Source source;
  std::string_view layout;
  std::string_view trail = {};  // a text after the values, in its full width
};

// The limit rows of one parameter: for each class, the row name, the parameter's step, lower
// and upper limit, and its value.
struct LimitRows {
  enum class Per : std::uint8_t { land_class, river_class, none };
  Per per;
  std::int32_t title;  // as in TableRow
  std::string_view name;
  std::string_view parameter;  // the parameter of the limit rows of the parameter table
  Source value;
};

// A row name that TITLE gets on every call beside those of the header rows.
struct TitleEntry {
  std::int32_t entry;
  std::string_view name;
};

std::span<const HeaderRow> header_rows();
std::span<const TitleEntry> river_row_titles();
// The river-class table, then the land-class table.
std::span<const TableRow> class_table_rows();
std::span<const LimitRows> limit_rows();

}  // namespace zel
