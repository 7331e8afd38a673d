// The impervious (last) class of each cell keeps only its impervious share; the rest of it, the
// pervious part of built-up land, goes to class 1. The shares come per sub-basin (the cell's river
// class) from SubBasinImpPc.txt, or else from the map header's impervious percentage.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/class_planes.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

constexpr std::string_view kSubBasinFile = "SubBasinImpPc.txt";
constexpr std::int32_t kSubBasins = 99;  // the room of IMPERV and PERVIOUS

// Reads the per-sub-basin percentages; returns which sub-basins got an entry. The k-th data line
// gives sub-basin k; a line that cannot be read or carries another number is passed over.
std::vector<bool> read_subbasin_table(ModelState& s, Runtime& rt) {
  s.IMPERV.allocate(kSubBasins);
  s.PERVIOUS.allocate(kSubBasins);
  std::vector<bool> given(kSubBasins + 1, false);
  rt.units.open_or_stop(unit::aux, kSubBasinFile, FileStatus::old_file);
  RecordSource& src = rt.units.source(unit::aux);
  read_fixed(src, "(A1)");  // the title line
  std::int32_t k = 0;
  do {
    k = k + 1;
    std::int32_t number = 0;
    float percent = 0;
    if (try_read_list(src, number, percent) != IoStatus::ok || number != k) continue;
    if (k > kSubBasins) {
      stop_run("Program aborted: SubBasinImpPc.txt has more than " + std::to_string(kSubBasins) +
               " sub-basin lines (its data line " + std::to_string(k) + " gives sub-basin " +
               std::to_string(number) + ")");
    }
    // NaN or infinity ("nan", "inf", a number beyond single precision) would reach every class
    // fraction of the sub-basin's cells, and a percentage below 0 or above 100 would put them
    // outside 0..1.
    const auto refuse = [&](std::string_view what) {
      stop_run("Program aborted: SubBasinImpPc.txt data line " + std::to_string(k) +
               " gives sub-basin " + std::to_string(k) + " an impervious percentage " +
               std::string(what));
    };
    if (!std::isfinite(percent)) refuse("that is not a finite number");
    if (percent < 0.0f || percent > 100.0f) refuse("outside 0..100");
    s.IMPERV(k) = percent * 0.01f;
    s.PERVIOUS(k) = 1.0f - s.IMPERV(k);
    given[k] = true;
    rt.console.write_line(list_line(k, s.IMPERV(k), s.PERVIOUS(k)));
  } while (!rt.units.at_end(unit::aux));
  rt.units.close(unit::aux);
  rt.console.write_line(list_line("Found ", k - 1, " impervious area entries"));
  return given;
}

// The sub-basins that the cells name (IAK of 1 or more): each must have room in the table, and
// one that has no entry is reported once.
void check_subbasins(const ModelState& s, Runtime& rt, const std::vector<bool>& given) {
  std::vector<bool> named(kSubBasins + 1, false);
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* row = s.IAK.row(i);
    for (std::int32_t j = 0; j < s.xcount; ++j) {
      const std::int32_t sub = row[j];
      if (sub < 1) continue;
      if (sub > kSubBasins) {
        stop_run("Program aborted: the cell at row " + std::to_string(i) + ", column " +
                 std::to_string(j + 1) + " is in sub-basin " + std::to_string(sub) +
                 ", but SubBasinImpPc.txt can give at most " + std::to_string(kSubBasins));
      }
      named[sub] = true;
    }
  }
  for (std::int32_t sub = 1; sub <= kSubBasins; ++sub) {
    if (named[sub] && !given[sub]) {
      rt.console.write_line(list_line("Warning: SubBasinImpPc.txt has no entry for sub-basin", sub,
                                      ": its cells lose their impervious class"));
    }
  }
}

void move_by_subbasin(ModelState& s, Runtime& rt) {
  const std::vector<bool> given = read_subbasin_table(s, rt);
  check_subbasins(s, rt, given);
  rt.console.pause("99999");
  move_impervious_share(s.ACLASS_READ, s.ntype + 1,
                        [&](std::int64_t i, std::int64_t j, float& impervious, float& pervious) {
                          const std::int32_t sub = s.IAK(i, j);
                          if (sub < 1) return false;
                          impervious = s.IMPERV(sub);
                          pervious = s.PERVIOUS(sub);
                          return true;
                        });
}

// Above 100 the impervious class would grow past itself and class 1 pay for it, which puts class
// fractions outside 0..1. (A negative percentage was replaced by 100 when the map was read.)
void check_header_percentage(const ModelState& s) {
  if (s.aimpr <= 100.0f) return;
  stop_run("Program aborted: :imperviousArea in the header of " + std::string(s.FN1.trimmed()) +
           " gives an impervious percentage above 100");
}

void move_by_header_percentage(ModelState& s, Runtime& rt) {
  check_header_percentage(s);
  s.aimpr = s.aimpr * 0.01f;
  const float pervious = 1.0f - s.aimpr;
  move_impervious_share(s.ACLASS_READ, s.ntype + 1,
                        [&](std::int64_t, std::int64_t, float& impervious, float& perv) {
                          impervious = s.aimpr;
                          perv = pervious;
                          return true;
                        });
  show(rt.console, {"Note:    impervious area > 0 in the header"});
  rt.console.write_line(
      list_line(truncated_int(pervious * 100.0f), "% of the impervious class (urban)"));
  rt.console.write_line(list_line("has been subtracted from class", s.ntype + 1));
  show(rt.console, {"and added to class 1", "Class 1 should be a land cover compatible with",
                    "the pervious areas in urban areas (eg. grass)", ""});
}

}  // namespace

void move_impervious_area(ModelState& s, Runtime& rt) {
  if (UnitTable::exists(kSubBasinFile)) {
    move_by_subbasin(s, rt);
  } else if (s.aimpr > 0.0f) {
    move_by_header_percentage(s, rt);
  }
}

}  // namespace zel
