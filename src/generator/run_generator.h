// The main program: runs the phases of a run one after another over the model state.
#pragma once

#include <string>
#include <vector>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// `args` are the command-line arguments after the program name. Returns at the normal end; every
// other ending is a Stop.
void run_generator(ModelState& s, Runtime& rt, const std::vector<std::string>& args);

}  // namespace zel
