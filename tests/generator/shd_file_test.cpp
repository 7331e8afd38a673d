#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "generator/basin_state.h"
#include "generator/phases.h"
#include "generator/run_files.h"
#include "runtime/freeform.h"
#include "support/midnight_clock.h"
#include "support/not_finite_words.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::lines_of;
using test::read_file;

const std::string kEndHeader = ":EndHeader                              ";

struct Frame {
  std::string header;
  std::vector<std::string> rows;
};

// The frames of a file written with frame header lines: every line after the header that starts
// with '#' starts a frame.
std::vector<Frame> frames_of(const std::string& text) {
  std::vector<std::string> all = lines_of(text);
  auto at = std::find(all.begin(), all.end(), kEndHeader);
  EXPECT_NE(at, all.end());
  std::vector<Frame> frames;
  for (auto it = at == all.end() ? at : at + 1; it != all.end(); ++it) {
    if (it->starts_with("#")) {
      frames.push_back({*it, {}});
    } else if (!frames.empty()) {
      frames.back().rows.push_back(*it);
    }
  }
  return frames;
}

// The header lines of a file, up to ":EndHeader".
std::vector<std::string> header_of(const std::string& text) {
  std::vector<std::string> all = lines_of(text);
  auto end = std::find(all.begin(), all.end(), kEndHeader);
  return std::vector<std::string>(all.begin(), end == all.end() ? end : end + 1);
}

// The seven-grid basin through the tables (which lay the internal slopes and hand the lake cell's
// wetland to water) and the watershed file.
struct FileRun : test::StateFixture {
  explicit FileRun(const std::string& typed = "") : test::StateFixture(typed) {
    s = test::seven_grid_basin();
    check_fields_of_run_files(rt.units);
  }
  void run() {
    test::write_tables(s, rt);
    write_shd_header(s, rt);
    write_shd_frames(s, rt);
  }
  std::string file() {
    rt.units.flush_all();
    return read_file("new_shd.r2c");
  }
};

const std::string kExpectedFile =
    read_file(std::string(ZEL_TEST_DATA) + "/shd/seven_grids_new_shd.r2c");

std::string frame_lines(int count) {
  std::string text;
  for (int frame = 1; frame <= count; ++frame)
    text += list_line(" frame= ", frame, " written") + "\n";
  return text;
}

// Every line of the header and every frame of the small basin: ranks, links, E12.7 drainage
// areas, F10.7 slopes, the internal slopes on the cells of the basin grids, fetch in metres, and
// one frame per class with the lake cell's wetland moved to water.
TEST(ShdFile, TheWatershedFileOfASmallBasinByteForByte) {
  FileRun r;
  r.s.FETCH_2D(4, 3, 1) = 1.5f;  // a cell of the removed northern row
  r.run();
  EXPECT_EQ(r.file(), kExpectedFile);
  EXPECT_EQ(r.s.FETCH_2D(4, 3, 1), 1.5f);     // outside the window: still in cells
  EXPECT_EQ(r.s.FETCH_2D(2, 3, 8), 5000.0f);  // inside: metres
  const std::string shown = r.con.shown();
  EXPECT_TRUE(contains(shown, lines({" 2nd time", " No. of rows removed north side =       1",
                                     " No. of rows removed south side =       0",
                                     " No. of columns removed west side =       1",
                                     " No. of columns removed east side =       0", ""}) +
                                  frame_lines(24) + lines({" new_shd.r2c written", ""})))
      << shown;
  EXPECT_FALSE(contains(shown, "-ve slopes"));
}

// The argument n leaves out every frame header line, and nothing else.
TEST(ShdFile, WithoutFrameHeadersTheFramesAreTheirRowsAlone) {
  FileRun r;
  r.s.frame_header_flag = 'n';
  r.run();
  std::string expected;
  bool in_header = true;
  for (const std::string& line : lines_of(kExpectedFile)) {
    if (!in_header && line.starts_with("#")) continue;
    expected += line + "\n";
    if (line == kEndHeader) in_header = false;
  }
  EXPECT_EQ(r.file(), expected);
}

