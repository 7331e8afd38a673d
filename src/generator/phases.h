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
// land_classes.cpp: the class arrays, then the class names and percentage grids of the map.
void read_land_classes(ModelState& s, Runtime& rt);
// class_tables.cpp: the map's classes regrouped by class_combine.csv or class_combine.txt.
void regroup_classes(ModelState& s, Runtime& rt);
// impervious_area.cpp: the pervious part of the impervious class moved into class 1, per
// sub-basin from SubBasinImpPc.txt or by the header's impervious percentage.
void move_impervious_area(ModelState& s, Runtime& rt);
// wetland_split.cpp: the wetland split into uncoupled and coupled wetland, when asked for.
void split_wetland(ModelState& s, Runtime& rt);
// class_fractions.cpp: the class grids logged, turned into fractions, and water grids without a
// reach number repaired.
void compute_class_fractions(ModelState& s, Runtime& rt);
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
// shd_tables.cpp: new_format.shd and old_format.shd, with the internal slopes, the wetland of the
// lake cells of the window moved to water, and the report of links that point nowhere.
void write_shd_tables(ModelState& s, Runtime& rt);
// shd_header.cpp: new_shd.r2c opened on unit 41 and its header written for the kept window.
void write_shd_header(ModelState& s, Runtime& rt);
// shd_frames.cpp: the frames of new_shd.r2c, with the question on slopes of 0 or below, and the
// file closed.
void write_shd_frames(ModelState& s, Runtime& rt);
// elevation_grids.cpp: elv_means.r2c and elv_max.r2c, the mean and the largest DEM elevation of
// every cell of the kept window, when DEM statistics were computed.
void write_elevation_grids(ModelState& s, Runtime& rt);
// channel_parameters.cpp: new_ch_par.r2c, the routing parameters of every basin grid on the
// kept window, one frame per parameter, when a parameter file was read.
void write_channel_parameters(ModelState& s, Runtime& rt);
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
