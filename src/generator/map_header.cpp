// The map file and the report files opened, the comment lines at the top of the map kept, and the
// keyword header read; an older-layout map also gets its header copied in keyword form to
// fort.40, ahead of the converted value blocks.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/cell_areas.h"
#include "generator/phases.h"
#include "generator/run_files.h"
#include "gridfile/ensim_header.h"
#include "model/grid_geometry.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

void open_map_file(ModelState& s, Runtime& rt) {
  if (!UnitTable::exists(s.FN1.trimmed())) {
    rt.console.write_line(list_line("file ", s.FN1.first(40), " not found"));
    rt.console.write_line("");
    stop_run("Program aborted in zel.exe @ 324");
  }
  if (rt.units.open(unit::map, s.FN1.view(), FileStatus::old_file) != IoStatus::ok) {
    rt.console.write_line(list_line(" Unable to open the file ", s.FN1.trimmed()));
    show(rt.console,
         {" Are you in the proper directory?", " Did you enter the proper map file name?",
          " Does the file you named exist?", ""});
    stop_run(" Program aborted");
  }
}

void open_par_file(ModelState& s, Runtime& rt) {
  const Text256& name = s.FLN(2);
  if (name[0] == 'n') {
    show(rt.console, {"dora_par.r2c not wanted for kestovan"});
    s.par_flag = 'n';
    return;
  }
  errno = 0;
  if (rt.units.open(unit::par, name.view(), FileStatus::old_file) == IoStatus::ok) {
    s.par_flag = 'y';
    return;
  }
  const int code = errno;  // the system's error number of the failed open
  show(rt.console, {"Problems on unit 32"});
  const CheckedText warning = format_checked(
      "(' Warning: Error opening or reading fln:',A30,/,"
      "' Probable cause: missing basin/dora.par input file')",
      name.first(30));
  rt.console.write_line(warning.without_line_end());
  rt.units.write(unit::log, warning);  // the run log is not open yet: this goes to fort.51
  rt.console.write_line(list_line("iostat code =", code));
  stop_run("program aborted in zel @ 139");
}

// A stale output of an earlier version is deleted, unless the answers name it as the map or the
// parameter file: an input is never removed.
bool delete_stale_file(const ModelState& s, Runtime& rt, std::string_view name, int unit) {
  if (!UnitTable::exists(name) || is_named_input(s, name)) return false;
  rt.units.open_or_stop(unit, name, FileStatus::old_file);
  rt.units.close(unit, /*keep=*/false);
  return true;
}

// Opens a report file that stays open for the run, emptied now so that a run that stops early
// leaves nothing of an earlier run in it. A file that cannot be opened stops the run with the
// reason on standard error.
void open_report_or_stop(Runtime& rt, int unit, std::string_view name) {
  std::string why;
  if (rt.units.open(unit, name, FileStatus::replace, &why) == IoStatus::ok) return;
  if (name == "ssdata.out") show(rt.console, {" Problems opening the ssdata.out file "});
  show(rt.console, {" Possible cause: file open or read only", ""});
  stop_run(stop_text_with_open_failure(" Program ZEL aborted", unit, name, why));
}

void open_report_files(const ModelState& s, Runtime& rt) {
  if (delete_stale_file(s, rt, "new.map", 999)) {
    show(rt.console, {"existing new.map file deleted", "replaced by new_format.map ", ""});
    rt.console.pause("hit enter to continue");
  }
  open_report_or_stop(rt, 36, "new_format.shd");
  if (delete_stale_file(s, rt, "new.shd", 37)) {
    rt.console.write_line("");
    rt.console.pause("hit enter to continue");
  }
  open_report_or_stop(rt, 37, "old_format.shd");
  open_report_or_stop(rt, 38, "ssdata.out");
  open_report_or_stop(rt, unit::log, "zel_info.txt");
}

void allocate_comment_store(ModelState& s) {
  const std::string fail = "**Allocation failed for hdrcomments in dornav @ 458**";
  s.ncomments = 1000;
  s.HDRCOMMENT.allocate(s.ncomments, fail);
  s.HDRCOMMENT_VALUE.allocate(s.ncomments, fail);
}

