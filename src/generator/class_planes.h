// Cell-by-cell work on the land-cover class grids, shared by the class phases. A class grid is
// one plane of an (row, column, class) array, stored row by row from the south, so each of these
// is one sweep over the cells of a plane. The computations keep the order of operations of the
// model family's other programs, in 4-byte reals, so that their results agree to the last bit.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/model_state.h"
#include "runtime/array.h"
#include "runtime/runtime.h"

namespace zel {

// Plane `k` of `a` as contiguous storage of dim1() x dim2() values (bounds-checked on k).
float* plane(Array3<float>& a, std::int64_t k);
const float* plane(const Array3<float>& a, std::int64_t k);
std::int64_t plane_size(const Array3<float>& a);

// to(·, ·, k_to) = from(·, ·, k_from), or += for add_plane; both arrays have the same grid.
void copy_plane(Array3<float>& to, std::int64_t k_to, const Array3<float>& from,
                std::int64_t k_from);
void add_plane(Array3<float>& to, std::int64_t k_to, const Array3<float>& from,
               std::int64_t k_from);

// Moves the pervious part of class `imp` into class 1 in every cell for which
// `factors(i, j, impervious, pervious)` gives the two factors (a cell it returns false for keeps
// its classes): class 1 = class 1 + class imp x pervious, then class imp = class imp x impervious.
template <class Factors>
void move_impervious_share(Array3<float>& a, std::int64_t imp, Factors factors) {
  float* first = plane(a, 1);
  float* last = plane(a, imp);  // the same plane when imp is 1
  const std::int64_t cols = a.dim2();
  for (std::int64_t i = 1; i <= a.dim1(); ++i) {
    for (std::int64_t j = 1; j <= cols; ++j) {
      float impervious = 0, pervious = 0;
      if (!factors(i, j, impervious, pervious)) continue;
      const std::int64_t c = (i - 1) * cols + (j - 1);
      first[c] = first[c] + last[c] * pervious;
      last[c] = last[c] * impervious;
    }
  }
}

// The wetland of a cell (w, percent of the cell) split into an uncoupled and a coupled part.
struct WetlandShares {
  float uncoupled = 0, coupled = 0;
  float criterion = 0;     // option 1: the coupled percentage scaled by the in-basin share
  bool too_small = false;  // option 1: the coupled part would be below a tenth of a percent
};
// Option 1: the share `split` of the wetland is coupled, unless that part, scaled by the share of
// the cell inside the basin (frac / areamet), is below 0.1 percent: then none of it is.
WetlandShares split_by_share(float w, float split, float frac, float areamet);
// Option 2: at most split x 100 percent of the cell is coupled wetland; the rest is uncoupled.
WetlandShares split_by_ceiling(float w, float split);

// Divides classes 1..`classes` of every cell by their sum, where that sum is not 0.
void normalise_to_fractions(Array3<float>& a, std::int64_t classes);

enum class RowOrder { south_first, north_first };

// Writes the rows of plane `k` of `a` (the map's rows and columns) to the run log, one record per
// row, in `layout`, whose one run-time count <k> is set to cover a row.
void write_plane_rows(const ModelState& s, Runtime& rt, const Array3<float>& a, std::int64_t k,
                      std::string_view layout, RowOrder order);

}  // namespace zel
