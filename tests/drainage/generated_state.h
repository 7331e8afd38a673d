// The model state of a generated map, as the main program holds it after reading the map.
#pragma once

#include <cstdint>

#include "drainage/grid_state.h"
#include "mapgen/mapgen.h"
#include "model/model_state.h"

namespace zel::test {

// Elevations, in-basin areas in square metres, direction codes and reach numbers.
inline ModelState generated_map_state(const mapgen::GeneratedMap& map) {
  ModelState s = make_grid_state(map.ycount, map.xcount);
  const float cell_area = static_cast<float>(map.cell_size * map.cell_size);
  for (std::int32_t j = 1; j <= map.ycount; ++j)
    for (std::int32_t i = 1; i <= map.xcount; ++i) {
      const std::size_t k = map.index(j, i);
      s.ELV_2D(j, i) = map.elevation[k];
      s.FRAC_2D(j, i) = cell_area * static_cast<float>(map.fraction[k]) / 100.0f;
      s.S_2D(j, i) = map.direction[k];
      s.IREACH_2D(j, i) = map.reach[k];
    }
  return s;
}

}  // namespace zel::test