TEST(ShdFile, TheHeaderDescribesTheKeptWindowAndTheRun) {
  struct Case {
    const char* name;
    std::function<void(ModelState&)> change;
    std::vector<std::string> wanted;  // header lines, in order
    std::vector<std::string> unwanted = {};
  };
  const std::vector<Case> cases = {
      {"a cartesian grid has no zone and no extent of its central cell",
       [](ModelState& s) {
         s.COORDSYS = "CARTESIAN";
         s.center_deltax_km = s.center_deltay_km = 3.0f;
       },
       {"#center deltaX  km          0.00000", "#center deltaY  km          0.00000",
        ":Projection         CARTESIAN ", ":Ellipsoid          NAD83     "},
       {":Zone               17        "}},
      {"a lat-long grid has no zone; its deltas are given",
       [](ModelState& s) {
         s.COORDSYS = "LATLONG";
         s.center_deltax_km = 1.2345678f;
         s.center_deltay_km = 1.8553f;
       },
       {"#center deltaX  km          1.23457", "#center deltaY  km          1.85530",
        ":Projection         LATLONG   ", ":Ellipsoid          NAD83     "},
       {":Zone               17        "}},
      {"margins shift the origin in single precision",
       [](ModelState& s) {
         s.xorigin = 1000.0f;
         s.yorigin = 2000.0f;
         s.xdelta = s.ydelta = 500.0f;
         s.wcols = 3;
         s.srows = 2;
         s.nrows = 0;
       },
       {":xOrigin                 2500.00000", ":yOrigin                 3000.00000",
        ":xCount                        2", ":yCount                        2"}},
      {"no margins",
       [](ModelState& s) { s.nrows = s.wcols = 0; },
       {":xOrigin               500000.00000", ":yOrigin              4800000.00000",
        ":xCount                        5", ":yCount                        4"}},
      {"a sub-watershed of 4 grids",
       [](ModelState& s) { s.na_new = 4; },
       {":TotalNumOfGrids               4", ":numGridsInBasin               3",
        ":DebugGridNo                   2"}},
      {"a long map name is cut to 40 characters",
       [](ModelState& s) {
         s.FN1 = "maps/of/the/upper/basin/drawn/in/2024/dora_upper.map";
         s.nca_effective = 0.25f;
       },
       {":SourceFileName     maps/of/the/upper/basin/drawn/in/2024/do",
        "#effective nca %           25.00000"}},
      {"a value too wide for its field",
       [](ModelState& s) { s.al = 1.0e9f; },
       {":NominalGridSize_AL ************"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileRun r;
    c.change(r.s);
    r.run();
    const std::vector<std::string> header = header_of(r.file());
    auto at = header.begin();
    for (const std::string& line : c.wanted) {
      at = std::find(at, header.end(), line);
      EXPECT_NE(at, header.end()) << line;
    }
    for (const std::string& line : c.unwanted)
      EXPECT_EQ(std::find(header.begin(), header.end(), line), header.end()) << line;
  }
}

// Each split class is followed by its non-contributing twin, in the header and in the frames.
TEST(ShdFile, SplitClassesHaveTwinsNamedNca) {
  struct Case {
    int ntype, nca_classcount;
    std::vector<std::string> class_lines;
  };
  const std::vector<Case> cases = {
      {3,
       2,
       {":AttributeName 21 forest              ", ":AttributeName 22 nca_forest              ",
        ":AttributeName 23 wetland             ", ":AttributeName 24 nca_wetland             ",
        ":AttributeName 25 water               ", ":AttributeName 26 impervious          "}},
      {2,
       3,
       {":AttributeName 21 forest              ", ":AttributeName 22 nca_forest              ",
        ":AttributeName 23 wetland             ", ":AttributeName 24 nca_wetland             ",
        ":AttributeName 25 water               ", ":AttributeName 26 nca_water               "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nca_classcount);
    FileRun r;
    ModelState& s = r.s;
    s.ntype = c.ntype;
    s.nca_classcount = c.nca_classcount;
    s.NCA.allocate(s.ycount, s.xcount);
    r.run();
    const std::vector<std::string> header = header_of(r.file());
    EXPECT_NE(std::find(header.begin(), header.end(), ":ClassCount                    6"),
              header.end());
    auto first = std::find(header.begin(), header.end(), c.class_lines[0]);
    ASSERT_NE(first, header.end());
    EXPECT_EQ(std::vector<std::string>(first, first + 6), c.class_lines);
    EXPECT_EQ(*(first + 6), "#                                       ");
    std::vector<std::string> frame_headers;
    for (const Frame& f : frames_of(r.file())) frame_headers.push_back(f.header);
    EXPECT_EQ(frame_headers.size(), 26u);
  }
}

// Class 2 of a cell with a non-contributing share of 0.3 and a fraction of 0.5 gives 0.350 and its
// twin 0.150; with the switch set the drainage areas and in-basin areas are the reduced ones.
TEST(ShdFile, NonContributingAreasSplitTheFirstClassesAndReduceTheAreas) {
  FileRun r;
  ModelState& s = r.s;
  s.nca_classcount = 2;
  s.nca_flag = true;
  s.NCA.allocate(s.ycount, s.xcount);
  s.NCA(2, 2) = 0.3f;
  s.ACLASS_3D(2, 2, 2) = 0.5f;
  s.DA_NCA_2D(2, 2) = 1.5f;
  s.FRAC_NCA_2D(2, 2) = 1.4e6f;
  r.run();
  const std::vector<Frame> frames = frames_of(r.file());
  ASSERT_EQ(frames.size(), 26u);
  EXPECT_EQ(frames[2].rows[1], " .1500000E+01 .0000000E+00 .0000000E+00 .0000000E+00 ");
  EXPECT_EQ(frames[11].rows[1], " .1400000E+07 .0000000E+00 .0000000E+00 .0000000E+00 ");
  EXPECT_EQ(frames[20].header, "#    21 forest              ");
  EXPECT_EQ(frames[20].rows[1], "    0.420    0.100    0.500    0.000 ");  // 0.6 x (1 - 0.3)
  EXPECT_EQ(frames[21].header, "# nca_forest              ");
  EXPECT_EQ(frames[21].rows[1], "    0.180    0.000    0.000    0.000 ");
  EXPECT_EQ(frames[22].header, "#    23 wetland             ");
  EXPECT_EQ(frames[22].rows[1], "    0.350    0.000    0.250    0.000 ");
  EXPECT_EQ(frames[23].header, "# nca_wetland             ");
  EXPECT_EQ(frames[23].rows[1], "    0.150    0.000    0.000    0.000 ");
  EXPECT_EQ(frames[24].header, "#    25 water               ");
  EXPECT_EQ(frames[25].header, "#    26 impervious          ");

  const std::string shown = r.con.shown();
  std::string class_one = list_line(std::int16_t{1}, std::int16_t{0}, 4, 5) + "\n";
  for (int row = 1; row <= 3; ++row) class_one += list_line(row, 1, 2, 5) + "\n";
  class_one += frame_lines(21).substr(frame_lines(20).size());
  EXPECT_TRUE(contains(shown, frame_lines(20) + class_one + "# nca_forest              \n"))
      << shown;
  EXPECT_TRUE(contains(shown, "# nca_wetland             \n" +
                                  list_line(" frame= ", 24, " written") + "\n" +
                                  " end of writing split classes\n"));
}

TEST(ShdFile, TwinHeadersReachTheConsoleAlsoWithoutFrameHeaders) {
  FileRun r;
  r.s.frame_header_flag = 'n';
  r.s.nca_classcount = 1;
  r.s.NCA.allocate(r.s.ycount, r.s.xcount);
  r.run();
  const std::string file = r.file();
  EXPECT_FALSE(contains(file.substr(file.find(kEndHeader)), "nca_forest"));
  EXPECT_TRUE(contains(r.con.shown(), "\n# nca_forest              \n"));
}

// Split classes need the non-contributing shares: without them the run stops at the first row of
// class 1, the frames written so far staying in the file.
TEST(ShdFile, SplitClassesWithoutNonContributingAreasStop) {
  FileRun r;
  r.s.nca_classcount = 1;
  test::expect_stop([&] { r.run(); }, Ending::failure, "nca not allocated");
  const std::vector<Frame> frames = frames_of(r.file());
  ASSERT_EQ(frames.size(), 21u);
  EXPECT_EQ(frames[20].header, "#    21 forest              ");
  EXPECT_TRUE(frames[20].rows.empty());
}

// A split class count that cannot be used stops the run after the fixed attributes, which stay in
// the file.
TEST(ShdFile, ASplitClassCountThatCannotBeUsedStopsInTheHeader) {
  struct Case {
    int ntype, nca_classcount;
    std::string shown, stop;
  };
  const std::vector<Case> cases = {
      {3, 4, " Too many class splits - ony first 3 allowed\n", "Program aborted in ZEL @ 2504"},
      {3, -1, " Too many class splits - ony first 3 allowed\n", "Program aborted in ZEL @ 2504"},
      {1, 3,
       list_line("Classes to split =", 3) + "\n" + list_line("Land cover classes =", 2) + "\n",
       "Program aborted in ZEL: more classes to split than land cover classes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nca_classcount);
    FileRun r;
    r.s.ntype = c.ntype;
    r.s.nca_classcount = c.nca_classcount;
    test::expect_stop([&] { r.run(); }, Ending::failure, c.stop);
    EXPECT_TRUE(contains(r.con.shown(), c.shown)) << r.con.shown();
    const std::vector<std::string> written = lines_of(r.file());
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.back(), ":AttributeName 20 FetchN      ");
  }
}

TEST(ShdFile, AFileThatCannotBeOpenedStopsTheRun) {
  FileRun r;
  std::filesystem::create_directory("new_shd.r2c");
  test::write_tables(r.s, r.rt);
  test::expect_stop([&] { write_shd_header(r.s, r.rt); }, Ending::failure,
                    " Program ZEL aborted @ 1966\n"
                    "I/O error: cannot open (Is a directory) unit 41, file new_shd.r2c");
  EXPECT_TRUE(contains(r.con.shown(), lines({"  Problems opening the new_shd.r2c file ",
                                             "  Possible cause: file open or read only", ""})));
}

// Slopes of 0 or below in basin cells of the window start the question; a cell outside the basin
// does not. Only a lower-case y replaces them by the minimum slope. (A slope that is not a number
// never gets this far: the tables before the file refuse it.)
TEST(ShdFile, SlopesOfZeroOrBelowInTheBasinAskToTakeTheMinimumSlope) {
  const std::string question = lines(
      {"", " -ve slopes found", " You must fix the drainage directions &/or elevations",
       " to fix the problem. However, you can allow zel.exe to", " set these as the min. slope",
       " Would you like to proceed this way", " and accept responsibility  y/n"});
  const std::string settled = lines(
      {"", " -ve slopes eliminated", list_line("min slope = ", 0.0001f), "Hit enter to continue"});
  struct Case {
    const char* typed;
    std::string second_row;  // of the slope frame: d, e, f and the empty column
    bool settled;
  };
  const std::vector<Case> cases = {
      {"y\n\n", "  0.0001000  0.0001000  0.0399995  0.0000000 ", true},
      {"yes\n\n", "  0.0001000  0.0001000  0.0399995  0.0000000 ", true},
      {"Y\n", " -0.0075000  0.0000000  0.0399995  0.0000000 ", false},
      {"n\n", " -0.0075000  0.0000000  0.0399995  0.0000000 ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    FileRun r(c.typed);
    ModelState& s = r.s;
    s.SLOPE_2D(2, 2) = -0.0075f;
    s.SLOPE_2D(2, 3) = 0.0f;
    s.SLOPE_2D(1, 4) = -0.5f;  // the outlet, outside the basin
    r.run();
    const std::vector<Frame> frames = frames_of(r.file());
    ASSERT_GE(frames.size(), 5u);
    EXPECT_EQ(frames[4].rows[0], "  0.0000000  0.0000000 -0.5000000  0.0000000 ");
    EXPECT_EQ(frames[4].rows[1], c.second_row);
    EXPECT_EQ(frames[4].rows[2], "  0.0050000  0.0100000  0.0100000  0.0000000 ");
    const std::string shown = r.con.shown();
    EXPECT_TRUE(contains(shown, frame_lines(4) + question + (c.settled ? settled : "") +
                                    list_line(" frame= ", 5, " written")))
        << shown;
  }

  FileRun outside_the_basin;
  outside_the_basin.s.SLOPE_2D(1, 4) = -0.5f;
  outside_the_basin.run();
  EXPECT_FALSE(contains(outside_the_basin.con.shown(), "-ve slopes"));
}

// A value that is not finite, whatever path it came by, never reaches the tables or the watershed
// file: the run stops naming the file, the line and the column of its field, and the file ends
// with the line before.
TEST(ShdFile, AValueThatIsNotFiniteStopsTheRunNamingTheFileAndItsPlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(ModelState&)> spoil;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {"a channel slope", [&](ModelState& s) { s.SLOPE_2D(3, 3) = nan; },
       "(NaN) would be written to new_format.shd at line 34, column 41"},
      {"a class fraction", [&](ModelState& s) { s.ACLASS_3D(2, 4, 2) = -inf; },
       "(-Infinity) would be written to new_format.shd at line 38, column 111"},
      {"the cell width", [&](ModelState& s) { s.xdelta = nan; },
       "(NaN) would be written to new_format.shd at line 11, column 21"},
      {"a fetch", [&](ModelState& s) { s.FETCH_2D(2, 3, 4) = inf; },
       "(Infinity) would be written to new_shd.r2c at line 127, column 11"},
      {"the drainage areas of the watershed file",
       [&](ModelState& s) {
         s.nca_flag = true;
         s.DA_NCA_2D.fill(nan);
       },
       "(NaN) would be written to new_shd.r2c at line 74, column 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileRun r;
    c.spoil(r.s);
    test::expect_stop([&] { r.run(); }, Ending::failure,
                      "Program aborted: a value that is not a finite number " + c.stop);
    // The other table may hold the value too: the close cuts it off there as well, without a
    // second stop.
    r.rt.units.close_all();
    EXPECT_EQ(test::file_with_not_finite(), "");
  }
}

// Values too wide for their fields fill them with asterisks and the run goes on; each file names
// its fields of asterisks once it is closed: a rank beyond the five columns of the tables, a
// slope of 250 beyond F10.7.
TEST(ShdFile, FieldsOfAsterisksAreNamedForEachFile) {
  FileRun r;
  r.s.NEWRANK(2) = 123456;
  r.s.SLOPE_2D(3, 3) = 250.0f;
  r.run();
  r.rt.units.close_all();
  EXPECT_EQ(
      r.rt.units.star_notices(),
      "Warning: new_format.shd holds 2 fields of asterisks, values too wide for their fields; "
      "the first at line 34, column 1, for the value 123456\n"
      "Warning: old_format.shd holds 2 fields of asterisks, values too wide for their fields; "
      "the first at line 6, column 1, for the value 123456\n"
      "Warning: new_shd.r2c holds 1 field of asterisks, a value too wide for its field, at "
      "line 84, column 13, for the value 250");
}

// Ranks and links take 5 columns up to 9999 kept grids, 6 beyond.
TEST(ShdFile, BeyondNineThousandNineHundredNinetyNineGridsRanksTakeSixColumns) {
  for (int kept : {9999, 10000}) {
    SCOPED_TRACE(kept);
    FileRun r;
    r.s.na_new = kept;
    r.run();
    const std::vector<Frame> frames = frames_of(r.file());
    ASSERT_GE(frames.size(), 8u);
    const std::size_t width = kept > 9999 ? 6 : 5;
    const auto cols = [&](std::vector<int> values) {
      std::string t;
      for (int v : values)
        t += std::string(width - std::to_string(v).size(), ' ') + std::to_string(v);
      return t;
    };
    EXPECT_EQ(frames[0].rows[2], cols({1, 2, 4, 0}));
    EXPECT_EQ(frames[1].rows[1], cols({5, 6, 7, 0}));
    EXPECT_EQ(frames[7].rows[1], "    1    2    2    0");  // river classes keep 5 columns
  }
}

// A window of 1000 columns writes each row in two records: 999 values, then 1.
TEST(ShdFile, ARowOfMoreThan999ValuesGoesOnInAFurtherRecord) {
  test::StateFixture r;
  ModelState& s = r.s;
  s.ntype = 0;
  s.xcount = 1000;
  s.ycount = 1;
  s.xdelta = s.ydelta = s.al = 100.0f;
  s.frame_header_flag = 'y';
  test::allocate_basin_arrays(s);
  s.DA_2D.fill(1.5f);
  s.IAK.fill(3);
  write_shd_header(s, r.rt);
  write_shd_frames(s, r.rt);
  r.rt.units.flush_all();
  const std::vector<Frame> frames = frames_of(read_file("new_shd.r2c"));
  ASSERT_EQ(frames.size(), 21u);
  ASSERT_EQ(frames[2].rows.size(), 2u);
  EXPECT_EQ(frames[2].rows[0], test::repeated(" .1500000E+01", 999));
  EXPECT_EQ(frames[2].rows[1], " .1500000E+01 ");
  EXPECT_EQ(frames[7].rows, (std::vector<std::string>{test::repeated("    3", 999), "    3"}));
}

// A window without rows: each frame is its header line alone.
TEST(ShdFile, AWindowWithoutRowsWritesOnlyTheFrameHeaders) {
  FileRun r;
  r.s.srows = 3;  // with the northern row removed, nothing is left
  r.run();
  const std::vector<Frame> frames = frames_of(r.file());
  ASSERT_EQ(frames.size(), 24u);
  for (const Frame& f : frames) EXPECT_TRUE(f.rows.empty()) << f.header;
  EXPECT_TRUE(contains(r.file(), ":yCount                        0\n"));
}

// The internal slope lies on the cell of every basin grid of the ranking, also of a grid that the
// sub-watershed did not keep; outlets and unranked cells carry 0.
TEST(ShdFile, InternalSlopesLieOnEveryBasinGridOfTheRanking) {
  FileRun r;
  ModelState& s = r.s;
  s.na_new = 4;
  for (int n : {4, 6, 7}) {  // c, f and the outlet g are not kept
    s.NEWRANK(n) = s.NEWNEXT(n) = 0;
    s.RANK_2D(s.YYY(n), s.XXX(n)) = 0;
  }
  r.run();
  const std::vector<Frame> frames = frames_of(r.file());
  ASSERT_GE(frames.size(), 9u);
  EXPECT_EQ(frames[8].header, "#     9 IntSlope            ");
  EXPECT_EQ(frames[8].rows,
            (std::vector<std::string>{"  0.0000000  0.0000000  0.0000000  0.0000000 ",
                                      "  0.0050005  0.0000005  0.0050005  0.0000000 ",
                                      "  0.0100005  0.0050005  0.0150005  0.0000000 "}));
}

// The creation date and time come from one reading of the clock, also in its last millisecond of
// a day.
TEST(ShdFile, TheCreationDateIsOneReadingOfTheClock) {
  test::MidnightClock clock;
  test::StateFixture f("", clock);
  f.s = test::seven_grid_basin();
  write_shd_header(f.s, f.rt);
  f.rt.units.flush_all();
  EXPECT_EQ(header_of(read_file("new_shd.r2c")).at(8), ":CreationDate       2026-12-31  23:59");
}

}  // namespace
}  // namespace zel
