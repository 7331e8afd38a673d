// The grid table of the basin in its two fixed-column layouts: new_format.shd (unit 36), a keyword
// header and one record per kept grid, and old_format.shd (unit 37), a four-line numeric header
// and one record per kept grid. On the way the internal slope of every grid is computed, the
// wetland of the lake cells of the window is handed to water, and links that point nowhere after
// the sub-watershed extraction are reported.
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "generator/kept_grids.h"
#include "generator/phases.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

bool is_latlong(const ModelState& s) {
  return projection_of(s.COORDSYS) == Projection::latlong;
}

bool is_utm(const ModelState& s) {
  return projection_of(s.COORDSYS) == Projection::utm;
}

void debug_pause(const ModelState& s, Runtime& rt, std::string_view number) {
  if (s.iopt == 2) rt.console.pause(number);
}

// The keyword lines of the grid geometry carry 5 decimals for degrees, 3 for map units.
std::string_view geometry_layout(const ModelState& s, std::string_view keyword_layout_3,
                                 std::string_view keyword_layout_5) {
  return is_latlong(s) ? keyword_layout_5 : keyword_layout_3;
}

void append_comments_and_stamp(const ModelState& s, Runtime& rt, CheckedText& out) {
  for (std::int32_t i = 1; i <= s.map_comment_count; ++i) {
    append_format(out, "(A1,A79)", "#", s.HDRCOMMENT(i));
  }
  append_format(out, "('#',A80)");
  const ClockReading reading = rt.clock.read();
  const std::string& date = reading.date;
  const std::string& time = reading.time;
  append_format(out, "(':Created     :      ',2(A2,':'),A2,TR2,A2,'-',A2,'-',A4)",
                time.substr(0, 2), time.substr(2, 2), time.substr(4, 2), date.substr(6, 2),
                date.substr(4, 2), date.substr(0, 4));
  append_format(out, "(':InputFileName      ',A30)", s.FN1);
  append_format(out, "('#',A80)");
}

// The projection, the window's corner and the whole grid's counts (echoed on the console) and
// cell size.
void append_geometry(const ModelState& s, Runtime& rt, CheckedText& out) {
  append_format(out, "(':CoordSys           ',A10)", s.COORDSYS);
  if (is_latlong(s) || is_utm(s)) {
    append_format(out, "(':datum1              ',A10)", s.datum1);
  }
  if (is_utm(s)) append_format(out, "(':Zone               ',A10)", s.zone);
  append_format(out, "('#',A80)");
  append_format(
      out, geometry_layout(s, "(':xOrigin            ',F12.3)", "(':xOrigin            ',F12.5)"),
      kept_xorigin(s));
  append_format(
      out, geometry_layout(s, "(':yOrigin            ',F12.3)", "(':yOrigin            ',F12.5)"),
      kept_yorigin(s));
  append_format(out, "('#',A80)");
  const std::string counts = format("(':xCount             ',I12)", s.xcount) + "\n" +
                             format("(':yCount             ',I12)", s.ycount);
  out.text += counts + "\n";
  rt.console.write_line(counts);
  append_format(
      out, geometry_layout(s, "(':xDelta             ',F12.3)", "(':xDelta             ',F12.5)"),
      s.xdelta);
  append_format(
      out, geometry_layout(s, "(':yDelta             ',F12.3)", "(':yDelta             ',F12.5)"),
      s.ydelta);
  append_format(out, "('#',A80)");
}

void append_basin_values(const ModelState& s, CheckedText& out) {
  append_format(out, "(':NominalGridSize_AL ',F12.3)", s.al);
  append_format(out, "(':ContourInterval    ',F12.3)", s.cintv);
  append_format(out, "(':ImperviousArea     ',F12.3)", s.aimpr);
  append_format(out, "(':ClassCount         ',I12)", s.ntype);
  append_format(out, "(':NumRiverClasses    ',I12)", s.nrvr);
  append_format(out, "(':ElevConversion     ',F12.3)", s.elvconv);
  append_format(out, "('#          ')");
  append_grid_count_lines(s, out);
  append_format(out, "('#                   ')");
  append_format(out, "(':endHeader          ')");
}

