// The keyword header of the EnSim text files: the map file, the r2s grids that are read and the
// r2c grids that are written. One reader takes a header line by line up to its end line and sets
// the fields of the keywords it is given; one table ties the geometry keywords of a grid to the
// grid-file header record, for the r2s reader and the r2c writer alike; and the header values are
// checked before anything is sized by them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/grid_geometry.h"
#include "model/model_state.h"
#include "runtime/checked_text.h"
#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/records.h"

namespace zel {

// Where the value of a keyword line goes: a 10-character text, a 4-byte integer or a 4-byte real.
using HeaderField = std::variant<Text10*, std::int32_t*, float*>;

struct HeaderKeyword {
  std::string_view keyword;  // as a line starts with it, in its case (":xCount")
  HeaderField field;
};

struct HeaderReading {
  std::size_t echo_width = 0;  // how many characters of each line the console shows
  std::string where;           // names the header in messages: "the map header", "dem.r2s"
};

// What the lines of a header gave besides the values they set.
struct HeaderFound {
  // The keywords of reals whose line gave a value: a null value (two commas) gives none.
  std::vector<std::string_view> reals_given;
  // The ":AttributeName" lines: a grid file holds one grid of values for each attribute.
  std::int32_t attributes = 0;
  bool gave(std::string_view keyword) const;
  // `grid` with each origin marked as given or not by these lines.
  GridGeometry with_origins(GridGeometry grid) const;
};

// Reads header lines up to and including the first that starts with ":endHeader" or
// ":EndHeader", each line whole, so that no value is cut; `LINE` holds the first 80 characters of
// the line last read (":endHeader" at the end), and the console shows the first `echo_width`
// characters of each. A line that starts with one of `keywords`, in its case, sets that keyword's
// field from the line's second free-form item (the first is the keyword itself); the first
// keyword of the list that matches counts, and lines that match none are passed over. A value
// stands on its keyword's line: a keyword line without one ends the run with the unit layer's
// error naming the keyword and the line (the source's line number, the line of the file for every
// caller). A line that cannot be read, or a value of the wrong type, ends the run with the unit
// layer's error; a real that is not a finite number stops the run naming its keyword.
HeaderFound read_ensim_header(RecordSource& src, Console& console,
                              std::span<const HeaderKeyword> keywords, const HeaderReading& how,
                              Text80& LINE);

// The geometry keywords of an EnSim grid and the fields of the grid-file header record that hold
// their values. The r2s reader takes every keyword of the table; the r2c writer writes a field
// under its first keyword (":Projection", not ":CoordSys").
using GridField =
    std::variant<Text10 GridFileHeader::*, std::int32_t GridFileHeader::*, float GridFileHeader::*>;

struct GridKeyword {
  std::string_view keyword;
  GridField field;
};

inline constexpr std::array<GridKeyword, 11> kGridKeywords = {{
    {":Projection", &GridFileHeader::COORDSYS_TEMP},
    {":CoordSys", &GridFileHeader::COORDSYS_TEMP},
    {":Ellipsoid", &GridFileHeader::datum_temp},
    {":Datum", &GridFileHeader::datum_temp},
    {":Zone", &GridFileHeader::zone_temp},
    {":xOrigin", &GridFileHeader::xorigin_temp},
    {":yOrigin", &GridFileHeader::yorigin_temp},
    {":xCount", &GridFileHeader::xcount_temp},
    {":yCount", &GridFileHeader::ycount_temp},
    {":xDelta", &GridFileHeader::xdelta_temp},
    {":yDelta", &GridFileHeader::ydelta_temp},
}};

// The table tied to the fields of `h`, for reading a header into it.
std::vector<HeaderKeyword> grid_keywords(GridFileHeader& h);

// Appends the header line of `field` as the r2c writer gives it: the keyword in 20 columns, then
// a text in 10 columns, an integer in 16 or a real in 16 with 6 decimals.
void append_grid_keyword_line(CheckedText& out, const GridFileHeader& h, GridField field);

// The ":CreationDate" line of an r2c header: the keyword in 20 columns, then "CCYY-MM-DD  hh:mm"
// from one reading of `clock`.
std::string creation_date_line(const Clock& clock);

// How the values of a grid stand in a file, for the least size of a file that carries them.
enum class ValueLayout {
  free_form,      // each value at least one character and a separator
  fixed_columns,  // up to 999 values to a line, a blank field reading 0: at least a line end
};

// The size in bytes of the regular file `name`; none for anything else (a pipe, a device).
std::optional<std::int64_t> regular_file_size(std::string_view name);

// Stops the run, naming the count keywords, when a grid of `xcount` columns by `ycount` rows
// cannot stand in a file of `bytes` bytes: a header that asks for more values than its file
// carries is refused before anything is sized by it. Counts of 0 or less pass (their own checks
// refuse them).
void check_counts_fit_file(std::int64_t xcount, std::int64_t ycount, std::int64_t bytes,
                           ValueLayout layout, std::string_view where);

// The same for `grids` grids of that size, their count given by `keyword`.
void check_grid_count_fits_file(std::string_view keyword, std::int64_t grids, std::int64_t xcount,
                                std::int64_t ycount, std::int64_t bytes, ValueLayout layout,
                                std::string_view where);

}  // namespace zel
