// The watershed file new_shd.r2c, opened on unit 41, and its header: the kept window's geometry,
// the twenty fixed attributes and one attribute per land-cover class, each split class followed by
// its non-contributing twin. The frames follow on the same unit.
#include <cstdint>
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

// A 40-character comment line written with (A40); it separates the blocks of the header.
constexpr std::string_view kSpacer = "#                                       ";

// Each name is padded to 30 characters and written with (A30). The number of entries sets where
// class numbering starts in append_classes, so the first land-cover attribute is 21.
constexpr std::string_view kFixedAttributes[] = {
    ":AttributeName 1 Rank         ", ":AttributeName 2 Next         ",
    ":AttributeName 3 DA           ", ":AttributeName 4 Bankfull     ",
    ":AttributeName 5 ChnlSlope    ", ":AttributeName 6 Elev         ",
    ":AttributeName 7 ChnlLength   ", ":AttributeName 8 IAK          ",
    ":AttributeName 9 IntSlope     ", ":AttributeName 10 Chnl        ",
    ":AttributeName 11 Reach       ", ":AttributeName 12 GridArea    ",
    ":AttributeName 13 FetchNE     ", ":AttributeName 14 FetchE      ",
    ":AttributeName 15 FetchSE     ", ":AttributeName 16 FetchS      ",
    ":AttributeName 17 FetchSW     ", ":AttributeName 18 FetchW      ",
    ":AttributeName 19 FetchNW     ", ":AttributeName 20 FetchN      "};

// The file is opened with replace status. On success the function returns at once; otherwise the
// console shows a likely cause and the run stops with the open failure's reason text.
void open_shd_file(Runtime& rt) {
  constexpr std::string_view kFile = "new_shd.r2c";
  std::string why;
  if (rt.units.open(unit::shd, kFile, FileStatus::replace, &why) == IoStatus::ok) return;
  show(rt.console,
       {" Problems opening the new_shd.r2c file ", " Possible cause: file open or read only", ""});
  stop_run(stop_text_with_open_failure(" Program ZEL aborted @ 1966", unit::shd, kFile, why));
}

void append_spacer(CheckedText& out) {
  append_format(out, "(A40)", kSpacer);
}

void append_title(const ModelState& s, Runtime& rt, CheckedText& out) {
  const std::string_view lines[] = {"########################################",
                                    ":FileType r2c  ASCII  EnSim 1.0         ",
                                    kSpacer,
                                    "# DataType               2D Rect Cell   ",
                                    kSpacer,
                                    ":Application             TALVERON       ",
                                    ":Version                 10             "};
  for (std::string_view line : lines) append_format(out, "(A40)", line);
  // The author fills an A40 field after the 20-character keyword.
  append_format(out, "(A20,A40)", ":WrittenBy          ", s.author);
  (out.text += creation_date_line(rt.clock)) += '\n';
  append_spacer(out);
  append_format(out, "(A40)", "#---------------------------------------");
}

void append_basin(const ModelState& s, CheckedText& out) {
  append_format(out, "(A20,A40)", ":SourceFileName     ", s.FN1);
  append_format(out, "(':NominalGridSize_AL ',F12.3)", s.al);
  append_format(out, "(':ContourInterval    ',F12.3)", s.cintv);
  append_format(out, "(':ImperviousArea     ',F12.3)", s.aimpr);
  // The class count is the land-cover classes, one more class, and one twin per split class. For
  // example, ntype 5 and nca_classcount 2 give 8, the same number of attribute lines
  // append_classes writes (6 classes plus 2 twins).
  append_format(out, "(':ClassCount         ',I12)", s.ntype + 1 + s.nca_classcount);
  append_format(out, "(':NumRiverClasses    ',I12)", s.nrvr);
  append_format(out, "(':ElevConversion     ',F12.3)", s.elvconv);
  append_grid_count_lines(s, out);
  append_spacer(out);
  // The effective share is held as a fraction; for example, 0.125 is written as 12.50000.
  append_format(out, "(A20,F15.5)", "#effective nca %    ", s.nca_effective * 100.0f);
  // The extent of a cell at the central latitude is known for lat-long grids only.
  const bool latlong = projection_of(s.COORDSYS) == Projection::latlong;
  append_format(out, "(A20,F15.5)", "#center deltaX  km  ", latlong ? s.center_deltax_km : 0.0f);
  append_format(out, "(A20,F15.5)", "#center deltaY  km  ", latlong ? s.center_deltay_km : 0.0f);
  append_spacer(out);
}

