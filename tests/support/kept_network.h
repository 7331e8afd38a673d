// Model states as the sub-watershed extraction leaves them, set up by hand: the grids in their old
// rank order, each at its cell, draining into another grid (by old rank) and kept or not. The new
// numbering follows as the extraction gives it: kept grids numbered densely in old rank order,
// RANK_2D and NEXT_2D in new ranks at the kept cells, FRAC_2D 0 where a grid has no kept
// receiving grid.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model_state.h"

namespace zel::test {

struct KeptGrid {
  std::int32_t row = 0, col = 0;
  std::int32_t receiving = 0;  // old rank, 0 for none
  bool kept = true;
};

// A UTM grid of 1000 m cells with its lower-left corner at (500000, 5000000), every array of the
// last phases allocated and 0.
inline void allocate_last_phase_state(ModelState& s, std::int32_t ycount, std::int32_t xcount) {
  s.ycount = ycount;
  s.xcount = xcount;
  s.xorigin = 500000.0f;
  s.yorigin = 5000000.0f;
  s.xdelta = s.ydelta = s.al = 1000.0f;
  s.COORDSYS = "UTM";
  for (Array2<float>* a : {&s.ELV_2D, &s.FRAC_2D}) a->allocate(ycount, xcount);
  for (Array2<std::int32_t>* a : {&s.NEXT_2D, &s.IREACH_2D}) a->allocate(ycount, xcount);
  s.RANK_2D.allocate(ycount + 1, xcount + 1);
  const std::int64_t per_rank = std::int64_t{ycount} * xcount;
  for (Array1<std::int32_t>* a :
       {&s.YYY, &s.XXX, &s.NEWRANK, &s.NEWNEXT, &s.NEWYYY, &s.NEWXXX, &s.CHANNEL})
    a->allocate(per_rank);
  s.CHAINAGE.allocate(per_rank);
  s.LASTGRID.allocate(100);
  s.no_outlets = 1;
}

// Sets the grids of an allocated state; grids naa+1.. are the outlets of the map, which have no
// receiving grid. Kept grids with a kept receiving grid get `fraction` square metres in the basin.
inline void set_kept_network(ModelState& s, const std::vector<KeptGrid>& grids, std::int32_t naa,
                             float fraction = 1.0e6f) {
  s.na = static_cast<std::int32_t>(grids.size());
  s.naa = naa;
  s.RANK_2D.fill(0);
  s.NEXT_2D.fill(0);
  s.FRAC_2D.fill(0.0f);
  std::int32_t k = 0;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const KeptGrid& g = grids[static_cast<std::size_t>(n - 1)];
    s.YYY(n) = g.row;
    s.XXX(n) = g.col;
    s.NEWRANK(n) = 0;
    s.NEWNEXT(n) = 0;
    if (!g.kept) continue;
    s.NEWRANK(n) = ++k;
    s.NEWYYY(k) = g.row;
    s.NEWXXX(k) = g.col;
    s.RANK_2D(g.row, g.col) = k;
  }
  for (std::int32_t n = 1; n <= naa; ++n) {
    const KeptGrid& g = grids[static_cast<std::size_t>(n - 1)];
    if (!g.kept || g.receiving == 0) continue;
    s.NEWNEXT(n) = s.NEWRANK(g.receiving);
    s.NEXT_2D(g.row, g.col) = s.NEWNEXT(n);
    if (s.NEWNEXT(n) != 0) s.FRAC_2D(g.row, g.col) = fraction;
  }
}

// A basin of nine grids draining to one outlet grid of the map, on 4 x 4 cells (rows from the
// south). By old rank, with elevations:
//
//   1 (4,1) 120 -> 3     4 (3,4) 110 -> 8     7 (2,2) 100 -> 8     10 (1,4) 0.001, the outlet
//   2 (4,4) 118 -> 4     5 (4,2) 108 -> 6     8 (2,3)  90 -> 9
//   3 (3,1) 112 -> 7     6 (3,2) 104 -> 7     9 (1,3)  80 -> 10
//
// With 1000 m links the longest paths start at grids 1 and 5 (5000 m); grid 5 is met first going
// up the ranks. Reach 1 holds grids 7 and 8, reach 2 grids 3 and 6.
inline std::vector<KeptGrid> nine_grid_basin() {
  return {{4, 1, 3}, {4, 4, 4}, {3, 1, 7}, {3, 4, 8},  {4, 2, 6},
          {3, 2, 7}, {2, 2, 8}, {2, 3, 9}, {1, 3, 10}, {1, 4, 0}};
}

inline void set_nine_grid_basin(ModelState& s, const std::vector<KeptGrid>& grids) {
  allocate_last_phase_state(s, 4, 4);
  set_kept_network(s, grids, 9);
  const float elevations[] = {120, 118, 112, 110, 108, 104, 100, 90, 80, 0.001f};
  for (std::int32_t n = 1; n <= s.na; ++n) s.ELV_2D(s.YYY(n), s.XXX(n)) = elevations[n - 1];
  for (std::int32_t n : {7, 8}) s.IREACH_2D(s.YYY(n), s.XXX(n)) = 1;
  for (std::int32_t n : {3, 6}) s.IREACH_2D(s.YYY(n), s.XXX(n)) = 2;
  s.LASTGRID(1) = s.na;
}

}  // namespace zel::test
