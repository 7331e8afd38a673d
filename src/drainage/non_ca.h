// The counting behind non_ca, apart from its file work: pixels of the grid nca.r2s laid onto
// the cells of the map by their north-east corners, and the non-contributing share of each cell.
#pragma once

#include <cstdint>
#include <span>

#include "model/grid_geometry.h"
#include "model/model_state.h"
#include "runtime/array.h"

namespace zel {

// The pixel grid: lower-left corner, pixel width and height, pixel columns and rows.
using PixelGrid = GridGeometry;

// Per cell, the pixels of any value but 1 (NUL_COUNT) and those of value 1 (HIT_COUNT). The
// counts are reals, as the shares are computed from them in 4-byte reals.
struct PixelCounts {
  Array2<float> NUL_COUNT{"NUL_COUNT"}, HIT_COUNT{"HIT_COUNT"};
};

// Counts the pixels of pixel row `m` (1 the southern row), west to east in `row`, in the cells of
// the map geometry of `s` that their north-east corners fall in. A pixel whose corner lies off the
// map, or is not a finite number, is passed over. Returns the number of pixels counted.
std::int64_t count_pixel_row(const ModelState& s, const PixelGrid& pixels, std::int32_t m,
                             std::span<const std::int32_t> row, PixelCounts& counts);

// NCA = non-contributing pixels / all pixels of the cell, 0 where no pixel was counted.
void compute_nca_shares(const PixelCounts& counts, Array2<float>& NCA);

}  // namespace zel