CheckedText old_format_first_line(const ModelState& s) {
  const std::int64_t cells = std::int64_t{s.xcount} * s.ycount;
  return format_checked("(12I5)", written_grid_count(s), s.ycount, s.xcount, 0, 0, 0, cells, 0, 0,
                        s.ycount / 2, s.xcount / 2, written_basin_grid_count(s));
}

// An extent moved inward by `margin` cells of `delta`, the distance cut to whole units.
std::int32_t moved(std::int32_t extent, std::int16_t margin, float delta, int direction) {
  const std::int64_t step = truncated_int(static_cast<float>(margin) * delta);
  return static_cast<std::int32_t>(extent + direction * step);
}

struct DegreesMinutes {
  std::int32_t degrees, minutes;
};

DegreesMinutes degrees_minutes(std::int32_t v) {
  const std::int32_t degrees = truncated_int(static_cast<float>(v) / 60.0f);
  return {degrees, static_cast<std::int32_t>(std::int64_t{v} -
                                             truncated_int(static_cast<float>(degrees) * 60.0f))};
}

// The extents of a lat-long grid, in minutes, moved inward by the margins; reported on the
// console when there are margins.
CheckedText latlong_extents_line(ModelState& s, Runtime& rt) {
  const bool trimmed = s.nrows >= 1 || s.srows >= 1 || s.wcols >= 1 || s.ecols >= 1;
  auto report = [&](std::string_view title) {
    if (!trimmed) return;
    show(rt.console, {title});
    rt.console.write_line(list_line(s.iymin, s.iymax, s.jxmin, s.jxmax));
  };
  report(" Old extent of the grid in minutes:");
  s.iymin = moved(s.iymin, s.srows, s.ydelta, +1);
  s.iymax = moved(s.iymax, s.nrows, s.ydelta, -1);
  s.jxmin = moved(s.jxmin, s.wcols, s.xdelta, +1);
  s.jxmax = moved(s.jxmax, s.ecols, s.xdelta, -1);
  report(" New extent of the grid in minutes:");
  const DegreesMinutes south = degrees_minutes(s.iymin), north = degrees_minutes(s.iymax);
  const DegreesMinutes west = degrees_minutes(s.jxmin), east = degrees_minutes(s.jxmax);
  if (trimmed) {
    show(rt.console, {" New extent of the grid in degrees & minutes:"});
    rt.console.write_line(list_line(south.degrees, south.minutes, north.degrees, north.minutes));
    rt.console.write_line(list_line(west.degrees, west.minutes, east.degrees, east.minutes));
    rt.console.write_line(list_line(" x interval =", s.xdelta, "y interval =", s.ydelta));
    rt.console.write_line("");
  }
  return format_checked("(12I5,2F5.1)", -1, -1, -1, -1, south.degrees, south.minutes, north.degrees,
                        north.minutes, west.degrees, west.minutes, east.degrees, east.minutes,
                        s.ydelta, s.xdelta);
}

CheckedText extents_line(ModelState& s, Runtime& rt) {
  if (is_latlong(s)) return latlong_extents_line(s, rt);
  return format_checked("(4I5)", s.srows + s.iymin, s.iymax - s.nrows, s.wcols + s.jxmin,
                        s.jxmax - s.ecols);
}

// A finite :contourInterval times the crossings of a cell can still overflow single precision.
[[noreturn]] void refuse_internal_slope(const ModelState& s, std::int32_t i, std::int32_t j) {
  stop_run("Program aborted: :contourInterval times the contour crossings of the cell at row " +
           std::to_string(i) + ", column " + std::to_string(j) + " of " +
           std::string(s.FN1.trimmed()) + " gives an internal slope that is not a finite number");
}

void compute_internal_slopes(ModelState& s) {
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    const float crossings = static_cast<float>(s.IROUGH_2D(i, j)) + 0.0001f;
    s.SL1(n) = s.cintv * crossings / s.al;
    if (!std::isfinite(s.SL1(n))) refuse_internal_slope(s, i, j);
  }
}

