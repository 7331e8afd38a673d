// The channel-parameter grid new_ch_par.r2c: the routing parameters that the parameter file gave
// each basin grid, laid on the cells of the kept window, one frame per parameter, for the
// family's routing program.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "generator/kept_grids.h"
#include "generator/phases.h"
#include "gridfile/ensim_header.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr std::string_view kFile = "new_ch_par.r2c";

struct Frame {
  std::string_view attribute;  // the attribute line, as written after its leading blank
  Array1<float> AreaTalveron::*values;
  std::string_view layout;  // of a row of the window
};

constexpr Frame kFrames[] = {
    {":AttributeName 1 Flz", &AreaTalveron::FLZ, "(999(' ',E10.3))"},
    {":AttributeName 2 Pwr", &AreaTalveron::PWR, "(999(' ',F5.3))"},
    {":AttributeName 3 R1n", &AreaTalveron::R1N, "(999(' ',F5.3))"},
    {":AttributeName 4 R2n", &AreaTalveron::R2N, "(999(' ',F5.3))"},
    {":AttributeName 5 mndr", &AreaTalveron::MNDR, "(999(' ',F5.1))"},
    {":AttributeName 6 aa2", &AreaTalveron::AA2, "(999(' ',F10.5))"},
    {":AttributeName 7 aa3", &AreaTalveron::AA3, "(999(' ',F10.5))"},
    {":AttributeName 8 aa4", &AreaTalveron::AA4, "(999(' ',F10.5))"},
    {":AttributeName 9 theta", &AreaTalveron::THETA, "(999(' ',F5.3))"},
    {":AttributeName 10 widep", &AreaTalveron::WIDEP, "(999(' ',F5.0))"},
    {":AttributeName 11 kcond", &AreaTalveron::KCOND, "(999(' ',F5.3))"},
};

void line(CheckedText& out, std::string_view text) {
  (out.text += text) += '\n';
}
// A text in a field of 40 columns, cut or padded.
std::string a40(std::string_view text) {
  return fit(text, 40);
}
// A label in 20 columns; its value follows from column 21.
std::string label(std::string_view text) {
  return fit(text, 20);
}
// A keyword line: the label, then the value in `layout`.
template <class V>
void keyed(CheckedText& out, std::string_view key, std::string_view layout, V value) {
  out.text += label(key);
  append_format(out, layout, value);
}

CheckedText header(const ModelState& s, const KeptWindow& window, const Clock& clock) {
  CheckedText h;
  line(h, std::string(40, '#'));
  line(h, a40(":FileType r2c  ASCII  EnSim 1.0"));
  line(h, a40("#"));
  line(h, a40("# DataType               2D Rect Cell"));
  line(h, a40("#"));
  line(h, a40(":Application                    TALVERON"));
  line(h, a40(":Version                 2.1.23"));
  line(h, label(":WrittenBy") + s.author.str());
  line(h, creation_date_line(clock));
  line(h, a40("#"));
  line(h, "#" + std::string(39, '-'));
  line(h, label(":SourceFileName") + std::string(s.FLN(2).first(40)));
  append_format(h, "(':NominalGridSize_AL ',F12.3)", s.al);
  append_format(h, "(':ContourInterval    ',F12.3)", s.cintv);
  append_format(h, "(':ImperviousArea     ',F12.3)", s.aimpr);
  append_format(h, "(':ClassCount         ',I12)", 0);
  append_format(h, "(':NumRiverClasses    ',I12)", s.nrvr);
  append_format(h, "(':ElevConversion     ',F12.3)", s.elvconv);
  append_format(h, "(':TotalNumOfGrids    ',I12)", written_grid_count(s));
  append_format(h, "(':numGridsInBasin    ',I12)", written_basin_grid_count(s));
  // Half the map's grid count, also after an extraction.
  append_format(h, "(':DebugGridNo        ',I12)", s.na / 2);
  line(h, a40("#"));
  line(h, a40("#"));
  line(h, label(":Projection") + s.COORDSYS.str());
  if (projection_of(s.COORDSYS) == Projection::utm) line(h, label(":Zone") + s.zone.str());
  line(h, label(":Ellipsoid") + s.datum1.str());
  line(h, a40("#"));
  keyed(h, ":xOrigin", "(F15.5)", kept_xorigin(s));
  keyed(h, ":yOrigin", "(F15.5)", kept_yorigin(s));
  line(h, a40("#"));
  for (const Frame& f : kFrames) line(h, " " + fit(f.attribute, 29));
  line(h, a40("#          5"));
  keyed(h, ":xCount", "(I12)", window.cols());
  keyed(h, ":yCount", "(I12)", window.rows());
  keyed(h, ":xDelta", "(F15.5)", s.xdelta);
  keyed(h, ":yDelta", "(F15.5)", s.ydelta);
  line(h, a40("#"));
  line(h, a40(":EndHeader"));
  return h;
}

// A file that may not be written fails here, as one held open elsewhere does, rather than at the
// first write.
void open_file(Runtime& rt) {
  std::string why;
  if (rt.units.open(unit::shd, kFile, FileStatus::replace, &why) == IoStatus::ok) return;
  show(rt.console,
       {" Problems opening the new_par.r2c file ", " Possible cause: file open or read only", ""});
  stop_run(stop_text_with_open_failure(" Program ZEL aborted @ 2358", unit::shd, kFile, why));
}

// Lays the values of the basin grids on DUMMY (every other cell keeps 0) and writes the kept
// window, its southern row first.
void write_frame(ModelState& s, Runtime& rt, const KeptWindow& window, const Frame& frame) {
  const Array1<float>& values = s.*frame.values;
  for (std::int32_t n = 1; n <= s.naa; ++n) s.DUMMY(s.YYY(n), s.XXX(n)) = values(n);
  RowWriter<float> rows(frame.layout, static_cast<std::size_t>(std::max(window.cols(), 0)));
  for (std::int32_t i = window.first_row; i <= window.last_row; ++i) {
    const std::span<const float> row =
        window.cols() > 0 ? std::span<const float>(&s.DUMMY(i, window.first_col), window.cols())
                          : std::span<const float>();
    rows.append(rt.units.checked_buffer(unit::shd), row);
    rt.units.commit(unit::shd);
  }
}

}  // namespace

void write_channel_parameters(ModelState& s, Runtime& rt) {
  if (s.par_flag != 'y') return;
  const KeptWindow window = kept_window(s, rt);
  open_file(rt);
  rt.units.write(unit::shd, header(s, window, rt.clock));
  s.DUMMY.fill(0.0f);
  std::int32_t k = 0;
  for (const Frame& frame : kFrames) {
    write_frame(s, rt, window, frame);
    rt.console.write_line(list_line(" frame= ", ++k, " written"));
  }
  rt.console.write_line("");
  rt.units.close(unit::shd, true);
  show(rt.console, {"new_ch_par.r2c written", ""});
}

}  // namespace zel
