// The main program: runs the phases of a run one after another over the model state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// `args` are the command-line arguments after the program name. Returns at the normal end; every
// other ending is a Stop.
void run_generator(ModelState& s, Runtime& rt, const std::vector<std::string>& args);

// How a whole run ended: its exit status and the text for standard error ("" for none).
struct RunEnding {
  int status = 0;
  std::string text;
};

// Runs the generator and ends the run: every ending becomes its exit status, and every unit is
// flushed and closed, so that a stop leaves complete files. A unit or standard output that cannot
// take its last records is an I/O failure of its own: its message follows the stop's, and the
// run ends with status 2.
RunEnding run_to_end(ModelState& s, Runtime& rt, const std::vector<std::string>& args);

// The start of the text of an ending that no stop of the program gives: an exception from outside
// the program's own stops.
inline constexpr std::string_view kInternalError = "Program aborted: internal error: ";

}  // namespace zel
