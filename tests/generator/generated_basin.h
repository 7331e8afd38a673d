// The model state that the phases before the grid tables leave for a generated map: the grid
// read, cell areas in square metres, the cells ranked and linked with their drainage areas, the
// lake fetch, bankfull values and class fractions, every grid kept and no margins removed.
#pragma once

#include <cstdint>

#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "generator/basin_state.h"
#include "mapgen/mapgen.h"
#include "model/model_state.h"

namespace zel::test {

inline void set_generated_cells(ModelState& s, const mapgen::GeneratedMap& map) {
  const float cell_area = static_cast<float>(map.cell_size * map.cell_size);
  for (std::int32_t j = 1; j <= map.ycount; ++j)
    for (std::int32_t i = 1; i <= map.xcount; ++i) {
      const std::size_t k = map.index(j, i);
      s.ELV_2D(j, i) = map.elevation[k];
      s.FRAC_2D(j, i) = cell_area * static_cast<float>(map.fraction[k]) / 100.0f;
      s.AREAMET(j, i) = cell_area;
      s.S_2D(j, i) = map.direction[k];
      s.IAK(j, i) = map.river_class[k];
      s.IROUGH_2D(j, i) = map.contours[k];
      s.ICHNL_2D(j, i) = map.channels[k];
      s.IREACH_2D(j, i) = map.reach[k];
      s.BNKFLL_2D(j, i) = static_cast<float>(map.drainage_area_km2[k] / 6.0 + 0.1);
      for (int c = 0; c < map.class_count(); ++c)
        s.ACLASS_3D(j, i, c + 1) = static_cast<float>(map.class_percent[c][k]) / 100.0f;
    }
}

// Ranks, links, drainage areas and fetch, as the drainage routines leave them, with every grid
// kept under its own rank.
inline void build_generated_network(ModelState& s) {
  rank_with_outlets(s);
  accumulate_drainage_areas(ranks_of(s), s.S_2D, s.FRAC_2D, s.DA_2D);
  link_grids(s, s.slopemin);
  compute_fetch(ranks_of(s), s.IREACH_2D, s.FETCH_2D);
  s.na_new = s.na;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.NEWRANK(n) = n;
    s.NEWNEXT(n) = s.NEXT_2D(s.YYY(n), s.XXX(n));
    s.NEWYYY(n) = s.YYY(n);
    s.NEWXXX(n) = s.XXX(n);
  }
  s.no_outlets = 1;
  s.LASTGRID(1) = s.na;
}

inline ModelState generated_basin(const mapgen::GeneratedMap& map) {
  ModelState s;
  s.COORDSYS = map.projection;
  s.datum1 = map.datum;
  s.zone = map.zone;
  s.xorigin = static_cast<float>(map.xorigin);
  s.yorigin = static_cast<float>(map.yorigin);
  s.xdelta = s.ydelta = s.al = static_cast<float>(map.cell_size);
  s.xcount = map.xcount;
  s.ycount = map.ycount;
  s.ntype = map.class_count() - 1;
  s.classcount = map.class_count();
  s.nrvr = 3;
  s.cintv = 10.0f;
  s.elvconv = 1.0f;
  s.FN1 = "dora.map";
  s.author = "bench";
  s.frame_header_flag = 'y';
  s.slopemin = 0.0001f;
  allocate_basin_arrays(s);
  for (int c = 0; c < map.class_count(); ++c) s.CLASS_NAME(c + 1) = map.class_names[c];
  set_generated_cells(s, map);
  build_generated_network(s);
  return s;
}

}  // namespace zel::test
