// The model state of a generated map, for the tests and the benchmarks.
#pragma once

#include <cstdint>

#include "drainage/grid_state.h"
#include "mapgen/mapgen.h"
#include "model/model_state.h"

namespace zel::test {

// The state the main program holds after reading `map`: elevations, in-basin areas in square
// metres, direction codes and reach numbers, and channel lengths of one cell side.
inline ModelState state_of(const mapgen::GeneratedMap& map) {
  ModelState s = test::make_grid_state(map.ycount, map.xcount);
  const float cell_area = static_cast<float>(map.cell_size * map.cell_size);
  for (std::int32_t j = 1; j <= map.ycount; ++j)
    for (std::int32_t i = 1; i <= map.xcount; ++i) {
      const std::size_t k = map.index(j, i);
      s.ELV_2D(j, i) = map.elevation[k];
      s.FRAC_2D(j, i) = cell_area * static_cast<float>(map.fraction[k]) / 100.0f;
      s.S_2D(j, i) = map.direction[k];
      s.IREACH_2D(j, i) = map.reach[k];
    }
  s.CH_LENGTH_2D.fill(s.al);
  return s;
}

}  // namespace zel::test
