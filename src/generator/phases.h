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
// shd_tables.cpp: new_format.shd and old_format.shd, with the internal slopes, the wetland of the
// lake cells of the window moved to water, and the report of links that point nowhere.
void write_shd_tables(ModelState& s, Runtime& rt);
// shd_header.cpp: new_shd.r2c opened on unit 41 and its header written for the kept window.
void write_shd_header(ModelState& s, Runtime& rt);
// shd_frames.cpp: the frames of new_shd.r2c, with the question on slopes of 0 or below, and the
// file closed.
void write_shd_frames(ModelState& s, Runtime& rt);

}  // namespace zel