// The first character after the leading blanks (a blank for a blank line).
char lead_of(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? ' ' : line[first];
}

// A line holding control characters (other than tabs) is not text: a binary file, or text in
// another encoding such as UTF-16.
bool is_text(std::string_view line) {
  for (const char c : line) {
    const auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7f) return false;
  }
  return true;
}

[[noreturn]] void refuse_layout(const ModelState& s, std::string_view why) {
  stop_run("Program aborted: the map file " + std::string(s.FN1.trimmed()) +
           " fits neither map layout: " + std::string(why));
}

// Tells the two layouts apart by the first character of the first line that holds more than
// blanks (a byte-order mark is already gone): '#' or ':' for the EnSim-style layout, which must
// never be read in the fixed columns of the older one; anything else is the older layout's title.
void detect_map_layout(ModelState& s, Runtime& rt) {
  RecordSource& src = rt.units.source(unit::map);
  std::string_view line;
  IoStatus st;
  while ((st = src.next_record(line)) == IoStatus::ok && is_blank_line(line)) {
  }
  if (st == IoStatus::error) read_failure(st, src, "");
  if (st == IoStatus::end_of_file) refuse_layout(s, "it holds nothing but blank lines");
  if (!is_text(line)) refuse_layout(s, "its first line is not text");
  const char lead = lead_of(line);
  s.ensim_map_flag = lead == '#' || lead == ':';
  rt.units.rewind(unit::map);
}

// One line of the top of the map, taken from its lead character on: that character, and the
// 40-character text that a read through (A1,A79) keeps of the line (its columns 41 to 80, a
// shorter line padded with blanks).
void take_top_line(std::string_view line, char& lead, Text40& comment) {
  lead = lead_of(line);
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
  comment = line.size() > 40 ? line.substr(40) : std::string_view();
}

// Keeps the '#' lines at the top of an EnSim-style map, from its first line that is not blank,
// and echoes the lines after the first to the run log and the console.
void read_top_comments(ModelState& s, Runtime& rt) {
  s.map_comment_count = 0;
  if (!s.ensim_map_flag) return;
  show(rt.console, {"", "Ensim compatible free format map file expected", ""});
  RecordSource& src = rt.units.source(unit::map);
  std::string_view line;
  // detect_map_layout has seen the line that is not blank, where this loop ends.
  while (src.next_record(line) == IoStatus::ok && is_blank_line(line)) {
  }
  std::int32_t n = 1;
  char lead = ' ';
  take_top_line(line, lead, s.HDRCOMMENT(1));
  while (lead == '#') {
    if (n == s.ncomments) {
      stop_run("Program aborted: the map file " + std::string(s.FN1.trimmed()) + " starts with " +
               "more than " + std::to_string(s.ncomments - 1) + " comment lines; at most " +
               std::to_string(s.ncomments - 1) + " are kept");
    }
    ++n;
    const IoStatus st = src.next_record(line);
    if (st == IoStatus::ok) take_top_line(line, lead, s.HDRCOMMENT(n));
    const CheckedText echo = format_checked("(A1,A79)", lead, s.HDRCOMMENT(n));
    rt.units.write(unit::log, echo);
    rt.console.write_line(echo.without_line_end());
    if (st != IoStatus::ok) {
      rt.console.write_line(list_line("error on line ", n, " of file", s.FN1.trimmed()));
      show(rt.console, {"Please update ZEL.EXE", ""});
      stop_run("Program aborted in ZEL @ 237");
    }
  }
  s.map_comment_count = static_cast<std::int16_t>(n - 1);
}

