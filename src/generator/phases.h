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
// templates.cpp: the output-selection template kzr_spec.new and the point-data template new.pdl.
void write_templates(ModelState& s, Runtime& rt);
// final_checks.cpp: the wetland-split reminder, the fatal zero-fraction check, the reach count and
// 1D_reach_locations.xyz; with two or more chosen outlet grids the run ends here.
void check_grids_and_locate_reaches(ModelState& s, Runtime& rt);
// river_profiles.cpp: with a single outlet grid, the chainage of the kept grids and the ten river
// profiles (profil01.dat .. profil10.dat, river01.xyz .. river10.xyz).
void write_river_profiles(ModelState& s, Runtime& rt);
// closing_report.cpp: the map-error count, the disclaimer and the banner of the normal end.
void write_closing_report(const ModelState& s, Runtime& rt);

}  // namespace zel
