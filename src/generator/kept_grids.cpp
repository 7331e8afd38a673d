/*
 * Works out the part of the grid kept after the margins are removed, its origin and the grid
 * counts written to headers, and checks that the class grids and class splits fit the class count.
 * Each failed check writes its numbers to the console and ends the run through stop_run. The
 * counts follow na_new whenever it differs from na.
 */
#include "generator/kept_grids.h"

#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// The most classes that can be split into a contributing and a non-contributing part.
constexpr std::int32_t kMostSplitClasses = 3;

}  // namespace

KeptWindow kept_window(const ModelState& s, Runtime& rt) {
  const bool negative = s.nrows < 0 || s.srows < 0 || s.wcols < 0 || s.ecols < 0;
  // For example, ycount 100 with 5 rows removed north and 3 south keeps 92 rows.
  const std::int32_t rows = s.ycount - s.nrows - s.srows;
  const std::int32_t cols = s.xcount - s.wcols - s.ecols;
  if (negative || rows < 0 || cols < 0) {
    show(rt.console, {"The rows and columns to remove do not fit the grid:"});
    rt.console.write_line(list_line("rows removed north & south =", s.nrows, s.srows));
    rt.console.write_line(list_line("columns removed west & east =", s.wcols, s.ecols));
    rt.console.write_line(list_line("grid rows & columns =", s.ycount, s.xcount));
    stop_run("Program aborted in ZEL: rows or columns to remove outside the grid");
  }
  // Rows count from the south, so the example keeps rows 4 to 95, and columns wcols+1 to
  // xcount-ecols.
  return KeptWindow{s.srows + 1, s.ycount - s.nrows, s.wcols + 1, s.xcount - s.ecols};
}

float kept_xorigin(const ModelState& s) {
  // The origin moves east by the removed west columns: xorigin 500, wcols 2 and xdelta 10 give
  // 520.
  return s.xorigin + static_cast<float>(s.wcols) * s.xdelta;
}

float kept_yorigin(const ModelState& s) {
  return s.yorigin + static_cast<float>(s.srows) * s.ydelta;
}

void show_margins(const ModelState& s, Runtime& rt) {
  rt.console.write_line(list_line("No. of rows removed north side = ", s.nrows));
  rt.console.write_line(list_line("No. of rows removed south side = ", s.srows));
  rt.console.write_line(list_line("No. of columns removed west side = ", s.wcols));
  rt.console.write_line(list_line("No. of columns removed east side = ", s.ecols));
}

std::int32_t written_grid_count(const ModelState& s) {
  return s.na_new != s.na ? s.na_new : s.na;
}

std::int32_t written_basin_grid_count(const ModelState& s) {
  // With na_new 40 differing from na, 40 grids are written and 39 are counted in the basin.
  return s.na_new != s.na ? s.na_new - 1 : s.naa;
}

void append_grid_count_lines(const ModelState& s, CheckedText& out) {
  const std::int32_t grids = written_grid_count(s);
  append_format(out, "(':TotalNumOfGrids    ',I12)", grids);
  append_format(out, "(':numGridsInBasin    ',I12)", written_basin_grid_count(s));
  // Integer division: 41 grids give debug grid 20.
  append_format(out, "(':DebugGridNo        ',I12)", grids / 2);
}

void check_class_grids(const ModelState& s, Runtime& rt) {
  const std::int64_t classes = std::int64_t{s.ntype} + 1;
  const Array3<float>& a = s.ACLASS_3D;
  // The class grids must match the map's rows and columns and hold at least ntype+1 planes, each
  // with a name; ntype 0 still asks for one class.
  const bool grids_fit = a.dim1() == s.ycount && a.dim2() == s.xcount && a.dim3() >= classes;
  if (classes >= 1 && grids_fit && s.CLASS_NAME.size() >= classes) return;
  rt.console.write_line(list_line("Land cover classes expected =", s.ntype + 1));
  rt.console.write_line(
      list_line("class names held =", static_cast<std::int32_t>(s.CLASS_NAME.size())));
  rt.console.write_line(list_line("class grids held =", static_cast<std::int32_t>(a.dim3())));
  stop_run("Program aborted in ZEL: the class count does not match the class grids");
}

void check_split_classes(const ModelState& s, Runtime& rt) {
  // The 0..3 range is checked first, so 4 splits stop here even when there are more land cover
  // classes.
  if (s.nca_classcount < 0 || s.nca_classcount > kMostSplitClasses) {
    show(rt.console, {"Too many class splits - ony first 3 allowed"});
    stop_run("Program aborted in ZEL @ 2504");
  }
  if (s.nca_classcount <= s.ntype + 1) return;
  rt.console.write_line(list_line("Classes to split =", s.nca_classcount));
  rt.console.write_line(list_line("Land cover classes =", s.ntype + 1));
  stop_run("Program aborted in ZEL: more classes to split than land cover classes");
}

}  // namespace zel
