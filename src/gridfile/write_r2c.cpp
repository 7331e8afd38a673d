// Writing an EnSim r2c grid, one piece per call: the header call opens the file and writes the
// keyword header from the grid-file header record; each data call writes one grid of OUTARRAY
// (a frame or a class), and the last one closes the file.
#include <array>
#include <cerrno>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "gridfile/ensim_header.h"
#include "gridfile/gridfile.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// A grid of a large file goes to its unit in pieces of about this size.
constexpr std::size_t kFlushSize = std::size_t{1} << 20;

// Lines that are a whole text, each blank-padded to 40 columns (the layout A40).
void add_lines(CheckedText& out, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    out.text += fit(text, 40);
    out.text += '\n';
  }
}

// A header line of a 20-column key and its value in `layout`, e.g. "(A20,I16)".
template <class... V>
void add_keyed(CheckedText& out, std::string_view layout, std::string_view key, const V&... v) {
  append_format(out, layout, fit(key, 20), v...);
}

void add_grid_line(CheckedText& out, const GridFileHeader& h, GridField field) {
  append_grid_keyword_line(out, h, field);
}

// Free-form lines, each on the unit or on the console.
void unit_lines(Runtime& rt, int unit, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) rt.units.write(unit, list_checked(text));
}
void console_lines(Runtime& rt, std::initializer_list<std::string_view> texts) {
  for (std::string_view text : texts) {
    rt.console.write_line(text.empty() ? std::string() : list_line(text));
  }
}

// A call sequence the writer cannot make a file of: the caller is at fault.
[[noreturn]] void programming_error(Runtime& rt, std::string_view what) {
  const std::string error_what = "Error: " + std::string(what);
  unit_lines(rt, unit::profiles,
             {"Error: Programming error", error_what, "Error: This is not allowed",
              "Error: Program aborted due to programming error"});
  console_lines(rt, {"Programming error", what, "This is not allowed", ""});
  stop_run("Program aborted due to programming error");
}

[[noreturn]] void open_failure(Runtime& rt, std::int32_t un, const Text256& name, int code,
                               std::string_view why) {
  // The report, each line after `prefix`.
  auto report = [&](const std::string& prefix) {
    std::vector<CheckedText> lines = {list_checked(prefix + "Unable to open file ", name.first(40)),
                                      list_checked(prefix + "On unit ", un),
                                      list_checked(prefix + "ios = ", code)};
    for (std::string_view cause :
         {"Possible cause(s):", "file in use by another application",
          "or target directory does not exist", "or New event files req`d for the new",
          "wind and temp. difference files"}) {
      lines.push_back(list_checked(prefix + std::string(cause)));
    }
    return lines;
  };
  for (const CheckedText& line : report("Error: ")) rt.units.write(unit::profiles, line);
  rt.units.write(unit::profiles, list_checked("Error: Program aborted in write_r2c @ L83"));
  rt.console.write_line("");
  for (const CheckedText& line : report("")) rt.console.write_line(line.without_line_end());
  stop_run(stop_text_with_open_failure("in write_r2c @ L83", un, name.trimmed(), why));
}

// The header lines from ":FileType" to ":Projection" and its ellipsoid and zone.
void add_description(CheckedText& out, const GridFileHeader& h, const Runtime& rt) {
  add_lines(out, {std::string(40, '#'), ":FileType r2c  ASCII  EnSim 1.0", "#",
                  "# DataType               2D Rect Cell", "#", ":Application             TALVERON",
                  ":Version                 2.1.23"});
  add_keyed(out, "(A20,TR10,A40)", ":WrittenBy", h.author);
  add_keyed(out, "(A20,I16)", ":Weight used", h.weight);
  (out.text += creation_date_line(rt.clock)) += '\n';
  add_lines(out, {"#", "#" + std::string(39, '-'), "#"});
  add_keyed(out, "(A20,TR10,A40)", ":Name", h.name);
  add_lines(out, {"#"});
  add_grid_line(out, h, &GridFileHeader::COORDSYS_TEMP);
  const Projection projection = projection_of(h.COORDSYS_TEMP);
  if (projection == Projection::latlong) {
    add_grid_line(out, h, &GridFileHeader::datum_temp);
  } else if (projection == Projection::utm) {
    add_grid_line(out, h, &GridFileHeader::datum_temp);
    add_grid_line(out, h, &GridFileHeader::zone_temp);
  }
}

