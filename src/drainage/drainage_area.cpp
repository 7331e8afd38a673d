#include <bit>

#include "drainage/network.h"

namespace zel {

std::int64_t accumulate_drainage_areas(const Ranks& ranks, const Array2<std::int32_t>& S_2D,
                                       const Array2<float>& area, Array2<float>& da) {
  const std::int32_t ycount = ranks.ycount, xcount = ranks.xcount;
  const float* own = cell_data(area, ycount, xcount);
  float* sum = cell_data(da, ycount, xcount);
  const InflowSets inflows = inflow_sets(S_2D, ycount, xcount, InflowRule::interior_cells);
  const InflowOffsets off(xcount);

  std::int64_t border_grids = 0;
  for (std::int32_t n = 1; n <= ranks.naa; ++n) {
    const std::int64_t c = ranks.cell(n, da.name());
    const std::int32_t j = ranks.YYY(n), i = ranks.XXX(n);
    // Beyond the outermost rows and columns there is no neighbour: such a grid takes no inflow.
    if (j == 1 || j == ycount || i == 1 || i == xcount) ++border_grids;
    float a = own[c] * 1.0E-6f;
    // Lowest code first: the order of the additions is part of the single-precision result.
    for (unsigned codes = inflows[static_cast<std::size_t>(c)]; codes != 0; codes &= codes - 1) {
      a += sum[c + off.from[std::countr_zero(codes) + 1]];
    }
    sum[c] = a;
  }
  return border_grids;
}

}  // namespace zel
