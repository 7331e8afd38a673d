// The drainage-network routines. Each works on the model state directly, as the main program
// calls it once per run.
#pragma once

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// arrange.cpp: ranks the cells by elevation, counts the outlets, optionally re-ranks by flow-order
// level (asking on the console), and accumulates drainage areas.
void arrange(ModelState& s, Runtime& rt);
// grade.cpp: links every basin grid to its receiving grid, with channel length and slope;
// `no_errors` counts the grids that do not drain to a later rank.
void grade(ModelState& s, Runtime& rt, const float& slopemin, std::int32_t& no_errors);
// ftch.cpp: fetch of the lake cells in the eight directions.
void ftch(ModelState& s, Runtime& rt);
// non_ca.cpp: the non-contributing share of every cell from the pixel grid nca.r2s.
void non_ca(ModelState& s, Runtime& rt);

}  // namespace zel
