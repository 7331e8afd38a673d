// The grid-file routines: EnSim r2s reading, r2c writing and file types.
#pragma once

#include <string_view>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// read_r2s_beta.cpp: reads the r2s grid `filename1` on unit `un` into INARRAY and its geometry
// into the grid-file header record.
void read_r2s_beta(ModelState& s, Runtime& rt, std::int32_t un, std::string_view filename1);

}  // namespace zel
