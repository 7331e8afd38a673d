// The two templates that the user edits for the simulation program: the output-selection file
// kzr_spec.new, one numbered on/off line for every gridded result the simulation can report, and
// the point-data file new.pdl, one placeholder station at the centre of the kept window for each
// kind of station.
#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/phases.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/text.h"

namespace zel {

namespace {

// ---- kzr_spec.new

struct GeneralAttribute {
  char flag;  // '1' reported, '0' not
  std::string_view label;
};

constexpr GeneralAttribute kGeneralAttributes[] = {
    {'1', " Temperature"},
    {'0', " Precipitation"},
    {'1', " Cumulative Precipitation "},
    {'0', " Lower Zone Storage Class "},
    {'0', " Ground Water Discharge m^3/s "},
    {'0', " Grid Runoff"},
    {'1', " Observed Outflow"},
    {'1', " Computed Outflow"},
    {'1', " Weighted SWE"},
    {'0', " Wetland Depth"},
    {'0', " Channel Depth"},
    {'0', " Wetland Storage in m^3"},
    {'0', " Wetland Outflow in m^3/s"},
    {'1', " Cumulative ET"},
    {'1', " Bankfull"},
    {'1', " totUZS"},
    {'1', " API"},
};

// One group of per-class lines each; the fifth names its last class differently.
constexpr std::string_view kClassGroups[] = {
    " Depression Storage Class ",
    " Depression Storage (Snow) Class ",
    " Snow Water Equivalent Class ",
    " Snow Covered Area Class ",
    " Upper Zone Storage Class ",
    " Upper Zone Storage (Snow) Class ",
    " Surface Flow m^3/s Class ",
    " Surface Flow (snow) m^3/s Class ",
    " Interflow m^3/s Class ",
    " Interflow (snow) m^3/s Class",
    " Recharge mm Class ",
    " Recharge mm (snow) Class ",
    " PET (average) mm Class ",
    " ET (cummulative) mm Class ",
    " Sublimation Cummulative) mm (snow) Class ",
    " Heat deficit mm (snow) Class ",
};
constexpr int kDeficitGroup = 5;
constexpr std::string_view kDeficitLabel = " Upper Zone Storage Deficit ";

void append_attribute(CheckedText& out, char flag, std::int64_t k, std::string_view label) {
  append_format(out, "(A1,I4,A)", flag, k, label);
}

// A class attribute ends with its class number in two columns, as the layout I2 writes it; a
// number of three digits or more is written whole where I2 would fill the field with asterisks,
// so that a reader can still parse it.
void append_class_attribute(CheckedText& out, std::int64_t k, std::string_view label,
                            std::int64_t c) {
  if (c <= 99) {
    append_format(out, "(A1,I4,A,I2)", '0', k, label, c);
  } else {
    append_format(out, "(A1,I4,A,A)", '0', k, label, std::to_string(c));
  }
}

CheckedText kzr_header_and_general_lines(std::int64_t class_grids) {
  CheckedText out{"  7.0 Version Number\n", {}};
  append_format(out, "(I5,' AttributeCount')", 16 * class_grids + 17);
  out.text += "   24 ReportingTimeStep Hours\n";
  out.text += "    0 Start Reporting Time for GreenKenue (hr)\n";
  out.text += "    0 End Reporting Time for GreenKenue (hr)\n";
  std::int64_t k = 0;
  for (const GeneralAttribute& a : kGeneralAttributes) append_attribute(out, a.flag, ++k, a.label);
  return out;
}

CheckedText kzr_class_lines(std::int64_t class_grids) {
  CheckedText out;
  std::int64_t k = std::size(kGeneralAttributes);
  int group = 0;
  for (std::string_view label : kClassGroups) {
    ++group;
    for (std::int64_t c = 1; c <= class_grids; ++c) {
      const bool deficit = group == kDeficitGroup && c == class_grids;
      append_class_attribute(out, ++k, deficit ? kDeficitLabel : label, c);
    }
  }
  return out;
}

// The class grids of the watershed file: every class, and the non-contributing twins.
std::int64_t class_grid_count(const ModelState& s) {
  return std::int64_t{s.ntype} + s.nca_classcount + 1;
}

// A template that cannot be opened ends the run: written to fort.99 instead, it would be missed,
// and the run would report success without it.
void write_output_selection(const ModelState& s, Runtime& rt) {
  constexpr std::string_view kFile = "kzr_spec.new";
  std::string why;
  if (rt.units.open(unit::aux, kFile, FileStatus::replace, &why) != IoStatus::ok) {
    show(rt.console, {" unable to open a new kzr_spec.new file"});
    stop_io(open_failure_text(unit::aux, kFile, why));
  }
  const std::int64_t m = class_grid_count(s);
  rt.units.write(unit::aux, kzr_header_and_general_lines(m));
  rt.console.write_line(list_line("NCA class count", s.nca_classcount));
  rt.console.pause("waiting");
  rt.units.write(unit::aux, kzr_class_lines(m));
  rt.units.close(unit::aux);
  show(rt.console, {"kzr_spec.new  written"});
}

// ---- new.pdl

// A keyword in `width` columns, then its value.
void keyword_line(CheckedText& out, std::string_view keyword, std::size_t width,
                  std::string_view value) {
  ((out.text += fit(keyword, width)) += value) += '\n';
}

template <class V>
void keyword_line(CheckedText& out, std::string_view keyword, std::string_view layout, V value) {
  out.text += fit(keyword, 20);
  append_format(out, layout, value);
}

CheckedText pdl_text(const ModelState& s) {
  const bool latlong = projection_of(s.COORDSYS) == Projection::latlong;
  const std::string_view real = latlong ? "(F12.5)" : "(F12.3)";
  const float x0 = s.xorigin + static_cast<float>(s.wcols) * s.xdelta;
  const float y0 = s.yorigin + static_cast<float>(s.srows) * s.ydelta;
  const std::int32_t columns = s.xcount - s.wcols - s.ecols;
  const std::int32_t rows = s.ycount - s.srows - s.nrows;
  const float xc = x0 + static_cast<float>(columns) * 0.5f * s.xdelta;
  const float yc = y0 + static_cast<float>(rows) * 0.5f * s.ydelta;

  const std::string hash = "#\n";
  // The free-form line of the station: its two coordinates, then its name.
  const CheckedText station = format_checked("(' ',2G15.7E2,A)", xc, yc, "  centerville");
  CheckedText out;
  const auto count_line = [&](std::string_view text) {
    out.text += hash + std::string(text) + "\n" + hash;
  };
  out.text = hash;
  out.text += ":FileType             dora.pdl\n";
  keyword_line(out, ":CoordSys", 20, s.COORDSYS.view());
  keyword_line(out, ":datum1", 21, s.datum1.view());
  keyword_line(out, ":Zone", 20, s.zone.view());
  out.text += hash;
  keyword_line(out, ":xOrigin", real, x0);
  keyword_line(out, ":yOrigin", real, y0);
  out.text += hash;
  keyword_line(out, ":xCount", "(I12)", columns);
  keyword_line(out, ":yCount", "(I12)", rows);
  keyword_line(out, ":xDelta", real, s.xdelta);
  keyword_line(out, ":yDelta", real, s.ydelta);
  count_line(":NoPrecipStations     1");
  out.append(station);
  count_line(":NoSnowCourses        1");
  out.append(station);
  count_line(":NoTempStations       1");
  out.append(station);
  count_line(":NoFlowStations       1");
  append_format(out, "(2F10.0,A13,A43)", xc, yc, "  centerville",
                " 0.000E+00 0.000E+00 0.000E+00 0.000E+00  0");
  count_line(":NoReservoirs         1");
  append_format(out, "(2F10.0,A13,A51)", xc, yc, "  centerville",
                " 0.000E+00 0.000E+00 0.000E+00 0.000E+00  0.000E+00");
  count_line(":NoDamageSites        1");
  return out;
}

void write_point_data(const ModelState& s, Runtime& rt) {
  constexpr std::string_view kFile = "new.pdl";
  errno = 0;
  std::string why;
  if (rt.units.open(unit::pdl, kFile, FileStatus::replace, &why) != IoStatus::ok) {
    const int code = errno;  // the system's error number of the failed open
    rt.console.write_line(list_line(" problems opening file new.pdl   ios=", code));
    stop_run(stop_text_with_open_failure("program aborted in inpgrd @ 44", unit::pdl, kFile, why));
  }
  rt.units.write(unit::pdl, pdl_text(s));
  rt.units.close(unit::pdl);
  show(rt.console, {"new.pdl  written", ""});
}

}  // namespace

void write_templates(ModelState& s, Runtime& rt) {
  write_output_selection(s, rt);
  write_point_data(s, rt);
}

}  // namespace zel
