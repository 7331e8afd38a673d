// The wetland split: on request the wetland class becomes an uncoupled and a coupled wetland
// class, which adds one class; the coupled wetland of reach (lake) cells goes to water. Without
// a split the classes are carried over as they stand.
#include <algorithm>
#include <cstdint>
#include <string>

#include "generator/class_planes.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

// A run log listing of many cells goes out in pieces of about this size.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

void copy_classes(ModelState& s, std::int32_t from, std::int32_t to) {
  for (std::int32_t k = std::max(from, 1); k <= to; ++k)
    copy_plane(s.ACLASS_3D, k, s.ACLASS_READ, k);
}

// A split needs a wetland, a water and an impervious class.
void check_split_classes(const ModelState& s) {
  if (s.ntype >= 2) return;
  stop_run(
      "Program aborted: a wetland split needs a wetland, a water and an impervious class, "
      "but the map has " +
      std::to_string(s.ntype + 1) + " class(es) after regrouping");
}

// Shows the options and the one chosen; returns true for option 1. Any answer but '1' or '2'
// takes option 2, as the console announces.
bool choose_split_option(const ModelState& s, Runtime& rt) {
  show(rt.console, {"", "NEW  June 22/11",
                    "Wetland split options:", "Option 1: Old way - split % of wetland - 1% minimum",
                    "Option 2: New way - split % =  max % wetland coupled",
                    "                  - wetland >  split % not coupled",
                    "                  - wetland <= split % all coupled", ""});
  rt.console.write_line(list_line("You have entered ", s.split_type));
  if (s.split_type != '1' && s.split_type != '2') {
    show(rt.console, {"invaled answer", "default =2 assumed", ""});
    rt.console.pause("Hit enter to continue with this entry");
  }
  return s.split_type == '1';
}

// The impervious and water names move one slot up; the wetland name stands in both wetland slots.
void shift_class_names(ModelState& s) {
  s.CLASS_NAME(s.ntype + 1) = s.CLASS_NAME(s.ntype);
  s.CLASS_NAME(s.ntype) = s.CLASS_NAME(s.ntype - 1);
  s.CLASS_NAME(s.ntype - 1) = s.CLASS_NAME(s.ntype - 2);
}

// Splits the wetland of every cell (ntype already raised), logging each cell.
void split_cells(ModelState& s, Runtime& rt, bool option_1) {
  const std::int32_t wetland = s.ntype - 2, coupled = s.ntype - 1, water = s.ntype;
  const std::int32_t impervious = s.ntype + 1;
  CheckedText log;
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      s.ACLASS_3D(i, j, water) = s.ACLASS_READ(i, j, water - 1);
      s.ACLASS_3D(i, j, impervious) = s.ACLASS_READ(i, j, impervious - 1);
      const float w = s.ACLASS_READ(i, j, wetland);
      WetlandShares shares;
      if (option_1) {
        shares = split_by_share(w, s.split, s.FRAC_2D(i, j), s.AREAMET(i, j));
        if (shares.too_small && w > 0.0f) {
          rt.console.write_line(
              list_line(i, j, w, s.FRAC_2D(i, j) / s.AREAMET(i, j), shares.criterion));
        }
      } else {
        shares = split_by_ceiling(w, s.split);
      }
      s.ACLASS_3D(i, j, wetland) = shares.uncoupled;
      s.ACLASS_3D(i, j, coupled) = shares.coupled;
      log += list_checked(s.RANK_2D(i, j), i, j, s.split, shares.uncoupled, shares.coupled);
      if (s.IREACH_2D(i, j) >= 1) {
        s.ACLASS_3D(i, j, water) = s.ACLASS_3D(i, j, water) + s.ACLASS_3D(i, j, coupled);
        s.ACLASS_3D(i, j, coupled) = 0.0f;
      }
    }
    if (log.text.size() >= kFlushSize) {
      rt.units.write(unit::log, log);
      log.clear();
    }
  }
  rt.units.write(unit::log, log);
}

void report_split(const ModelState& s, Runtime& rt) {
  show(rt.console, {"", "If values appear above, coupled wetlands removed", ""});
  rt.console.write_line(
      list_line("The value entered for \"split\" =", truncated_int(s.split * 100.0f)));
  show(rt.console, {"Another land cover class was be added to the", "new_shd.r2c file",
                    "Please ensure that the par & sdc files are modified",
                    "to accomodate the extra wetland class", ""});
  rt.console.pause("33333");
}

void split(ModelState& s, Runtime& rt) {
  check_split_classes(s);
  const bool option_1 = choose_split_option(s, rt);
  s.ntype = s.ntype + 1;
  shift_class_names(s);
  rt.units.write(unit::log, list_checked("Wetland stuff:"));
  show(rt.console, {"        row      column     class%     frac    criteria"});
  split_cells(s, rt, option_1);
  report_split(s, rt);
}

}  // namespace

void split_wetland(ModelState& s, Runtime& rt) {
  copy_classes(s, 1, s.ntype - 2);
  if (s.split > 0.0f) {
    split(s, rt);
  } else {
    // A map of one or two classes has no class 0 to copy.
    copy_classes(s, s.ntype - 1, s.ntype + 1);
  }
  rt.units.write(unit::log, list_checked("Wetland split now incorporated"));
}

}  // namespace zel
