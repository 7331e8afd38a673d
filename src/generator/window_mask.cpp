// The cells of the output window that hold no kept grid are cleared, so that the writing phases
// see zeros outside the sub-watershed; then the largest reach number left in the window is shown.
#include <algorithm>
#include <cstdint>

#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

struct Window {
  std::int32_t row0, row1, col0, col1;  // 1-based, inclusive
};

Window window_of(const ModelState& s) {
  return {s.srows + 1, s.ycount - s.nrows, s.wcols + 1, s.xcount - s.ecols};
}

// Clears cells [col0, col1] of row i of `grid` where `rank` (the same row of RANK_2D) is 0.
template <class T>
void clear_row(Array2<T>& grid, std::int32_t i, const Window& w, const std::int32_t* rank) {
  if (w.col1 < w.col0) return;
  (void)grid(i, w.col1);  // the whole stretch lies inside the array
  T* cells = grid.row(i);
  for (std::int32_t j = w.col0; j <= w.col1; ++j)
    if (rank[j - 1] == 0) cells[j - 1] = T{};
}

void clear_class_row(Array3<float>& grid, std::int32_t i, std::int32_t k, const Window& w,
                     const std::int32_t* rank) {
  if (w.col1 < w.col0) return;
  (void)grid(i, w.col1, k);
  float* cells = &grid(i, 1, k);
  for (std::int32_t j = w.col0; j <= w.col1; ++j)
    if (rank[j - 1] == 0) cells[j - 1] = 0.0f;
}

void clear_cells_without_grids(ModelState& s, const Window& w) {
  for (std::int32_t i = w.row0; i <= w.row1; ++i) {
    const std::int32_t* rank = s.RANK_2D.row(i);
    for (Array2<float>* grid :
         {&s.DA_2D, &s.BNKFLL_2D, &s.SLOPE_2D, &s.ELV_2D, &s.CH_LENGTH_2D, &s.FRAC_2D})
      clear_row(*grid, i, w, rank);
    for (Array2<std::int32_t>* grid : {&s.NEXT_2D, &s.IAK, &s.ICHNL_2D, &s.IREACH_2D})
      clear_row(*grid, i, w, rank);
    // The class fractions exist once the land-cover classes have been read; a run that has not
    // read them has none to clear.
    if (s.ACLASS_3D.allocated()) {
      for (std::int32_t k = 1; k <= s.ntype + 1; ++k) clear_class_row(s.ACLASS_3D, i, k, w, rank);
    }
  }
}

std::int32_t largest_reach(const ModelState& s, const Window& w) {
  std::int32_t largest = 0;
  for (std::int32_t i = w.row0; i <= w.row1; ++i)
    for (std::int32_t j = w.col0; j <= w.col1; ++j) largest = std::max(largest, s.IREACH_2D(i, j));
  return largest;
}

}  // namespace

void clear_window_outside_grids(ModelState& s, Runtime& rt) {
  const Window w = window_of(s);
  clear_cells_without_grids(s, w);
  rt.console.write_line(list_line("ireach_2d_max=", largest_reach(s, w)));
}

}  // namespace zel