// On the lake cells of the window the wetland (the coupled wetland after a split) becomes water.
// Without a class before water there is no wetland to move.
void merge_wetland_into_water(ModelState& s, const KeptWindow& win) {
  if (s.ntype < 2) return;
  const std::int32_t water = s.ntype, wetland = s.ntype - 1;
  for (std::int32_t i = win.first_row; i <= win.last_row; ++i) {
    for (std::int32_t j = win.first_col; j <= win.last_col; ++j) {
      if (s.IREACH_2D(i, j) < 1) continue;
      s.ACLASS_3D(i, j, water) = s.ACLASS_3D(i, j, water) + s.ACLASS_3D(i, j, wetland);
      s.ACLASS_3D(i, j, wetland) = 0.0f;
    }
  }
}

void report_broken_links(const ModelState& s, Runtime& rt) {
  std::string report;
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    if (s.NEWNEXT(n) >= 1) continue;
    report += list_line("For original rank =", n) + "\n";
    report += list_line("The new rank =", s.NEWRANK(n)) + "\n";
    report += list_line("& the new next rank =", s.NEWNEXT(n)) + "\n";
    report += list_line("the new next rank can not be =< 0") + "\n";
  }
  if (!report.empty()) {
    report.pop_back();
    rt.console.write_line(report);
  }
}

// The grid whose drainage area the tables write as 0: the entry of the outlet list just past the
// inlet count when inlet grids were chosen, else just past the outlet count, and only when that
// entry is one of the chosen outlet grids (0 for none).
std::int32_t grid_with_drainage_area_zeroed(const ModelState& s) {
  const std::int32_t k = (s.no_inlets > 0 ? s.no_inlets : s.no_outlets) + 1;
  if (k < 1 || k > s.no_outlets || k > s.LASTGRID.size()) return 0;
  return s.LASTGRID(k);
}

// The fractions of a record: the cell's share inside the basin, impervious, then classes
// 1..ntype. Their count sizes the layout, so that they all stay on the record.
template <class W>
void put_fractions(W& w, const ModelState& s, std::int32_t i, std::int32_t j) {
  w << s.FRAC_2D(i, j) / s.AREAMET(i, j) << s.ACLASS_3D(i, j, s.ntype + 1);
  for (std::int32_t k = 1; k <= s.ntype; ++k) w << s.ACLASS_3D(i, j, k);
}

// The record layouts, compiled for the values of a record: 13 (new table) or 12 (old table)
// before the fractions.
struct RecordLayouts {
  explicit RecordLayouts(std::span<const int> fractions)
      : new_large(kNewLarge, 13 + fraction_count(fractions), fractions),
        new_small(kNewSmall, 13 + fraction_count(fractions), fractions),
        old_large(kOldLarge, 12 + fraction_count(fractions), fractions),
        old_small(kOldSmall, 12 + fraction_count(fractions), fractions) {}

  static constexpr std::string_view kNewLarge =
      "(4I5,F10.0,F10.2,F10.7,F10.3,F7.0,I5,F10.5,2I5,TR3,<k>F5.2)";
  static constexpr std::string_view kNewSmall =
      "(4I5,F10.3,F10.5,F10.7,F10.3,F7.0,I5,F10.5,2I5,TR3,<k>F5.2)";
  static constexpr std::string_view kOldLarge = "(3I5,F10.0,F10.2,F10.7,F7.1,5I5,<k>F5.2)";
  static constexpr std::string_view kOldSmall = "(3I5,F10.3,F10.5,F10.7,F7.1,5I5,<k>F5.2)";
  static std::size_t fraction_count(std::span<const int> fractions) {
    return static_cast<std::size_t>(std::max(fractions[0], 0));
  }

  CompiledLayout new_large, new_small, old_large, old_small;
};

void append_records(const ModelState& s, std::int32_t n, const RecordLayouts& layouts,
                    CheckedText& new_out, CheckedText& old_out) {
  const std::int32_t i = s.YYY(n), j = s.XXX(n);
  const float da = s.DA_2D(i, j);
  const bool large = da > 10.0f;
  const std::int32_t row = i - s.srows, col = j - s.wcols;
  {
    CompiledWriter w(large ? layouts.new_large : layouts.new_small, new_out);
    w << s.NEWRANK(n) << s.NEWNEXT(n) << row << col << da << s.BNKFLL_2D(i, j) << s.SLOPE_2D(i, j)
      << s.ELV_2D(i, j) << s.CH_LENGTH_2D(i, j) << s.IAK(i, j) << s.SL1(n) << s.ICHNL_2D(i, j)
      << s.IREACH_2D(i, j);
    put_fractions(w, s, i, j);
    w.finish();
  }
  {
    CompiledWriter w(large ? layouts.old_large : layouts.old_small, old_out);
    w << s.NEWRANK(n) << row << col << da << s.BNKFLL_2D(i, j) << s.SLOPE_2D(i, j) << s.ELV_2D(i, j)
      << s.IAK(i, j) << s.IROUGH_2D(i, j) << s.ICHNL_2D(i, j) << s.NEWNEXT(n) << s.IREACH_2D(i, j);
    put_fractions(w, s, i, j);
    w.finish();
  }
}

