// The grid store (allocation group area17) and the first three value blocks of the map file:
// elevation, in-basin percentage and drainage direction.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "generator/map_section.h"
#include "generator/phases.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

const std::string kArea17Failed = "**Allocation failed for area17 in zela l303**";

const MapSectionMember kElevation{
    .fixed_layout = "(999F4.0)",
    .copy_layout = "(999(' ',F5.0))",
    .copy_check = CopyCheck::checked,
    .message = " Problems reading the elevations on line",
    .number = RowNumber::data_line,
};

const MapSectionMember kFraction{
    .fixed_layout = "(999F4.0)",
    .copy_layout = "(999(I4))",
    .copy_truncated = true,
    .copy_check = CopyCheck::unit_error,
    .message = " Problems reading the fractions in row",
};

const MapSectionMember kDirection{
    .fixed_layout = "(999I2)",
    .copy_layout = "(999I2)",
    .copy_check = CopyCheck::checked,
    .message = " Problems reading the directions on line",
};

void allocate_area17(ModelState& s) {
  const std::int64_t rows = s.ycount, cols = s.xcount;
  // Ranks are 4-byte integers, so a grid of more cells cannot be ranked: it counts as too large.
  const std::int64_t cells = rows * cols;
  if (cells > std::numeric_limits<std::int32_t>::max()) stop_run(kArea17Failed);
  const std::int64_t per_rank = cells < 0 ? 0 : cells;
  const std::string& fail = kArea17Failed;

  s.ELV_2D.allocate(rows, cols, fail);
  s.DA_2D.allocate(rows, cols, fail);
  s.DA_NCA_2D.allocate(rows, cols, fail);
  s.SLOPE_2D.allocate(rows, cols, fail);
  s.RANK_2D.allocate(rows + 1, cols + 1, fail);
  s.FRAC_2D.allocate(rows, cols, fail);
  s.FRAC_NCA_2D.allocate(rows, cols, fail);
  s.S_2D.allocate(rows, cols, fail);
  s.NEXT_2D.allocate(rows, cols, fail);
  s.LAST_2D.allocate(rows, cols, fail);
  s.ORDER_2D.allocate(rows, cols, fail);
  s.IAK.allocate(rows, cols, fail);
  s.IROUGH_2D.allocate(rows, cols, fail);
  s.ICHNL_2D.allocate(rows, cols, fail);
  s.BNKFLL_2D.allocate(rows, cols, fail);
  s.IREACH_2D.allocate(rows, cols, fail);
  s.IREACH_2D_TEMP.allocate(rows, cols, fail);
  s.YYY.allocate(per_rank, fail);
  s.XXX.allocate(per_rank, fail);
  s.IBN.allocate(per_rank, fail);
  s.CHAINAGE.allocate(per_rank, fail);
  s.CHANNEL.allocate(per_rank, fail);
  s.DUMMY.allocate(rows, cols, fail);
  s.CH_LENGTH_2D.allocate(rows, cols, fail);
  s.NEWXXX.allocate(per_rank, fail);
  s.NEWYYY.allocate(per_rank, fail);
  s.NEWNEXT.allocate(per_rank, fail);
  s.NEWRANK.allocate(per_rank, fail);
  s.SL1.allocate(per_rank, fail);
  s.AREAMET.allocate(rows, cols, fail);
  // Every array starts at zero, the spare row and column of RANK_2D included.
}

void settle_impervious_area(ModelState& s, Runtime& rt) {
  if (!(s.aimpr < 0.0f)) return;
  show(rt.console, {"WARNING", "imperviousArea < 0 in the map file", "This will be replaced by 100",
                    "I.e. impervious area in the shd file will be = ",
                    "to impervious area in the map file", "Please fix map file to desired value"});
  s.aimpr = 100.0f;
  rt.console.pause("Hit enter to continue - ctrl C to stop");
}

// A finite elevation times a finite :elevConversion can still overflow single precision.
[[noreturn]] void refuse_converted_elevation(const ModelState& s, std::int32_t i, std::int32_t j) {
  stop_run("Program aborted: :elevConversion times the elevation of the cell at row " +
           std::to_string(i) + ", column " + std::to_string(j) + " of " +
           std::string(s.FN1.trimmed()) + " is not a finite number");
}

// Converts the elevations and lowers the lowest cell (the first found, from the south-west) to 0,
// or to 0.001 when it lies below 0, so that it drops out of the ranking or just stays in it.
void convert_elevations(ModelState& s) {
  float lowest = 1.0e30f;
  std::int32_t lowest_row = 0, lowest_col = 0;
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    float* row = s.ELV_2D.row(i);
    for (std::int32_t j = 0; j < s.xcount; ++j) {
      row[j] = row[j] * s.elvconv;
      if (!std::isfinite(row[j])) refuse_converted_elevation(s, i, j + 1);
      if (row[j] < lowest) {
        lowest = row[j];
        lowest_row = i;
        lowest_col = j + 1;
      }
    }
  }
  s.elvconv = 1.0f;
  if (lowest < 0.0f) lowest = lowest - 0.001f;
  // A block of values all at 1.0E30 or beyond (or NaN) has no lowest cell to lower.
  if (lowest_row > 0) s.ELV_2D(lowest_row, lowest_col) = s.ELV_2D(lowest_row, lowest_col) - lowest;
}

// Percent to fraction. A negative first value marks a block in another unit (areas per cell
// size squared) that needs the cell size, which is not known yet: refuse it plainly.
void convert_fractions(ModelState& s, Runtime& rt) {
  if (s.FRAC_2D(s.ycount, 1) < 0.0f) {
    rt.console.write_line(list_line("The first (north-west) value of the fraction block is ",
                                    s.FRAC_2D(s.ycount, 1)));
    show(rt.console, {"A negative first value selects a unit of the fraction block",
                      "that cannot be used: please give the fractions in percent", ""});
    stop_run("Program aborted: the unit of the fraction block cannot be used");
  }
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    float* row = s.FRAC_2D.row(i);
    for (std::int32_t j = 0; j < s.xcount; ++j) row[j] = row[j] / 100.0f;
  }
}

GridTable fraction_table(const ModelState& s) {
  return {.heading = {"", " fraction of the elemement within the basin"},
          .header_layout = "(2I4,<k>I5)",
          .row_layout = "(2I4,<k>F5.0)",
          .corner = s.xcount + 1};
}

GridTable direction_table(const ModelState& s) {
  return {.heading = {"", " drainage directions", " 1=ne,2=e,3=se,4=s,5=sw,6=w,7=nw,8=n"},
          .header_layout = "(<k>I4)",
          .row_layout = "(<k>I4)",
          .corner = s.xcount + 1};
}

}  // namespace

void read_first_map_blocks(ModelState& s, Runtime& rt) {
  show(rt.console, {"before allocating area17"});
  allocate_area17(s);
  show(rt.console, {"area17 allocated"});

  settle_impervious_area(s, rt);
  if (s.elvconv == 0.0f) s.elvconv = 1.0f;
  s.cell_count = s.xcount * s.ycount;

  read_map_section(s, rt, kElevation, s.ELV_2D);
  convert_elevations(s);

  read_map_section(s, rt, kFraction, s.FRAC_2D);
  write_grid_table(s, rt, fraction_table(s), s.FRAC_2D);
  convert_fractions(s, rt);

  read_map_section(s, rt, kDirection, s.S_2D);
  write_grid_table(s, rt, direction_table(s), s.S_2D);
}

}  // namespace zel
