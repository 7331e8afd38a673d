/*
 * Tests write_r2c, which writes a gridded r2c file in two stages: a header call (frame and class
 * both 0) that opens the unit and writes the header, then one data call per class or frame, the
 * last of which closes the unit. Each test fills the model state through set_record, makes its
 * calls on the fixture's runtime, and compares the written file, the closing lines on fort.51 and
 * fort.98, and the console with expected text. Units are buffered, so every read goes through
 * file_of, which flushes them first. Calls that cannot make a file must stop the run before any
 * grid line is written.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gridfile/gridfile.h"
#include "runtime/runtime.h"
#include "support/midnight_clock.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::expect_stop;
using test::lines;
using test::read_file;

using Fixture = test::StateFixture;

// Folder of the reference files, given at build time by the ZEL_TEST_DATA definition.
const std::string kData = ZEL_TEST_DATA;

// The record and the grid of elv_means.r2c for a DEM of four points to a cell (2 rows by 3
// columns, of which the third column has no point).
void set_record(ModelState& s) {
  // 601 slots, so slot 99 holds the file name and the slot 602 case in the stop test falls just
  // past the bound.
  s.FLN.allocate(601);
  s.FLN(99) = "elv_means.r2c";
  // Both comment lists hold 1000 entries, so an ncomments of 1001 reaches one index past them.
  s.HDRCOMMENT.allocate(1000);
  s.HDRCOMMENT_VALUE.allocate(1000);
  s.author = "talveron/zel";
  s.name = "mean grid elevations";
  s.source = "dem.r2s";
  s.attunits = "masl";
  s.COORDSYS_TEMP = "UTM";
  s.datum_temp = "WGS84";
  s.zone_temp = 17;
  s.xorigin_temp = 1000.0f;
  s.yorigin_temp = 2000.0f;
  s.xcount_temp = 3;
  s.ycount_temp = 2;
  s.xdelta_temp = 100.0f;
  s.ydelta_temp = 100.0f;
  s.sample_date = "unknown";
  s.sample_time = "unknown";
  s.OUTARRAY.allocate(2, 3);
  // The third column has no point and holds -999; 101.625 is exact in single precision, so the
  // reference file's digits do not hang on rounding.
  const float rows[2][3] = {{25, 6, -999}, {0, 101.625f, -999}};
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) s.OUTARRAY(i, j) = rows[i - 1][j - 1];
  }
}

// getline drops each newline, and a final newline adds no empty last element.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A file of the working folder, the units' buffers written out first.
std::string file_of(Fixture& f, const std::string& name) {
  // Without the flush, a read could see only part of what write_r2c wrote.
  f.rt.units.flush_all();
  return read_file(name);
}

// The header call and the data call of a single-grid file, as the elevation grids make them.
void write_single_grid(Fixture& f) {
  // Arguments after rt: unit, FLN slot, frame count, class count, frame number, class number,
  // number layout. A single grid has one class and no frames, and the data call for class 1 closes
  // the unit.
  write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12);
  write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 1, 12);
}

// The closing lines of the run log and of unit 98 for elv_means.r2c.
std::string closed_line(const std::string& lead, const std::string& filename, int n, int of) {
  // Each number is right-justified in 12 columns; for example, 1 becomes eleven spaces then "1".
  std::ostringstream numbers;
  numbers.width(12);
  numbers << n;
  numbers.width(12);
  numbers << of;
  // The twelve-column "          99" is unit 99 in the same layout as the counts.
  return " " + lead + "          99" + filename + fit("elv_means.r2c", 72) + "fr #" +
         numbers.str() + "\n";
}

// The lines after the header: from the line after ":endHeader" on.
std::vector<std::string> after_header(const std::string& file) {
  std::vector<std::string> all = split_lines(file);
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Returns the lines after the first line that starts with ":endHeader", so a file whose grid
    // is empty yields an empty vector.
    if (all[i].starts_with(":endHeader")) return {all.begin() + i + 1, all.end()};
  }
  ADD_FAILURE() << "no end of the header";
  return {};
}

TEST(WriteR2c, WritesTheHeaderAndTheGridOfASingleGridFile) {
  Fixture f;
  set_record(f.s);
  write_single_grid(f);
  EXPECT_FALSE(f.rt.units.is_open(99));
  EXPECT_EQ(file_of(f, "elv_means.r2c"), read_file(kData + "/r2c/elv_means.r2c"));
  EXPECT_EQ(file_of(f, "fort.51"), closed_line("Closed unit ", " Filename=  ", 1, 1));
  EXPECT_EQ(file_of(f, "fort.98"), closed_line("Info: Closed unit ", " Filename= ", 1, 1));
  EXPECT_EQ(f.con.shown(), "");
  // write_r2c leaves author unchanged, apart from padding.
  EXPECT_EQ(f.s.author.trimmed(), "talveron/zel");
}

// A lat-long projection gets the ellipsoid line, UTM also the zone, any other word neither; the
// whole words compare in their case.
TEST(WriteR2c, TheProjectionDecidesTheEllipsoidAndZoneLines) {
  // The ellipsoid value sits in ten columns after a 20-column keyword; the zone value 17 is
  // right-justified in 16 columns.
  const std::string ellipsoid = fit(":Ellipsoid", 20) + "WGS84     ";
  const std::string zone = fit(":Zone", 20) + std::string(14, ' ') + "17";
  struct Case {
    const char* coordsys;
    std::vector<std::string> after_projection;
  };
  // Only the exact spellings LATLONG and LatLong count as lat-long; latlong and the shorter LATLON
  // get no ellipsoid line. UTM83 gets no zone line, so UTM is matched as a whole word.
  const std::vector<Case> cases = {
      {"UTM", {ellipsoid, zone}},
      {"UTM83", {}},
      {"LATLONG", {ellipsoid}},
      {"LatLong", {ellipsoid}},
      {"CARTESIAN", {}},
      {"latlong", {}},
      {"LATLON", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordsys);
    Fixture f;
    set_record(f.s);
    f.s.COORDSYS_TEMP = c.coordsys;
    write_single_grid(f);
    const std::vector<std::string> header = split_lines(file_of(f, "elv_means.r2c"));
    // Index 15 is the sixteenth line of the file, the projection line.
    EXPECT_EQ(header[15], fit(":Projection", 20) + fit(c.coordsys, 10));
    std::vector<std::string> expected = c.after_projection;
    expected.push_back(fit("#", 40));
    // The slice runs from the line after the projection for as many lines as expected holds, so
    // the closing "#" must follow at once and no extra line can come in between.
    EXPECT_EQ(
        std::vector<std::string>(header.begin() + 16, header.begin() + 17 + expected.size() - 1),
        expected);
  }
}

// One table of values in every number layout; values too wide for their field are asterisks.
TEST(WriteR2c, EachIndexformatWritesItsNumberLayout) {
  // 123456.7 is too wide for most fixed layouts and prints as asterisks; layout 10 rounds it to
  // 123457. Layouts -1 and 13 fall back to the exponent layout of 7.
  const std::vector<std::pair<int, std::string>> cases = {
      {0, "    3.   -3. *****"},
      {1, "   3.1  -2.7 *****"},
      {2, "  3.14 -2.72 *****"},
      {3, "  3.142 -2.718 ******"},
      {4, "  3.1416 -2.7183 *******"},
      {5, "  3.14159 -2.71828 ********"},
      {6, "  3.141590 -2.718280 *********"},
      {7, " 0.314159E+01 -.271828E+01 0.123457E+06"},
      {8, "  0.314E+01 -0.272E+01  0.123E+06"},
      {9, "   3.14  -2.72 ******"},
      {10, "         3.        -3.    123457."},
      {11, "    3.142   -2.718 ********"},
      {12, "     3.14    -2.72 ********"},
      {-1, " 0.314159E+01 -.271828E+01 0.123457E+06"},
      {13, " 0.314159E+01 -.271828E+01 0.123457E+06"},
  };
  for (const auto& [indexformat, row] : cases) {
    SCOPED_TRACE(indexformat);
    Fixture f;
    set_record(f.s);
    // One row, so the body is the single line of the three values set below.
    f.s.ycount_temp = 1;
    f.s.OUTARRAY(1, 1) = 3.14159f;
    f.s.OUTARRAY(1, 2) = -2.71828f;
    f.s.OUTARRAY(1, 3) = 123456.7f;
    write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, indexformat);
    write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 1, indexformat);
    EXPECT_EQ(after_header(file_of(f, "elv_means.r2c")), std::vector<std::string>{row});
  }
}

TEST(WriteR2c, WritesEachFrameBetweenItsFrameLinesAndClosesAfterTheLast) {
  Fixture f;
  set_record(f.s);
  f.s.ycount_temp = 1;
  // Header call for three frames and no classes; the unit must stay open through the frames that
  // follow.
  write_r2c(f.s, f.rt, 99, 99, 3, 0, 0, 0, 12);
  for (int frame = 1; frame <= 3; ++frame) {
    EXPECT_TRUE(f.rt.units.is_open(99));
    // The frame's date and hour form its time stamp; an hour of 6 × frame gives hours 06, 12 and
    // 18.
    f.s.frame_year = 2024;
    f.s.frame_month = frame;
    f.s.frame_day = 15;
    f.s.frame_hour = 6 * frame;
    f.s.OUTARRAY(1, 1) = static_cast<float>(frame);
    write_r2c(f.s, f.rt, 99, 99, 3, 0, frame, 0, 12);
  }
  EXPECT_FALSE(f.rt.units.is_open(99));

  const std::string file = file_of(f, "elv_means.r2c");
  // A file of several frames has neither the sample time line nor attribute lines in its header.
  EXPECT_EQ(file.find(":SampleTime"), std::string::npos);
  EXPECT_EQ(file.find(":AttributeName"), std::string::npos);
  // Each frame repeats its number twice before the quoted stamp. Its row shows the frame number,
  // the 6 left from set_record, and the -999 column, all to two decimals.
  auto frame = [](const std::string& n, const std::string& stamp, const std::string& first) {
    return std::vector<std::string>{":Frame" + std::string(9, ' ') + n + std::string(9, ' ') + n +
                                        "   \"" + stamp + ":00:00.000\"",
                                    "     " + first + "     6.00  -999.00", ":EndFrame"};
  };
  std::vector<std::string> expected;
  for (const auto& part : {frame("1", "2024/01/15 06", "1.00"), frame("2", "2024/02/15 12", "2.00"),
                           frame("3", "2024/03/15 18", "3.00")}) {
    expected.insert(expected.end(), part.begin(), part.end());
  }
  EXPECT_EQ(after_header(file), expected);
  // The close is logged as 3 of 3 frames.
  EXPECT_EQ(file_of(f, "fort.51"), closed_line("Closed unit ", " Filename=  ", 3, 3));
}

// A file of classes gets one attribute line per class and closes after the last class; a file of
// a single frame is written like a single grid.
TEST(WriteR2c, WritesClassesAndASingleFrameWithoutFrameLines) {
  {
    Fixture f;
    set_record(f.s);
    // Two classes: the header call, then class 1, which leaves the unit open.
    write_r2c(f.s, f.rt, 99, 99, 0, 2, 0, 0, 12);
    write_r2c(f.s, f.rt, 99, 99, 0, 2, 0, 1, 12);
    EXPECT_TRUE(f.rt.units.is_open(99));
    write_r2c(f.s, f.rt, 99, 99, 0, 2, 0, 2, 12);
    EXPECT_FALSE(f.rt.units.is_open(99));
    const std::string file = file_of(f, "elv_means.r2c");
    EXPECT_TRUE(test::contains(file,
                               ":AttributeName    1 Class    1\n"
                               ":AttributeName    2 Class    2\n#"));
    // Two rows per class for two classes gives four lines after the header.
    EXPECT_EQ(after_header(file).size(), 4u);
    EXPECT_EQ(file_of(f, "fort.51"), closed_line("Closed unit ", " Filename=  ", 2, 2));
  }
  {
    Fixture f;
    set_record(f.s);
    // A frame count of 1 goes through the single-grid path: the sample time stays, no frame lines
    // are written, and the body equals the reference file's.
    write_r2c(f.s, f.rt, 99, 99, 1, 0, 0, 0, 12);
    write_r2c(f.s, f.rt, 99, 99, 1, 0, 1, 0, 12);
    EXPECT_FALSE(f.rt.units.is_open(99));
    const std::string file = file_of(f, "elv_means.r2c");
    EXPECT_TRUE(test::contains(file, ":SampleTime"));
    EXPECT_EQ(file.find(":AttributeName"), std::string::npos);
    EXPECT_EQ(after_header(file), after_header(read_file(kData + "/r2c/elv_means.r2c")));
    EXPECT_EQ(file_of(f, "fort.51"), closed_line("Closed unit ", " Filename=  ", 1, 1));
  }
}

// The attribute pair lines once for attcount 1 (which the header call resets), the unit
// conversion for any value but 0, the heat deficit of a snow-water-equivalent grid, the comment
// lines, and at a debug level above 0 the notes on unit 98 and the comments on the console.
TEST(WriteR2c, WritesTheOptionalHeaderLines) {
  Fixture f;
  set_record(f.s);
  f.s.iopt = 1;
  f.s.attcount = 1;
  f.s.attname = "swe";
  f.s.unitconv = 2.5f;
  f.s.name = "Snow Water Equivalent";
  f.s.initheatdeficit = 3.0f;
  f.s.ncomments = 2;
  f.s.HDRCOMMENT(1) = "first note";
  f.s.HDRCOMMENT_VALUE(1) = 1.5f;
  f.s.HDRCOMMENT(2) = "second note";
  f.s.HDRCOMMENT_VALUE(2) = -2.0f;
  write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12);
  // The header call resets attcount to 0, so the attribute pair is written once.
  EXPECT_EQ(f.s.attcount, 0);

  const std::string comments = lines(
      {fit("first note", 40) + "       1.5000000", fit("second note", 40) + "      -2.0000000"});
  std::vector<std::string> header = split_lines(file_of(f, "elv_means.r2c"));
  const std::vector<std::string> expected_middle = {
      ":AttributeName    1 Class    1",
      fit(":AttributeName", 20) + "    1     " + fit("swe", 40),
      fit(":AttributeUnits", 20) + "    1     " + fit("masl", 40),
      fit("#", 40),
  };
  EXPECT_EQ(std::vector<std::string>(header.begin() + 24, header.begin() + 28), expected_middle);
  const std::string tail = lines({fit("#", 40), fit(":UnitConversion", 20) + "        2.500000",
                                  fit(":InitHeatDeficit", 20) + "        3.000000", fit("#", 40)}) +
                           comments + lines({fit("#", 40), fit(":endHeader", 40)});
  EXPECT_TRUE(file_of(f, "elv_means.r2c").ends_with(tail));
  // The console gets an empty line, then the comment lines in the same layout as the file.
  EXPECT_EQ(f.con.shown(), "\n" + comments);
  EXPECT_EQ(file_of(f, "fort.98"), lines({" Info: In write_r2c opened unit=          99",
                                          " Info: filename=" + fit("elv_means.r2c", 50)}));

  // Called again: no pair lines, since attcount is back at 0.
  write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12);
  // The file is rewritten, not appended to, so none of the first header's pair lines remain.
  EXPECT_EQ(file_of(f, "elv_means.r2c").find(":AttributeUnits"), std::string::npos);
}

// A lower-case name is not taken as the snow-water-equivalent grid, so it gets no heat deficit
// line, while a negative conversion is still written.
TEST(WriteR2c, TestsTheNameInItsCaseAndAnyUnitConversionButZero) {
  Fixture f;
  set_record(f.s);
  f.s.name = "snow water equivalent";
  f.s.unitconv = -0.5f;
  write_single_grid(f);
  const std::string file = file_of(f, "elv_means.r2c");
  EXPECT_EQ(file.find(":InitHeatDeficit"), std::string::npos);
  EXPECT_TRUE(test::contains(file, "\n" + fit(":UnitConversion", 20) + "       -0.500000\n"));
}

// No row for a count of 0; an empty line per row of no columns; a row of more than 9999 values
// goes on on a further line.
TEST(WriteR2c, WritesRowsOfAnyWidth) {
  struct Case {
    int xcount, ycount;
    std::vector<std::string> rows;
  };
  // A line holds 9999 values, so 10001 columns fill one full line and leave two values for the
  // next.
  const std::string wide = test::repeated("     0.00", 9999);
  const std::vector<Case> cases = {
      {3, 0, {}},
      {0, 2, {"", ""}},
      {10001, 1, {wide, "     0.00     0.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xcount);
    Fixture f;
    set_record(f.s);
    f.s.xcount_temp = c.xcount;
    f.s.ycount_temp = c.ycount;
    // A 1 × 10001 array covers every cell read in each case. The case with two rows reads no cell
    // because it has no columns, and each value printed is 0.00.
    f.s.OUTARRAY.allocate(1, 10001);
    write_single_grid(f);
    EXPECT_EQ(after_header(file_of(f, "elv_means.r2c")), c.rows);
  }
}

// Calls that cannot make a file stop the run before anything of the grid is written; the
// programming errors are told on unit 98 and on the console.
TEST(WriteR2c, StopsOnCallsItCannotMakeAFileOf) {
  const std::string both_above_1 =
      lines({" Error: Programming error", " Error: no_frames > 1  and  no_classes > 1",
             " Error: This is not allowed", " Error: Program aborted due to programming error"});
  struct Case {
    const char* what;
    std::function<void(Fixture&)> calls;
    Ending kind;
    std::string stop;
    std::string fort98;  // "" when not checked
  };
  const std::vector<Case> cases = {
      {"frames and classes", [](Fixture& f) { write_r2c(f.s, f.rt, 99, 99, 2, 2, 0, 0, 12); },
       Ending::failure, "Program aborted due to programming error", both_above_1},
      {"data call before the header call",
       [](Fixture& f) { write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 1, 12); }, Ending::failure,
       "Program aborted due to programming error",
       lines({" Error: Programming error", " Error: frame or class written before the header call",
              " Error: This is not allowed", " Error: Program aborted due to programming error"})},
      {"slot outside the file-name table",
       [](Fixture& f) { write_r2c(f.s, f.rt, 99, 602, 0, 1, 0, 0, 12); }, Ending::io_error,
       "array FLN index (602) outside (1:601)", ""},
      {"more comment lines than the lists hold",
       [](Fixture& f) {
         f.s.ncomments = 1001;
         write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12);
       },
       Ending::io_error, "array HDRCOMMENT index (1001) outside (1:1000)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    set_record(f.s);
    expect_stop([&] { c.calls(f); }, c.kind, c.stop);
    // Neither the named file nor a default fort.99 exists, so the unit was never opened.
    EXPECT_FALSE(std::filesystem::exists("elv_means.r2c"));
    EXPECT_FALSE(std::filesystem::exists("fort.99"));
    if (!c.fort98.empty()) {
      EXPECT_EQ(file_of(f, "fort.98"), c.fort98);
    }
  }
}

TEST(WriteR2c, AGridLargerThanOutarrayStopsBeforeItsFirstRow) {
  Fixture f;
  set_record(f.s);
  // One row against a ycount of 2. The header is still written, but the data call stops on index
  // (2,3) before writing its first row, as the empty body checks.
  f.s.OUTARRAY.allocate(1, 3);
  write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12);
  expect_stop([&] { write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 1, 12); }, Ending::io_error,
              "array OUTARRAY index (2,3) outside (1:1,1:3)");
  EXPECT_TRUE(after_header(file_of(f, "elv_means.r2c")).empty());
}

TEST(WriteR2c, AFileThatCannotBeOpenedIsReportedOnUnit98AndTheConsole) {
  Fixture f;
  set_record(f.s);
  // A directory already holding the file's name makes the open fail; the run reports ios 21.
  std::filesystem::create_directory("elv_means.r2c");
  expect_stop([&] { write_r2c(f.s, f.rt, 99, 99, 0, 1, 0, 0, 12); }, Ending::failure,
              "in write_r2c @ L83\n"
              "I/O error: cannot open (Is a directory) unit 99, file elv_means.r2c");
  const std::vector<std::string> report = {"Unable to open file " + fit("elv_means.r2c", 40),
                                           "On unit           99",
                                           "ios =           21",
                                           "Possible cause(s):",
                                           "file in use by another application",
                                           "or target directory does not exist",
                                           "or New event files req`d for the new",
                                           "wind and temp. difference files"};
  // The console report begins with an empty line, and each line gets one leading space instead of
  // the " Error: " prefix used on unit 98.
  std::vector<std::string> on_98, on_console = {""};
  for (const std::string& line : report) {
    on_98.push_back(" Error: " + line);
    on_console.push_back(" " + line);
  }
  on_98.push_back(" Error: Program aborted in write_r2c @ L83");
  EXPECT_EQ(file_of(f, "fort.98"), lines(on_98));
  EXPECT_EQ(f.con.shown(), lines(on_console));
}

// The creation date and time come from one reading of the clock, also in its last millisecond of
// a day.
TEST(WriteR2c, TheCreationDateIsOneReadingOfTheClock) {
  // The clock stands in the last millisecond of a day, so a second reading would already fall on
  // the next day; the date and the minute must both come from one reading.
  test::MidnightClock clock;
  Fixture f("", clock);
  set_record(f.s);
  write_single_grid(f);
  EXPECT_EQ(split_lines(file_of(f, "elv_means.r2c")).at(9),
            ":CreationDate       2026-12-31  23:59");
}

}  // namespace
}  // namespace zel