// The records go in rank order, which scatters their cells over the grids: the cells of the
// record this many ranks on are asked for while one is written, so that the memory works ahead.
constexpr std::int32_t kLookAhead = 32;

void prefetch_record(const ModelState& s, std::int32_t n) {
  if (n > s.na) return;
  const std::int32_t i = s.YYY(n), j = s.XXX(n);
  s.RANK_2D.prefetch(i, j);
  for (const Array2<float>* a :
       {&s.DA_2D, &s.BNKFLL_2D, &s.SLOPE_2D, &s.ELV_2D, &s.CH_LENGTH_2D, &s.FRAC_2D, &s.AREAMET})
    a->prefetch(i, j);
  for (const Array2<std::int32_t>* a : {&s.IAK, &s.ICHNL_2D, &s.IREACH_2D, &s.IROUGH_2D})
    a->prefetch(i, j);
  for (std::int32_t k = 1; k <= s.ntype + 1; ++k) s.ACLASS_3D.prefetch(i, j, k);
}

// One record in each table per kept grid, in the order of the ranks before renumbering, straight
// into the buffers of both units.
void write_records(ModelState& s, Runtime& rt) {
  const std::int32_t zeroed = grid_with_drainage_area_zeroed(s);
  const int fractions[] = {s.ntype + 2};
  const RecordLayouts layouts(fractions);
  for (std::int32_t n = 1; n <= s.na; ++n) {
    prefetch_record(s, n + kLookAhead);
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    if (n == zeroed) s.DA_2D(i, j) = 0.0f;
    if (s.RANK_2D(i, j) < 1) continue;
    append_records(s, n, layouts, rt.units.checked_buffer(unit::new_format),
                   rt.units.checked_buffer(unit::old_format));
    rt.units.commit(unit::new_format);
    rt.units.commit(unit::old_format);
  }
}

}  // namespace

void write_shd_tables(ModelState& s, Runtime& rt) {
  const KeptWindow win = kept_window(s, rt);
  check_class_grids(s, rt);
  // Before any line of the tables, so that a refused slope leaves them empty.
  compute_internal_slopes(s);

  CheckedText header;
  append_comments_and_stamp(s, rt, header);
  append_geometry(s, rt, header);
  append_basin_values(s, header);
  rt.units.write(unit::new_format, header);
  rt.units.write(unit::old_format, old_format_first_line(s));
  debug_pause(s, rt, "12");

  rt.units.write(unit::old_format, format_checked("(F10.0,F5.1,2I5,'     map file used =  ',A30)",
                                                  s.al, s.cintv, s.nrvr, s.ntype, s.FN1));
  rt.units.write(unit::old_format, extents_line(s, rt));
  debug_pause(s, rt, "13");
  rt.units.write(unit::old_format,
                 format_checked("(2I5,'             # rows & columns resp.')", s.ycount, s.xcount));

  rt.units.write(unit::new_format, list_checked("The ranks of each grid: highest = 1"));
  debug_pause(s, rt, "14");
  rt.units.write(unit::new_format,
                 list_checked("   n, next, row, col,   da,    bankfull, cha_slope,",
                              "     elv, ch_lenth,iak,int_slope,chnl,reach,frac,imperv",
                              " classes 1 -", s.ntype));

  rt.console.write_line(list_line("na,naa/", s.na, s.naa));
  merge_wetland_into_water(s, win);
  report_broken_links(s, rt);
  write_records(s, rt);

  rt.units.close(unit::new_format);
  rt.units.close(unit::old_format);
}

}  // namespace zel
