#include "generator/run_generator.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "generator/phases.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

void run_generator(ModelState& s, Runtime& rt, const std::vector<std::string>& args) {
  start_run(s, rt, args);
  settle_answers(s, rt);
  read_map_header(s, rt);
  read_first_map_blocks(s, rt);
  compute_cell_areas(s, rt);
  set_up_drainage(s, rt);
  read_land_classes(s, rt);
  regroup_classes(s, rt);
  move_impervious_area(s, rt);
  split_wetland(s, rt);
  compute_class_fractions(s, rt);
  read_bankfull_and_check_grids(s, rt);
  extract_subwatershed(s, rt);
  settle_output_window(s, rt);
  set_up_parameter_set(s, rt);
  clear_window_outside_grids(s, rt);
  write_shd_tables(s, rt);
  write_shd_header(s, rt);
  write_shd_frames(s, rt);
  write_elevation_grids(s, rt);
  write_channel_parameters(s, rt);
  write_templates(s, rt);
  check_grids_and_locate_reaches(s, rt);
  write_river_profiles(s, rt);
  write_closing_report(s, rt);
}

namespace {

// A failure while the units close or the console flushes: a write that fails, or a value that is
// not finite that a buffer still held (when the run had no such stop before), is added to the
// ending with its status, the gravest of the two kept.
RunEnding end_run(Runtime& rt, std::string text, int status) {
  std::optional<Stop> failure;
  try {
    rt.units.close_all();
  } catch (const Stop& stop) {
    failure = stop;
  }
  try {
    rt.console.flush();
  } catch (const Stop& stop) {
    if (!failure) failure = stop;
  }
  if (failure) {
    if (!text.empty()) text += '\n';
    text += failure->what();
    status = std::max(status, failure->exit_status());
  }
  // The files that other programs read and that hold fields of asterisks, whatever the ending.
  const std::string notices = rt.units.star_notices();
  if (!notices.empty()) {
    if (!text.empty()) text += '\n';
    text += notices;
  }
  return {status, std::move(text)};
}

}  // namespace

RunEnding run_to_end(ModelState& s, Runtime& rt, const std::vector<std::string>& args) {
  try {
    run_generator(s, rt, args);
    return end_run(rt, "", 0);
  } catch (const Stop& stop) {
    return end_run(rt, stop.what(), stop.exit_status());
  } catch (const std::exception& e) {
    return end_run(rt, std::string(kInternalError) + e.what(), 1);
  }
}

}  // namespace zel
