// The files a run writes, and the rule that keeps its inputs safe from them: the map file and the
// parameter file named in the answers are never emptied, overwritten or deleted by the run.
#pragma once

#include <span>
#include <string_view>

#include "model/model_state.h"
#include "runtime/units.h"

namespace zel {

// Every file of the working folder that a run may write, whatever its answers; the converted copy
// of an older-layout map (fort.40) and the answers file are told apart below.
std::span<const std::string_view> run_output_files();

// What else a run writes besides run_output_files().
struct OtherOutputs {
  bool answers_file = false;  // the dialogue writes zel_responses.txt
  bool map_copy = false;      // an older-layout map is copied to fort.40
};

// Stops the run, before any output is opened for writing, when the map file or the parameter file
// named in the answers is one of the run's outputs (by name, or as the same file reached another
// way).
void refuse_inputs_that_are_outputs(const ModelState& s, OtherOutputs other);

// How the run's files check the fields written to them: none may hold a value that is not finite
// but the run log; the files that other programs read, and the keyword copy of an older-layout
// map, name their fields of asterisks at the end of the run.
void check_fields_of_run_files(UnitTable& units);

// True when `name` is the map file or the parameter file named in the answers.
bool is_named_input(const ModelState& s, std::string_view name);

}  // namespace zel
