// Drainage set-up: the network built by the drainage routines, the chosen outlet grids moved to
// the grids they drain into, the river-class, contour, channel and reach blocks of the map read,
// the river class of every grid, the per-grid river parameter lists, and the fetch of lake cells.
#include <algorithm>
#include <cstdint>
#include <string>

#include "drainage/drainage.h"
#include "generator/map_section.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

const MapSectionMember kRiverClass{
    .fixed_layout = "(999I2)",
    .copy_layout = "(999I2)",
    .copy_check = CopyCheck::ignored,
    .echo_layout = "(999I2)",
    .message = " Problems reading the river class on line",
};

const MapSectionMember kContours{
    .fixed_layout = "(999I2)",
    .copy_layout = "(999(' ',I2))",
    .copy_check = CopyCheck::checked,
    .message = " Problems reading the no countours on line",
};

const MapSectionMember kChannels{
    .fixed_layout = "(999I2)",
    .copy_layout = "(999I2)",
    .copy_check = CopyCheck::checked,
    .message = " Problems reading the no channels on line",
};

const MapSectionMember kReaches{
    .fixed_layout = "(999I2)",
    .copy_layout = "(999(' ',I2))",
    .copy_check = CopyCheck::checked,
    .message = " Problems reading the reach no on line",
};

void build_network(ModelState& s, Runtime& rt) {
  show(rt.console, {"gone to arrange"});
  arrange(s, rt);
  show(rt.console, {"back from arrange", "gone to grade"});
  grade(s, rt, s.slopemin, s.no_errors);
  show(rt.console, {"back from grade"});
}

void report_bad_outlet(const ModelState& s, Runtime& rt, std::int32_t lastgrid) {
  show(rt.console, {"It looks like you have picked a lastgrid outside",
                    "the original modelled watershed - in one of the ",
                    "receiving grids. Please reselect more upstream", "na,naa,lastgrid"});
  rt.console.write_line(list_line(s.na, s.naa, lastgrid));
  rt.console.write_line("");
}

// Replaces each chosen outlet grid by the grid it drains into. A chosen rank that names no basin
// grid, or whose receiving grid is not a grid of the map (an outlet of the map has none; a map
// error at the last basin grid gives na+1), cannot be an outlet of a sub-watershed: every entry
// is still revised and reported, and the run stops after the last one.
void move_outlets_to_receiving_grids(ModelState& s, Runtime& rt) {
  if (s.LASTGRID(1) == 0) {
    s.LASTGRID(1) = s.na;
    s.no_outlets = 1;
    return;
  }
  rt.units.write(unit::log, list_checked("revised outlet grids to receiving grids:"));
  bool failed = false;
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) {
    const std::int32_t chosen = s.LASTGRID(l);
    if (chosen < 1 || chosen > s.na) {
      report_bad_outlet(s, rt, chosen);
      failed = true;
      continue;
    }
    const std::int32_t next = s.NEXT_2D(s.YYY(chosen), s.XXX(chosen));
    rt.units.write(unit::log, list_checked(l, chosen, " > ", next));
    s.LASTGRID(l) = next;
    if (next < 1 || next > s.na) {
      report_bad_outlet(s, rt, next);
      failed = true;
    }
  }
  rt.units.write(unit::log, list_checked());
  if (failed) stop_run("Program aborted");
}

// The parameter reader sizes its river-class arrays by the largest river class of the map. A map
// of n cells uses at most n classes, so a larger class (a no-data value of an integer grid, such
// as 2147483647) names classes that no cell has and would ask for arrays far beyond anything the
// inputs fill: with a parameter file to read, it ends the run, naming the first cell that has it.
// Without one, the count is only written.
void check_river_class_count(const ModelState& s) {
  const std::int64_t cells = std::int64_t{s.xcount} * s.ycount;
  if (s.par_flag != 'y' || s.nrvr <= cells) return;
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      if (s.IAK(i, j) != s.nrvr) continue;
      stop_run("Program aborted: river class " + std::to_string(s.nrvr) + " at row " +
               std::to_string(i) + ", column " + std::to_string(j) + " of " +
               std::string(s.FN1.trimmed()) + " is above the number of cells of the map (" +
               std::to_string(cells) + "): no parameter file is read for so many river classes");
    }
  }
}