// The attribute lines: one per class, then the name and units pairs that `attcount` asks for,
// each pair carrying the record's one name and units.
void add_attributes(CheckedText& out, const GridFileHeader& h, std::int32_t no_classes) {
  for (std::int32_t i = 1; i <= no_classes; ++i) {
    append_format(out, "(A14,I5,A6,I5)", ":AttributeName", i, " Class", i);
  }
  for (std::int32_t k = 1; k <= h.attcount; ++k) {
    add_keyed(out, "(A20,I5,TR5,A40)", ":AttributeName", h.attcount, h.attname);
    add_keyed(out, "(A20,I5,TR5,A40)", ":AttributeUnits", h.attcount, h.attunits);
  }
}

// The whole header; the comment lines are also shown on the console when `shown` is set.
CheckedText header_text(GridFileHeader& h, Runtime& rt, std::int32_t no_frames,
                        std::int32_t no_classes, bool shown) {
  CheckedText out;
  add_description(out, h, rt);
  add_lines(out, {"#"});
  add_grid_line(out, h, &GridFileHeader::xorigin_temp);
  add_grid_line(out, h, &GridFileHeader::yorigin_temp);
  add_lines(out, {"#"});
  add_keyed(out, "(A20,TR10,A40)", ":SourceFile", h.source);
  add_lines(out, {"#"});
  add_attributes(out, h, no_classes);
  h.attcount = 0;
  add_lines(out, {"#"});
  add_grid_line(out, h, &GridFileHeader::xcount_temp);
  add_grid_line(out, h, &GridFileHeader::ycount_temp);
  add_grid_line(out, h, &GridFileHeader::xdelta_temp);
  add_grid_line(out, h, &GridFileHeader::ydelta_temp);
  if (no_frames <= 1) {
    add_lines(out, {"#"});
    add_keyed(out, "(A20,A10,TR2,A10)", ":SampleTime", h.sample_date, h.sample_time);
  }
  add_lines(out, {"#"});
  if (!(h.unitconv == 0.0f)) add_keyed(out, "(A20,F16.6)", ":UnitConversion", h.unitconv);
  if (h.name.trimmed() == "Snow Water Equivalent") {
    add_keyed(out, "(A20,F16.6)", ":InitHeatDeficit", h.initheatdeficit);
  }
  if (h.ncomments > 0) add_lines(out, {"#"});
  for (std::int32_t i = 1; i <= h.ncomments; ++i) {
    const CheckedText line = format_checked("(A40,F16.7)", h.HDRCOMMENT(i), h.HDRCOMMENT_VALUE(i));
    if (shown) rt.console.write_line(std::string_view(line.text).substr(0, line.text.size() - 1));
    out.append(line);
  }
  add_lines(out, {"#", ":endHeader"});
  return out;
}

// More comment lines than the lists hold end the run naming the list, before the file is opened.
void check_comment_lists(const GridFileHeader& h) {
  if (h.ncomments > h.HDRCOMMENT.size()) {
    index_error(h.HDRCOMMENT.name(), h.ncomments, h.HDRCOMMENT.size());
  }
  if (h.ncomments > h.HDRCOMMENT_VALUE.size()) {
    index_error(h.HDRCOMMENT_VALUE.name(), h.ncomments, h.HDRCOMMENT_VALUE.size());
  }
}

void header_call(ModelState& s, Runtime& rt, std::int32_t un, const Text256& name,
                 std::int32_t no_frames, std::int32_t no_classes) {
  check_comment_lists(s);
  errno = 0;
  std::string why;
  if (rt.units.open(un, name.view(), FileStatus::replace, &why) != IoStatus::ok) {
    // A blank name opens nothing: it fails as a missing file does.
    open_failure(rt, un, name, errno != 0 ? errno : ENOENT, why);
  }
  rt.units.rewind(un);  // a file already connected is rewritten from its start as well
  if (s.iopt > 0) {
    rt.console.write_line("");
    rt.units.write(unit::profiles, list_checked("Info: In write_r2c opened unit=", un));
    rt.units.write(unit::profiles, list_checked("Info: filename=", name.first(50)));
  }
  rt.units.write(un, header_text(s, rt, no_frames, no_classes, s.iopt > 0));
}

// The layouts of the values of a grid row by `indexformat`, each value after a blank, 9999 to a
// line; any other index takes E12.6.
constexpr std::array<std::string_view, 13> kValueLayouts = {
    "(9999(TR1,F5.0))",  "(9999(TR1,F5.1))", "(9999(TR1,F5.2))",  "(9999(TR1,F6.3))",
    "(9999(TR1,F7.4))",  "(9999(TR1,F8.5))", "(9999(TR1,F9.6))",  "(9999(TR1,E12.6))",
    "(9999(TR1,E10.3))", "(9999(TR1,F6.2))", "(9999(TR1,F10.0))", "(9999(TR1,F8.3))",
    "(9999(TR1,F8.2))"};