void append_projection(const ModelState& s, CheckedText& out) {
  append_format(out, "(A20,A10)", ":Projection         ", s.COORDSYS);
  // A zone line appears only for UTM grids.
  if (projection_of(s.COORDSYS) == Projection::utm) {
    append_format(out, "(A20,A10)", ":Zone               ", s.zone);
  }
  append_format(out, "(A20,A10)", ":Ellipsoid          ", s.datum1);
  append_spacer(out);
  // The origins come from the kept window, not from the full grid before the margins are cut.
  append_format(out, "(A20,F15.5)", ":xOrigin            ", kept_xorigin(s));
  append_format(out, "(A20,F15.5)", ":yOrigin            ", kept_yorigin(s));
  append_spacer(out);
}

void append_classes(const ModelState& s, CheckedText& out) {
  // Numbering continues from the fixed attributes. For example, with ntype 2 and nca_classcount 1
  // the lines are 21 for class 1, 22 for nca_ class 1, 23 for class 2 and 24 for class 3.
  std::int32_t number = static_cast<std::int32_t>(std::size(kFixedAttributes));
  for (std::int32_t k = 1; k <= s.ntype + 1; ++k) {
    append_format(out, "(A14,I3,TR1,A20)", ":AttributeName", ++number, s.CLASS_NAME(k));
    // Only the first nca_classcount classes are split, and each twin line follows its own class
    // directly.
    if (k <= s.nca_classcount) {
      append_format(out, "(A14,I3,TR1,A4,A20)", ":AttributeName", ++number, "nca_",
                    s.CLASS_NAME(k));
    }
  }
}

void append_window(const ModelState& s, CheckedText& out) {
  append_spacer(out);
  // The counts are those of the kept window: the full count less both margins. For example, xcount
  // 100 with wcols 3 and ecols 2 gives 95.
  append_format(out, "(A20,I12)", ":xCount             ", s.xcount - s.wcols - s.ecols);
  append_format(out, "(A20,I12)", ":yCount             ", s.ycount - s.nrows - s.srows);
  append_format(out, "(A20,F15.5)", ":xDelta             ", s.xdelta);
  append_format(out, "(A20,F15.5)", ":yDelta             ", s.ydelta);
  append_spacer(out);
  append_format(out, "(A40)", ":EndHeader                              ");
}

}  // namespace

// The margins are shown, the kept window is set and the class grids are checked before the file is
// opened. The header is then written in two parts around the split-class check.
void write_shd_header(ModelState& s, Runtime& rt) {
  show(rt.console, {"2nd time"});
  show_margins(s, rt);
  rt.console.write_line("");
  kept_window(s, rt);
  check_class_grids(s, rt);
  open_shd_file(rt);

  CheckedText out;
  append_title(s, rt, out);
  append_basin(s, out);
  append_projection(s, out);
  for (std::string_view line : kFixedAttributes) append_format(out, "(A30)", line);
  // A split class count that cannot be used stops the run here: the lines so far stay in the file.
  rt.units.write(unit::shd, out);
  // Clearing the buffer keeps the lines already written out of the second write.
  out.clear();
  // This check runs only after the first part is on the unit, which is why a stop here leaves a
  // partial header.
  check_split_classes(s, rt);
  append_classes(s, out);
  append_window(s, out);
  rt.units.write(unit::shd, out);
}

}  // namespace zel
