// The centre of a cell in map units, as the point files give it: computed in single precision as
// column × xdelta + xorigin − 0.5 × xdelta, and likewise for the row.
#pragma once

#include <cstdint>

#include "model/model_state.h"

namespace zel {

inline float cell_centre_x(const ModelState& s, std::int32_t column) {
  return static_cast<float>(column) * s.xdelta + s.xorigin - 0.5f * s.xdelta;
}

inline float cell_centre_y(const ModelState& s, std::int32_t row) {
  return static_cast<float>(row) * s.ydelta + s.yorigin - 0.5f * s.ydelta;
}

}  // namespace zel