std::string_view value_layout(std::int32_t indexformat) {
  const bool listed = indexformat >= 0 && indexformat < std::ssize(kValueLayouts);
  return kValueLayouts[static_cast<std::size_t>(listed ? indexformat : 7)];
}

// Rows 1..ycount_temp of OUTARRAY, the southern row first, each row from west to east.
void write_rows(ModelState& s, Runtime& rt, std::int32_t un, std::int32_t indexformat) {
  const std::int32_t rows = s.ycount_temp;
  const std::int64_t cols = s.xcount_temp > 0 ? s.xcount_temp : 0;
  if (rows > 0 && cols > 0 && (s.OUTARRAY.rows() < rows || s.OUTARRAY.cols() < cols)) {
    index_error(s.OUTARRAY.name(), rows, cols, s.OUTARRAY.rows(), s.OUTARRAY.cols());
  }
  const Layout& layout = Layout::get(value_layout(indexformat));
  CheckedText out;
  for (std::int32_t i = 1; i <= rows; ++i) {
    {
      LayoutWriter w(layout, out);
      const float* values = cols > 0 ? s.OUTARRAY.row(i) : nullptr;
      for (std::int64_t j = 0; j < cols; ++j) w << values[j];
    }
    if (out.text.size() >= kFlushSize) {
      rt.units.write(un, out);
      out.clear();
    }
  }
  rt.units.write(un, out);
}

CheckedText frame_line(const GridFileHeader& h, std::int32_t frame_no) {
  return format_checked("(A6,2I10,TR3,'\"',I4,'/',I2.2,'/',I2.2,TR1,I2.2,':00:00.000\"')", ":Frame",
                        frame_no, frame_no, h.frame_year, h.frame_month, h.frame_day, h.frame_hour);
}

// Closes the file and notes it in the run log (where a failed write is passed over) and on
// unit 98.
void close_file(Runtime& rt, std::int32_t un, const Text256& name, std::int32_t number,
                std::int32_t of) {
  rt.units.close(un);
  try {
    rt.units.write(unit::log, list_checked("Closed unit ", un, " Filename=  ", name.first(72),
                                           "fr #", number, of));
  } catch (const Stop& stop) {
    if (stop.kind() != Ending::io_error) throw;
  }
  rt.units.write(unit::profiles, list_checked("Info: Closed unit ", un,
                                              " Filename= ", name.first(72), "fr #", number, of));
}

void data_call(ModelState& s, Runtime& rt, std::int32_t un, const Text256& name,
               std::int32_t no_frames, std::int32_t no_classes, std::int32_t frame_no,
               std::int32_t class_no, std::int32_t indexformat) {
  // The file is open from the header call on; without it the grid would go to a fort file.
  if (!rt.units.is_open(un) || rt.units.file_name(un) != name.trimmed()) {
    programming_error(rt, "frame or class written before the header call");
  }
  const bool framed = frame_no > 0 && class_no == 0 && no_frames > 1;
  if (framed) rt.units.write(un, frame_line(s, frame_no));
  if (frame_no > 0 || class_no > 0) write_rows(s, rt, un, indexformat);
  if (framed) rt.units.write(un, format_checked("(A9)", ":EndFrame"));
  if (frame_no >= no_frames && class_no >= no_classes) {
    if (no_frames > 0) {
      close_file(rt, un, name, frame_no, no_frames);
    } else {
      close_file(rt, un, name, class_no, no_classes);
    }
  }
}

}  // namespace

void write_r2c(ModelState& s, Runtime& rt, std::int32_t un, std::int32_t fn, std::int32_t no_frames,
               std::int32_t no_classes, std::int32_t frame_no, std::int32_t class_no,
               std::int32_t indexformat) {
  if (no_frames > 1 && no_classes > 1) {
    programming_error(rt, "no_frames > 1  and  no_classes > 1");
  }
  const Text256& name = s.FLN(fn);
  if (frame_no == 0 && class_no == 0) {
    header_call(s, rt, un, name, no_frames, no_classes);
  } else {
    data_call(s, rt, un, name, no_frames, no_classes, frame_no, class_no, indexformat);
  }
}

}  // namespace zel
