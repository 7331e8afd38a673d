// The parameter-file reader: reads the keyword parameter file into the parameter set of the
// model state (`ModelState::par`).
#pragma once

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// Reads the parameter file named in FLN(fn) on unit `un`. Returns once the file is read; a fatal
// finding ends the run with a stop.
void read_par_parser(ModelState& s, Runtime& rt, int un, int fn);

// Allocates each group of the parameter set that is not yet allocated, with classcount entries
// per land-cover class and nrvr per river class, and sets the interception multiplier and its
// limits to their defaults.
void allocate_parameter_set(ModelState& s, Runtime& rt);

}  // namespace zel
