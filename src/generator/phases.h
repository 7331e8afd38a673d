// The phases of a run, in run order. Each lives in its own file of this folder, takes the model
// state and the runtime, and leaves its results in the state for the phases after it.
#pragma once

#include <string>
#include <vector>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel {

// startup.cpp: program name, file-name table, the first argument, banner and notices.
void start_run(ModelState& s, Runtime& rt, const std::vector<std::string>& args);
// answers.cpp: the class_combine.csv question, then the answers file or the console dialogue,
// and the settlement of the non-contributing-area answers.
void settle_answers(ModelState& s, Runtime& rt);
// map_header.cpp: the map file and the report files opened, the map header read.
void read_map_header(ModelState& s, Runtime& rt);
// grid_store.cpp: allocation group area17, then the elevation, fraction and direction blocks.
void read_first_map_blocks(ModelState& s, Runtime& rt);
// cell_areas.cpp: cell areas, non-contributing areas and DEM statistics.
void compute_cell_areas(ModelState& s, Runtime& rt);
// drainage_setup.cpp: ranking and links, the chosen outlets, the river-class, contour, channel
// and reach blocks, and the fetch of lake cells.
void set_up_drainage(ModelState& s, Runtime& rt);
// bankfull_checks.cpp: the bankfull block read or derived, the rank grid logged, and every grid
// checked against the drainage network.
void read_bankfull_and_check_grids(ModelState& s, Runtime& rt);
// subwatershed.cpp: the grids cut to the chosen outlet and inlet grids and numbered anew.
void extract_subwatershed(ModelState& s, Runtime& rt);
// output_window.cpp: the blank margins left out of the outputs, on request.
void settle_output_window(ModelState& s, Runtime& rt);
// parameter_step.cpp: the class count and snow arrays of the parameter set, and the parameter
// file.
void set_up_parameter_set(ModelState& s, Runtime& rt);
// window_mask.cpp: the cells of the output window that hold no kept grid cleared.
void clear_window_outside_grids(ModelState& s, Runtime& rt);

}  // namespace zel
