/*
 * Walks the basin grids from rank naa down to 1 and records each grid that drains out of its
 * reach. Because the walk runs down the ranks, the stable sort by reach leaves each reach's grids
 * in descending rank.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "drainage/rivers.h"

namespace zel {

std::vector<ReachOutlet> reach_outlets(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                                       const Array2<std::int32_t>& IREACH_2D,
                                       const Array1<std::int32_t>& NEWYYY,
                                       const Array1<std::int32_t>& NEWXXX, std::int32_t maxr) {
  std::vector<ReachOutlet> found;
  for (std::int32_t n = ranks.naa; n >= 1; --n) {
    const std::int32_t i = ranks.YYY(n), j = ranks.XXX(n);
    const std::int32_t reach = IREACH_2D(i, j);
    // A reach number outside 1..maxr is never recorded, even where it differs downstream.
    if (reach < 1 || reach > maxr) continue;
    const std::int32_t m = NEXT_2D(i, j);
    // An m of 0 marks a grid without a receiving grid, and it is skipped before NEWYYY and NEWXXX
    // are read.
    if (m >= 1 && IREACH_2D(NEWYYY(m), NEWXXX(m)) != reach) found.push_back({n, reach});
  }
  // One stable sort groups the records by reach and keeps the descending ranks within each.
  std::stable_sort(found.begin(), found.end(),
                   [](const ReachOutlet& a, const ReachOutlet& b) { return a.reach < b.reach; });
  return found;
}

}  // namespace zel
