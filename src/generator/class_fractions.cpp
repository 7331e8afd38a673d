// The final land-cover classes: every class grid listed in the run log, each cell's classes
// scaled to fractions that sum to 1, and grids that are wholly water but have no reach number
// made 99 percent water, since a model run cannot resume from such a grid.
#include <cstdint>
#include <string>

#include "generator/class_planes.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

void log_class_grids(const ModelState& s, Runtime& rt) {
  for (std::int32_t k = 1; k <= s.ntype + 1; ++k) {
    rt.units.write(unit::log, list_checked("frame", k));
    write_plane_rows(s, rt, s.ACLASS_3D, k, "(<k>(' ',F8.3))", RowOrder::south_first);
    rt.console.write_line(list_line(" frame= ", k, " written to zel_info"));
  }
}

void warn_of_first_water_grid(Runtime& rt) {
  show(rt.console, {"A grid with 100% water has not been assigned ",
                    "a reach number. Program will crash if you try", "to use a resume file"});
  for (const char* line :
       {"A grid with 100% water has not been assigned", "(a) reach number. Program will crash ",
        "if you try to use a resume file"}) {
    rt.units.write(unit::log, list_checked(line));
  }
  rt.console.pause("Hit enter to continue but you have been warned");
}

// Class 1 becomes 1 percent and water 99 percent of each grid that is wholly water without a
// reach number. When water is class 1 itself (a map of one class, or of water and impervious
// alone) there is no land to move the percent to: the grid stays wholly water, and the
// warnings still tell of it.
void repair_water_grids(ModelState& s, Runtime& rt) {
  const std::int32_t water = s.ntype;
  if (water < 1) return;  // a single class has no water class
  std::int32_t repaired = 0;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    if (!(s.ACLASS_3D(i, j, water) >= 0.99999f) || s.IREACH_2D(i, j) != 0) continue;
    repaired = repaired + 1;
    if (repaired == 1) warn_of_first_water_grid(rt);
    const CheckedText line = list_checked("grid,row,col", n, i, j);
    rt.units.write(unit::log, line);
    rt.console.write_line(line.without_line_end());
    if (water == 1) continue;
    s.ACLASS_3D(i, j, 1) = 0.01f;
    s.ACLASS_3D(i, j, water) = 0.99f;
  }
  if (repaired < 1) return;
  rt.console.write_line(list_line(repaired, " grid(s) with 100% water has(ve)"));
  show(rt.console, {" not been assigned ", "a reach number(s). The water class has been changed",
                    "99% and class 1 has been changed to 1%"});
  rt.console.pause("Hit enter to continue but you have been warned AGAIN!");
}

}  // namespace

void compute_class_fractions(ModelState& s, Runtime& rt) {
  log_class_grids(s, rt);
  normalise_to_fractions(s.ACLASS_3D, s.ntype + 1);
  rt.units.write(unit::log, list_checked("passed line 1375"));
  repair_water_grids(s, rt);
}

}  // namespace zel
