// A small basin as the phases before the grid tables and the watershed file leave it, built by
// hand: seven grids on a UTM grid of 5 columns by 4 rows of 2000 m cells, with the northern row and
// the western column removed as blank margins.
//
//   row 4:   .     .     .     .     .        (removed: nrows = 1)
//   row 3:   .   a 120 b 110 c 100   .
//   row 2:   .   d 105 e  90 f  80   .
//   row 1:   .     .     .   g 0.001 .
//            ^ removed: wcols = 1
//
// Ranks by elevation: a 1, b 2, d 3, c 4, e 5, f 6 and the outlet g 7. Links: a east to b, b south
// to e, d east to e, c south to f, e east to f, f south to g. The in-basin shares are a, b, d 0.5,
// c 0.25, e and f 1, so the drainage areas are a 2, b 4, d 2, c 1, e 10 and f 15 km2. e is a lake
// cell (reach 1). Four land-cover classes: forest, wetland, water and impervious (ntype 3).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "model/model_state.h"
#include "model/unit_numbers.h"
#include "runtime/runtime.h"
#include "support/grid_rows.h"

namespace zel::test {

struct BasinGrid {
  std::int32_t row, col, next;
};

// Grid n at index n - 1.
inline const std::vector<BasinGrid> kBasinGrids = {{3, 2, 2}, {3, 3, 5}, {2, 2, 5}, {3, 4, 6},
                                                   {2, 3, 6}, {2, 4, 7}, {1, 4, 0}};

inline void allocate_basin_arrays(ModelState& s) {
  const std::int64_t rows = s.ycount, cols = s.xcount, cells = rows * cols;
  for (Array2<float>* a : {&s.ELV_2D, &s.DA_2D, &s.DA_NCA_2D, &s.SLOPE_2D, &s.FRAC_2D,
                           &s.FRAC_NCA_2D, &s.BNKFLL_2D, &s.DUMMY, &s.CH_LENGTH_2D, &s.AREAMET})
    a->allocate(rows, cols);
  for (Array2<std::int32_t>* a :
       {&s.S_2D, &s.NEXT_2D, &s.IAK, &s.IROUGH_2D, &s.ICHNL_2D, &s.IREACH_2D})
    a->allocate(rows, cols);
  s.RANK_2D.allocate(rows + 1, cols + 1);
  for (Array1<std::int32_t>* a :
       {&s.YYY, &s.XXX, &s.IBN, &s.NEWRANK, &s.NEWNEXT, &s.NEWYYY, &s.NEWXXX})
    a->allocate(cells);
  s.SL1.allocate(cells);
  s.FETCH_2D.allocate(rows, cols, 8);
  s.ACLASS_3D.allocate(rows, cols, s.ntype + 2);
  s.CLASS_NAME.allocate(s.ntype + 2);
  s.HDRCOMMENT.allocate(1000);
  s.LASTGRID.allocate(100);
  s.INLETGRID.allocate(99);
}

// The classes of a cell: forest, wetland, water, impervious.
inline void set_classes(ModelState& s, std::int32_t row, std::int32_t col,
                        const std::vector<float>& fractions) {
  for (std::size_t k = 0; k < fractions.size(); ++k)
    s.ACLASS_3D(row, col, static_cast<std::int64_t>(k) + 1) = fractions[k];
}

inline ModelState seven_grid_basin() {
  ModelState s;
  s.COORDSYS = "UTM";
  s.datum1 = "NAD83";
  s.zone = "17";
  s.xorigin = 500000.0f;
  s.yorigin = 4800000.0f;
  s.xdelta = s.ydelta = s.al = 2000.0f;
  s.xcount = 5;
  s.ycount = 4;
  s.ntype = 3;
  s.classcount = 4;
  s.nrvr = 2;
  s.cintv = 10.0f;
  s.aimpr = 0.05f;
  s.elvconv = 1.0f;
  s.FN1 = "dora.map";
  s.author = "TS";
  s.iopt = 0;
  s.frame_header_flag = 'y';
  s.slopemin = 0.0001f;
  allocate_basin_arrays(s);

  s.map_comment_count = 2;
  s.HDRCOMMENT(1) = "seven grids made by hand";
  s.HDRCOMMENT(2) = "for the tables and the r2c file";

  s.na = s.na_new = 7;
  s.naa = 6;
  s.no_outlets = 1;
  s.LASTGRID(1) = 7;
  s.nrows = 1;
  s.wcols = 1;

  set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0, 0},  //
                                   {0, 120, 110, 100, 0},
                                   {0, 105, 90, 80, 0},
                                   {0, 0, 0, 0.001f, 0}});
  set_from_north<float>(s.FRAC_2D, {{0, 0, 0, 0, 0},  //
                                    {0, 2.0e6f, 2.0e6f, 1.0e6f, 0},
                                    {0, 2.0e6f, 4.0e6f, 4.0e6f, 0},
                                    {0, 0, 0, 0, 0}});
  s.AREAMET.fill(4.0e6f);
  set_from_north<float>(s.DA_2D, {{0, 0, 0, 0, 0},  //
                                  {0, 2, 4, 1, 0},
                                  {0, 2, 10, 15, 0},
                                  {0, 0, 0, 0, 0}});
  set_from_north<float>(s.BNKFLL_2D, {{0, 0, 0, 0, 0},  //
                                      {0, 0.5f, 0.75f, 0.25f, 0},
                                      {0, 0.5f, 1.75f, 2.5f, 0},
                                      {0, 0, 0, 0, 0}});
  set_from_north<float>(s.SLOPE_2D, {{0, 0, 0, 0, 0},  //
                                     {0, 0.005f, 0.01f, 0.01f, 0},
                                     {0, 0.0075f, 0.005f, 0.0399995f, 0},
                                     {0, 0, 0, 0, 0}});
  set_from_north<std::int32_t>(s.IAK, {{0, 0, 0, 0, 0},  //
                                       {0, 1, 1, 1, 0},
                                       {0, 1, 2, 2, 0},
                                       {0, 0, 0, 2, 0}});
  set_from_north<std::int32_t>(s.IROUGH_2D, {{0, 0, 0, 0, 0},  //
                                             {0, 2, 1, 3, 0},
                                             {0, 1, 0, 1, 0},
                                             {0, 0, 0, 0, 0}});
  set_from_north<std::int32_t>(s.ICHNL_2D, {{0, 0, 0, 0, 0},  //
                                            {0, 1, 1, 1, 0},
                                            {0, 1, 2, 1, 0},
                                            {0, 0, 0, 0, 0}});
  s.IREACH_2D(2, 3) = 1;
  for (std::size_t k = 0; k < kBasinGrids.size(); ++k) {
    const std::int32_t n = static_cast<std::int32_t>(k) + 1;
    const BasinGrid& g = kBasinGrids[k];
    s.YYY(n) = g.row;
    s.XXX(n) = g.col;
    s.RANK_2D(g.row, g.col) = n;
    s.NEXT_2D(g.row, g.col) = g.next;
    s.NEWRANK(n) = n;
    s.NEWNEXT(n) = g.next;
    s.NEWYYY(n) = g.row;
    s.NEWXXX(n) = g.col;
    s.CH_LENGTH_2D(g.row, g.col) = 2000.0f;
  }

  const char* names[] = {"forest", "wetland", "water", "impervious"};
  for (std::int32_t k = 1; k <= 4; ++k) s.CLASS_NAME(k) = names[k - 1];
  set_classes(s, 3, 2, {0.7f, 0.2f, 0.0f, 0.1f});
  set_classes(s, 3, 3, {0.8f, 0.1f, 0.05f, 0.05f});
  set_classes(s, 3, 4, {1.0f, 0.0f, 0.0f, 0.0f});
  set_classes(s, 2, 2, {0.6f, 0.3f, 0.0f, 0.1f});
  set_classes(s, 2, 3, {0.1f, 0.2f, 0.5f, 0.2f});  // the lake cell
  set_classes(s, 2, 4, {0.5f, 0.25f, 0.125f, 0.125f});

  const float lake_fetch[8] = {0.7f, 1.5f, 0.7f, 0.5f, 0.7f, 1.5f, 0.7f, 2.5f};
  for (std::int32_t k = 1; k <= 8; ++k) s.FETCH_2D(2, 3, k) = lake_fetch[k - 1];
  return s;
}

// The grid tables written on the units that the map phase opens for them.
inline void write_tables(ModelState& s, Runtime& rt) {
  rt.units.open_or_stop(unit::new_format, "new_format.shd", FileStatus::replace);
  rt.units.open_or_stop(unit::old_format, "old_format.shd", FileStatus::replace);
  write_shd_tables(s, rt);
}

}  // namespace zel::test