void count_river_classes(ModelState& s, Runtime& rt) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* row = s.IAK.row(i);
    s.nrvr = std::max(s.nrvr, *std::max_element(row, row + s.xcount));
  }
  rt.console.write_line(list_line("No of river classes found in the map file =", s.nrvr));
  check_river_class_count(s);
  show(rt.console, {"This should match the number specified in the par file", ""});
  rt.console.pause("Hit enter if ok");
}

// The river class of every basin grid; the outlets have none. A class outside 1..na is only
// reported: the run goes on with it.
void set_grid_river_classes(ModelState& s, Runtime& rt) {
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    s.IBN(n) = s.IAK(s.YYY(n), s.XXX(n));
    if (s.IBN(n) < 1 || s.IBN(n) > s.na) {
      rt.console.write_line(list_line("iak value not defined rank=", n, s.IBN(n)));
      show(rt.console, {"please correct the map file"});
      rt.console.pause("");
    }
  }
  for (std::int32_t n = s.naa + 1; n <= s.na; ++n) s.IBN(n) = 0;
}

void allocate_area4(ModelState& s) {
  const std::string fail = "Error with allocation of area4 arrays in zel";
  const std::int64_t n = s.na;
  for (Array1<float>* a : {&s.MNDR, &s.R1N, &s.R2N, &s.AA2, &s.AA3, &s.AA4}) a->allocate(n, fail);
  s.RIVTYPE.allocate(n, fail);
  for (Array1<float>* a : {&s.THETA, &s.WIDEP, &s.KCOND, &s.FLZ, &s.PWR, &s.POOL, &s.RLAKE}) {
    a->allocate(n, fail);
  }
}

// The table of a block read in this phase, under the block's title line.
GridTable block_table(const ModelState& s, std::int32_t corner) {
  return {.heading = {title_heading(s)},
          .header_layout = "(<k>I4)",
          .row_layout = "(<k>I4)",
          .corner = corner};
}

// The corner fields of the river-class table hold the column of the last basin grid; with no
// basin grid they hold xcount+1, like the other tables.
std::int32_t river_class_corner(const ModelState& s) {
  return s.naa >= 1 ? s.XXX(s.naa) : s.xcount + 1;
}

void read_block_with_table(ModelState& s, Runtime& rt, const MapSectionMember& m,
                           Array2<std::int32_t>& grid) {
  read_map_section(s, rt, m, grid);
  write_grid_table(s, rt, block_table(s, s.xcount + 1), grid);
}

void compute_fetch(ModelState& s, Runtime& rt) {
  rt.console.write_line(list_line("ntype=", s.ntype));
  show(rt.console, {"gone to ftch to calculate fetch for lake evaporation", "Gone to fetch"});
  ftch(s, rt);
  show(rt.console, {"Back from fetch", ""});
}

}  // namespace

void set_up_drainage(ModelState& s, Runtime& rt) {
  build_network(s, rt);
  move_outlets_to_receiving_grids(s, rt);
  rt.console.write_line(list_line(s.xcount, s.ycount));

  read_map_section(s, rt, kRiverClass, s.IAK);
  count_river_classes(s, rt);
  set_grid_river_classes(s, rt);
  if (s.iopt > 0) rt.console.write_line(list_line("nrvr=", s.nrvr));
  allocate_area4(s);
  write_grid_table(s, rt, block_table(s, river_class_corner(s)), s.IAK);

  read_block_with_table(s, rt, kContours, s.IROUGH_2D);
  read_block_with_table(s, rt, kChannels, s.ICHNL_2D);
  read_block_with_table(s, rt, kReaches, s.IREACH_2D);

  compute_fetch(s, rt);
}

}  // namespace zel
