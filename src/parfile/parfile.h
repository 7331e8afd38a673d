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

// Writes the parameter set as a keyword parameter file (layout version 10.1) on unit `un`: the
// file named in FILENAME(k), or, for k 0, the file the caller connected to the unit. Slots 25
// and 26 also write the optimisation switch; 26 writes the interception capacities times their
// multipliers and multipliers of 1. Clears EVAP, which the file does not carry. The unit is
// closed on return; a failure ends the run.
void write_par_10(ModelState& s, Runtime& rt, int un, int k);

// Writes the parameter set in the classic fixed-column layout (version 9.5): to new.par in the
// working folder when this program calls it; for another program to basin/new.par when `flag`
// is 1, or else to the file connected to unit `un`. On the run log's unit the table is echoed
// into the log, which stays open. At most 99 land-cover and 99 river classes fit the layout.
void write_par(ModelState& s, Runtime& rt, int un, int flag);

}  // namespace zel