// The keywords of the map header and the values they set.
std::vector<HeaderKeyword> map_keywords(ModelState& s) {
  return {
      {":Projection", &s.COORDSYS},  {":CoordSys", &s.COORDSYS}, {":Ellipsoid", &s.datum1},
      {":Datum", &s.datum1},         {":Zone", &s.zone},         {":xOrigin", &s.xorigin},
      {":yOrigin", &s.yorigin},      {":xCount", &s.xcount},     {":yCount", &s.ycount},
      {":xDelta", &s.xdelta},        {":yDelta", &s.ydelta},     {":contourInterval", &s.cintv},
      {":imperviousArea", &s.aimpr}, {":classCount", &s.antype}, {":elevConversion", &s.elvconv},
  };
}

HeaderFound read_keyword_header(ModelState& s, Runtime& rt) {
  rt.units.rewind(unit::map);
  return read_ensim_header(rt.units.source(unit::map), rt.console, map_keywords(s),
                           {.echo_width = 60, .where = std::string(s.FN1.trimmed())}, s.LINE);
}

// The word is kept in capitals; a word that names no projection as a whole is refused.
void check_projection(ModelState& s, Runtime& rt) {
  const Projection projection = projection_of(s.COORDSYS);
  if (projection != Projection::none) {
    s.COORDSYS = projection_word(projection);
    return;
  }
  show(rt.console, {" Valid format", "(UTM, CARTESIAN, LatLong or LATLONG) not found"});
  rt.console.write_line(list_line("format found is ***", s.COORDSYS, "***"));
  show(rt.console, {"", "If wrong, please assign a Projection (coordsys)", "in Green Kenue", ""});
  stop_run("Program aborted @ 407");
}

void echo_header(const ModelState& s, Runtime& rt) {
  rt.console.write_line(list_line("projection=", s.COORDSYS));
  rt.console.write_line(list_line("datum1=", s.datum1));
  rt.console.write_line(list_line("zone=", s.zone));
  rt.console.write_line(list_line("xorigin=", s.xorigin));
  rt.console.write_line(list_line("yorigin=", s.yorigin));
  rt.console.write_line(list_line("xcount=", s.xcount));
  rt.console.write_line(list_line("ycount=", s.ycount));
  rt.console.write_line(list_line("xdelta=", s.xdelta));
  rt.console.write_line(list_line("ydelta=", s.ydelta));
  rt.console.write_line(list_line("cintv=", s.cintv));
  rt.console.write_line(list_line("aimpr=", s.aimpr));
  rt.console.write_line(list_line("antype=", s.antype));
  rt.console.write_line(list_line("elvconv=", s.elvconv));
}

// The cell areas of a lat-long grid take each row at the latitude of its northern edge: a row at
// or beyond a pole has an area of 0 or less, whose square root is no number. The latitudes are
// computed as the cell areas compute them; those of the rows between lie between the first and
// the last.
void check_latlong_rows(const ModelState& s) {
  if (projection_of(s.COORDSYS) != Projection::latlong) return;
  const float first_north = s.ydelta * 1.0f + s.yorigin;
  const float last_north = s.ydelta * static_cast<float>(s.ycount) + s.yorigin;
  if (s.yorigin >= -90.0f && first_north > -90.0f && last_north < 90.0f) return;
  stop_run(
      "Program aborted: :yOrigin, :yDelta and :yCount in the map header put rows of the grid at "
      "or beyond a pole (latitude -90 or 90)");
}

// The grid arrays are sized by the counts, and the class grids by the class count: counts that
// ask for more values than the map file carries are refused before anything is allocated. The
// map holds one grid per class when there are two classes or more.
void check_counts_fit_map(const ModelState& s, Runtime& rt) {
  const std::optional<std::int64_t> bytes = regular_file_size(rt.units.file_name(unit::map));
  if (!bytes) return;  // not a regular file: its size says nothing
  const ValueLayout layout = s.ensim_map_flag ? ValueLayout::free_form : ValueLayout::fixed_columns;
  check_counts_fit_file(s.xcount, s.ycount, *bytes, layout, s.FN1.trimmed());
  const std::int32_t classes = truncated_int(s.antype);
  if (classes >= 2) {
    check_grid_count_fits_file(":classCount", classes, s.xcount, s.ycount, *bytes, layout,
                               s.FN1.trimmed());
  }
}

