// The last checks of the grids and the reach locations: a reminder of an added wetland class, the
// fatal check for grids of zero fraction that drain into another grid, the reach count, and
// 1D_reach_locations.xyz, the cells where reaches drain out. With two or more chosen outlet grids
// the run ends here, a normal ending without reach records or river profiles.
#include <algorithm>
#include <cstdint>
#include <string>

#include "drainage/rivers.h"
#include "generator/cell_centres.h"
#include "generator/closing_texts.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

void remind_wetland_split(const ModelState& s, Runtime& rt) {
  if (!(s.split > 0.0f)) return;
  rt.console.write_line("");
  rt.console.write_line(
      list_line("The value entered for \"split\" =", truncated_int(s.split * 100.0f)));
  show(rt.console, {"Another land cover class was be added to the", "new_shd.r2c file",
                    "Please ensure that the par & sdc files are modified",
                    "to accomodate the extra wetland class", ""});
}

void report_zero_fraction_grid(Runtime& rt, std::int32_t n, std::int32_t i, std::int32_t j,
                               std::int32_t next) {
  show(rt.console, {"ERROR:", "A grid with frac = 0.0 and with a downstream grid"});
  rt.console.write_line(list_line("with frac > 0 is found in row ", i, " and col ", j));
  rt.console.write_line(list_line("in grid # ", n));
  rt.console.write_line(list_line("Next grid row", i, "col", j, "Nex", next));
}

// A basin grid of zero fraction that still drains into another grid cannot be modelled.
void check_zero_fractions(const ModelState& s, Runtime& rt) {
  bool failed = false;
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    if (s.FRAC_2D(i, j) == 0.0f && s.NEXT_2D(i, j) >= 1) {
      report_zero_fraction_grid(rt, n, i, j, s.NEXT_2D(i, j));
      failed = true;
    }
  }
  if (!failed) return;
  show(rt.console,
       {"", "ERROR: with fatal consequences!", "Please correct by either setting frac to a proper",
        "value if this(these) grid(s) is(are) in a watershed", "OR ",
        "set its(their) elevation to 0.0 if not in the watershed", "", "OR",
        "Receiving grids of 2 or more outlets are not ", "   at the same - lowest - elevation",
        "All receiving grids must be at the same elv.", ""});
  stop_run("Program aborted in ZEL @ 3836");
}

std::int32_t largest_reach(const ModelState& s) {
  std::int32_t largest = 0;
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* row = s.IREACH_2D.row(i);
    largest = std::max(largest, *std::max_element(row, row + s.xcount));
  }
  return largest;
}

[[noreturn]] void end_early(Runtime& rt) {
  show(rt.console, {"There is more than one outlet", "so river profiles are not computed", "", ""});
  show_disclaimer(rt.console);
  show(rt.console, {"", ""});
  show_version_banner(rt.console, "*     Program ZEL Version 10.10     May 11, 2017      *");
  show(rt.console, {"", "Please see zel_info.txt for information re: this run"});
  stop_normal("Normal ending @ 3807");
}

void write_reach_locations(const ModelState& s, Runtime& rt) {
  CheckedText records;
  for (const ReachOutlet& r :
       reach_outlets(ranks_of(s), s.NEXT_2D, s.IREACH_2D, s.NEWYYY, s.NEWXXX, s.maxr)) {
    records +=
        list_checked(cell_centre_x(s, s.XXX(r.grid)), cell_centre_y(s, s.YYY(r.grid)), r.reach);
  }
  rt.units.write(unit::reach_locations, records);
}

}  // namespace

void check_grids_and_locate_reaches(ModelState& s, Runtime& rt) {
  remind_wetland_split(s, rt);
  check_zero_fractions(s, rt);
  show(rt.console, {"If you have gotten this far, you probably will have",
                    "a good shd file - i.e. there will be a shd file", "",
                    "The rest of the program tends to work only if you have",
                    "a single watershed outlet", "", ""});

  s.maxr = largest_reach(s);
  rt.console.write_line(list_line("no of reaches found maxr=", s.maxr));
  // Opened, and emptied, before the outlets are counted: an early ending leaves it empty.
  rt.units.open_or_stop(unit::reach_locations, "1D_reach_locations.xyz", FileStatus::replace);
  rt.console.write_line(list_line("no_outlets,na,naa", s.no_outlets, s.na, s.naa));
  if (s.no_outlets >= 2) end_early(rt);

  write_reach_locations(s, rt);
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) {
    rt.console.write_line(list_line("l,lastgrid,na,naa  ", l, s.LASTGRID(l), s.na, s.naa));
  }
}

}  // namespace zel
