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
// elevation_grids.cpp: elv_means.r2c and elv_max.r2c, the mean and the largest DEM elevation of
// every cell of the kept window, when DEM statistics were computed.
void write_elevation_grids(ModelState& s, Runtime& rt);
// channel_parameters.cpp: new_ch_par.r2c, the routing parameters of every basin grid on the
// kept window, one frame per parameter, when a parameter file was read.
void write_channel_parameters(ModelState& s, Runtime& rt);

}  // namespace zel