void settle_split(ModelState& s, Runtime& rt) {
  s.split = s.split / 100.0f;
  if (!(s.split >= 0.0f && s.split <= 1.0f)) {  // a value that is not a number too
    show(rt.console, {"value for split is outside acceptable range", ""});
    stop_run("Program aborted @ 483");
  }
}

void confirm_class_count(const ModelState& s, Runtime& rt) {
  show(rt.console, {"Number of classes now includes the impervious class"});
  rt.console.write_line(list_line("Number of classes stipulated = ", s.ntype + 1));
  show(rt.console, {"Is this correct?", ""});
  rt.console.pause(" Hit enter to continue");
}

// The header of an older-layout map in keyword form, the start of the converted map in fort.40.
void copy_header_to_fort40(const ModelState& s, Runtime& rt) {
  const bool latlong = projection_of(s.COORDSYS) == Projection::latlong;
  const std::string_view real_layout = latlong ? "F12.5" : "F12.3";
  auto line = [&](const CheckedText& text) { rt.units.write(unit::map_copy, text); };
  auto real_line = [&](std::string_view key, float v) {
    line(format_checked("('" + std::string(key) + "'," + std::string(real_layout) + ")", v));
  };
  const CheckedText hash = format_checked("('#',A80)");

  line(hash);
  line(format_checked("(':CoordSys           ',A10)", s.COORDSYS));
  if (projection_of(s.COORDSYS) == Projection::utm) {
    line(format_checked("(':datum1              ',A10)", s.datum1));
    line(format_checked("(':Zone               ',A10)", s.zone));
  }
  if (latlong) line(format_checked("(':datum1              ',A10)", s.datum1));
  line(hash);
  real_line(":xOrigin            ", s.xorigin);
  real_line(":yOrigin            ", s.yorigin);
  line(hash);
  line(format_checked("(':xCount             ',I12)", s.xcount));
  line(format_checked("(':yCount             ',I12)", s.ycount));
  // A LATLONG map of the older layout gives its cell size in minutes.
  real_line(":xDelta             ", latlong ? s.xdelta / 60.0f : s.xdelta);
  real_line(":yDelta             ", latlong ? s.ydelta / 60.0f : s.ydelta);
  line(hash);
  line(format_checked("(':ContourInterval    ',F12.3)", s.cintv));
  line(format_checked("(':ImperviousArea     ',F12.3)", s.aimpr));
  line(format_checked("(':ClassCount         ',I12)", truncated_int(s.antype) + 1));
  line(format_checked("(':ElevConversion     ',F12.3)", s.elvconv));
  line(format_checked("('#            ',2A30)", "          File converted from ", s.FN1.first(30)));
  line(format_checked("(':endHeader          ')"));
}

// A count that is not a number, or beyond the integer range, cannot give the number of classes.
void check_class_count(const ModelState& s) {
  if (s.antype > -2147483647.0f && s.antype < 2147483647.0f) return;
  stop_run("Program aborted: :classCount in the map header is not a usable class count");
}

}  // namespace

void read_map_header(ModelState& s, Runtime& rt) {
  open_map_file(s, rt);
  detect_map_layout(s, rt);
  refuse_inputs_that_are_outputs(s, {.map_copy = !s.ensim_map_flag});
  open_par_file(s, rt);
  open_report_files(s, rt);
  allocate_comment_store(s);
  read_top_comments(s, rt);
  const HeaderFound found = read_keyword_header(s, rt);
  check_projection(s, rt);
  echo_header(s, rt);
  check_grid_geometry(found.with_origins(map_geometry(s)), "the map header", s.FN1.trimmed());
  check_latlong_rows(s);
  check_class_count(s);
  check_counts_fit_map(s, rt);
  s.ntype = truncated_int(s.antype) - 1;
  settle_split(s, rt);
  confirm_class_count(s, rt);
  if (!s.ensim_map_flag) copy_header_to_fort40(s, rt);
}

}  // namespace zel
