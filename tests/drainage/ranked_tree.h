// A ranked state given by its links: grids 1..na placed row by row from the south-west corner,
// each draining into the grid its entry names, as the ranking and the linking leave them.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model_state.h"

namespace zel::test {

// `next`[n-1] is the receiving grid of grid n; the last `outlets` grids are the outlets of the
// map (no area in the basin, no receiving grid). Basin grids have an in-basin area of 1 km2. The
// outlet and inlet lists have room for 100 and 99 grids and a spare entry.
inline ModelState ranked_tree(std::int32_t ycount, std::int32_t xcount,
                              const std::vector<std::int32_t>& next, std::int32_t outlets) {
  ModelState s;
  s.ycount = ycount;
  s.xcount = xcount;
  s.na = static_cast<std::int32_t>(next.size());
  s.naa = s.na - outlets;
  s.RANK_2D.allocate(ycount + 1, xcount + 1);
  for (Array2<std::int32_t>* a : {&s.NEXT_2D, &s.IAK, &s.ICHNL_2D, &s.IREACH_2D, &s.IROUGH_2D})
    a->allocate(ycount, xcount);
  for (Array2<float>* a : {&s.FRAC_2D, &s.FRAC_NCA_2D, &s.ELV_2D, &s.DA_2D, &s.DA_NCA_2D,
                           &s.SLOPE_2D, &s.CH_LENGTH_2D, &s.BNKFLL_2D})
    a->allocate(ycount, xcount);
  const std::int64_t cells = std::int64_t{ycount} * xcount;
  for (Array1<std::int32_t>* a : {&s.YYY, &s.XXX, &s.NEWRANK, &s.NEWNEXT, &s.NEWYYY, &s.NEWXXX})
    a->allocate(cells);
  s.LASTGRID.allocate(101);
  s.INLETGRID.allocate(100);
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t row = (n - 1) / xcount + 1, col = (n - 1) % xcount + 1;
    s.YYY(n) = row;
    s.XXX(n) = col;
    s.RANK_2D(row, col) = n;
    s.NEXT_2D(row, col) = next[static_cast<std::size_t>(n - 1)];
    s.FRAC_2D(row, col) = n <= s.naa ? 1.0e6f : 0.0f;
  }
  return s;
}

// Sets the chosen outlet and inlet grids.
inline void choose(ModelState& s, const std::vector<std::int32_t>& outlets,
                   const std::vector<std::int32_t>& inlets) {
  s.no_outlets = static_cast<std::int32_t>(outlets.size());
  for (std::size_t l = 0; l < outlets.size(); ++l) s.LASTGRID(l + 1) = outlets[l];
  s.no_inlets = static_cast<std::int32_t>(inlets.size());
  for (std::size_t l = 0; l < inlets.size(); ++l) s.INLETGRID(l + 1) = inlets[l];
}

// Two branches that join at grid 6 and a third that leaves the map at its own outlet:
// 1 and 2 drain into 4, 3 into 5, 4 and 5 into 6, 6 into 9, 9 into the outlet 10; 7 drains into
// 8 and 8 into the outlet 11. Cells, from the south: 1 2 3 4 / 5 6 7 8 / 9 10 11 and a cell
// without a grid.
inline ModelState two_outlet_tree() {
  return ranked_tree(3, 4, {4, 4, 5, 6, 6, 9, 8, 11, 10, 0, 0}, 2);
}

}  // namespace zel::test
