// Model states for the drainage tests: a grid with every array the drainage routines touch, its
// cells given by hand row by row from the north (support/grid_rows.h) or drawn at random.
#pragma once

#include <cstdint>
#include <random>

#include "drainage/network.h"
#include "model/model_state.h"
#include "support/grid_rows.h"

namespace zel::test {

// A state of `ycount` rows and `xcount` columns, as the main program allocates it before the
// ranking: everything 0, the geometry of a UTM grid of 1000 m cells.
inline ModelState make_grid_state(std::int32_t ycount, std::int32_t xcount) {
  ModelState s;
  s.ycount = ycount;
  s.xcount = xcount;
  s.xorigin = 500000.0f;
  s.yorigin = 5000000.0f;
  s.xdelta = 1000.0f;
  s.ydelta = 1000.0f;
  s.al = 1000.0f;
  for (Array2<float>* a : {&s.ELV_2D, &s.FRAC_2D, &s.FRAC_NCA_2D, &s.DA_2D, &s.DA_NCA_2D,
                           &s.SLOPE_2D, &s.CH_LENGTH_2D, &s.DUMMY})
    a->allocate(ycount, xcount);
  for (Array2<std::int32_t>* a : {&s.S_2D, &s.NEXT_2D, &s.ORDER_2D, &s.IREACH_2D})
    a->allocate(ycount, xcount);
  s.RANK_2D.allocate(ycount + 1, xcount + 1);
  s.YYY.allocate(std::int64_t{ycount} * xcount);
  s.XXX.allocate(std::int64_t{ycount} * xcount);
  return s;
}

// A state of 1 to `max_side` rows and as many columns, drawn from `rng` in that order, whose
// cells `fill(s, j, i)` then sets from the south-western one, row by row.
template <class Fill>
ModelState random_grid_state(std::mt19937& rng, std::int32_t max_side, Fill fill) {
  const std::int32_t ycount = 1 + static_cast<std::int32_t>(rng() % max_side);
  const std::int32_t xcount = 1 + static_cast<std::int32_t>(rng() % max_side);
  ModelState s = make_grid_state(ycount, xcount);
  for (std::int32_t j = 1; j <= ycount; ++j)
    for (std::int32_t i = 1; i <= xcount; ++i) fill(s, j, i);
  return s;
}

// Ranks the cells by elevation as the ranking does, counting as outlets the ranked cells with no
// area in the basin: na, naa and outlets_found.
inline void rank_with_outlets(ModelState& s) {
  s.na = rank_by_elevation(s.ELV_2D, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
  s.outlets_found = 0;
  for (std::int32_t n = 1; n <= s.na; ++n)
    if (s.FRAC_2D(s.YYY(n), s.XXX(n)) <= 0.0f) ++s.outlets_found;
  s.naa = s.na - s.outlets_found;
}

// The basin of the drainage tests: four grids inside a blank border, draining to one outlet in
// the southern row. (3,2) drains south-east, (2,2) east and (3,3) south into (2,3), which drains
// south into the outlet (1,3).
//
//   row 4:  0     0     0      0
//   row 3:  0   110   100      0
//   row 2:  0   105    90      0
//   row 1:  0     0     0.001  0
inline ModelState four_by_four_basin() {
  ModelState s = make_grid_state(4, 4);
  set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0},  //
                                   {0, 110, 100, 0},
                                   {0, 105, 90, 0},
                                   {0, 0, 0.001f, 0}});
  set_from_north<float>(s.FRAC_2D, {{0, 0, 0, 0},  //
                                    {0, 1.0e6f, 0.5e6f, 0},
                                    {0, 0.25e6f, 1.0e6f, 0},
                                    {0, 0, 0, 0}});
  set_from_north<std::int32_t>(s.S_2D, {{0, 0, 0, 0},  //
                                        {0, 3, 4, 0},
                                        {0, 2, 4, 0},
                                        {0, 0, 0, 0}});
  return s;
}

}  // namespace zel::test
