// What the outputs of the basin carry of the grid: the kept window (the grid less the margins
// removed on each side), the number of kept grids, and the land-cover classes. The fixed-column
// tables and the watershed file share these, and each checks them before it indexes an array.
#pragma once

#include <cstdint>
#include <string>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// Rows first_row..last_row (south to north) and columns first_col..last_col (west to east).
struct KeptWindow {
  std::int32_t first_row = 1, last_row = 0, first_col = 1, last_col = 0;

  std::int32_t rows() const { return last_row - first_row + 1; }
  std::int32_t cols() const { return last_col - first_col + 1; }
  bool contains(std::int32_t row, std::int32_t col) const {
    return row >= first_row && row <= last_row && col >= first_col && col <= last_col;
  }
};

// The window that the margins nrows, srows, wcols and ecols leave of the grid. A negative margin,
// or margins that remove more rows or columns than the grid has, stop the run: the window would
// lie outside the arrays.
KeptWindow kept_window(const ModelState& s, Runtime& rt);

// The lower-left corner of the kept window: the margin in cells as a real, times the cell size,
// added to the grid's origin, in single precision.
float kept_xorigin(const ModelState& s);
float kept_yorigin(const ModelState& s);

// The console's four lines of the margins, each label followed by its margin.
void show_margins(const ModelState& s, Runtime& rt);

// The grid count and the basin grid count of the written basin: the kept grids after a
// sub-watershed extraction (all but its outlet in the basin), else na and naa.
std::int32_t written_grid_count(const ModelState& s);
std::int32_t written_basin_grid_count(const ModelState& s);
// The keyword lines of those counts, and of the grid to debug (half the grid count), that both
// new_format.shd and new_shd.r2c carry.
void append_grid_count_lines(const ModelState& s, CheckedText& out);

// Stops the run unless the class names and the class grids hold classes 1..ntype+1 over the
// whole grid.
void check_class_grids(const ModelState& s, Runtime& rt);

// Stops the run unless nca_classcount names 0 to 3 of the classes to split into a contributing
// and a non-contributing part.
void check_split_classes(const ModelState& s, Runtime& rt);

}  // namespace zel
