#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gridfile/gridfile.h"
#include "runtime/runtime.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::expect_stop;
using test::write_file;

using Fixture = test::StateFixture;

const std::string kFixture = std::string(ZEL_TEST_DATA) + "/dem/rows_over_several_lines.r2s";

// A UTM grid of `rows` after a header holding `lines` between the geometry and the end line.
std::string r2s(const std::string& lines, const std::string& rows = "1 2\n") {
  return ":FileType r2s  ASCII  EnSim 1.0\n:Projection UTM\n:xOrigin 0.0\n:yOrigin 0.0\n"
         ":xCount 2\n:yCount 1\n:xDelta 1.0\n:yDelta 1.0\n" +
         lines + ":endHeader\n" + rows;
}

// The values 1 2 .. n on one line.
std::string row_of(int n) {
  std::string row;
  for (int v = 1; v <= n; ++v) row += std::to_string(v) + (v < n ? " " : "\n");
  return row;
}

TEST(ReadR2sBeta, ReadsHeaderAndRowsThatRunOverSeveralLines) {
  Fixture f;
  std::filesystem::copy_file(kFixture, "dem.r2s");
  f.s.zone_temp = 17;  // no ":Zone" line: kept
  read_r2s_beta(f.s, f.rt, 99, "dem.r2s");

  EXPECT_EQ(f.s.COORDSYS_TEMP.str(), "LATLONG   ");
  EXPECT_EQ(f.s.datum_temp.str(), "NAD83     ");
  EXPECT_EQ(f.s.zone_temp, 17);
  EXPECT_EQ(f.s.xorigin_temp, -80.5f);
  EXPECT_EQ(f.s.yorigin_temp, 43.25f);
  EXPECT_EQ(f.s.xcount_temp, 5);  // the indented and the lower-case count lines are not keywords
  EXPECT_EQ(f.s.ycount_temp, 3);
  EXPECT_EQ(f.s.xdelta_temp, 0.125f);
  EXPECT_EQ(f.s.ydelta_temp, 0.0625f);
  ASSERT_EQ(f.s.INARRAY.rows(), 3);
  ASSERT_EQ(f.s.INARRAY.cols(), 5);
  const std::vector<std::vector<float>> rows = {
      {1.5f, 2.5f, 3.5f, 4.5f, 5.5f}, {10, 20, 30, 40, 50}, {-1, -2, -3, -4, -5}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(f.s.INARRAY(i, j), rows[i - 1][j - 1]) << i << "," << j;
  }
  EXPECT_FALSE(f.rt.units.is_open(99));

  const std::string shown = f.con.shown();
  EXPECT_TRUE(contains(
      shown, " opened unit =          99 filename =dem.r2s" + std::string(23, ' ') + "\n ####"));
  EXPECT_TRUE(contains(shown, "\n :endHeader" + std::string(60, ' ') +
                                  "\n\n Values found:\n"
                                  " projection=LATLONG   \n datum1=NAD83     \n"
                                  " zone=          17\n"
                                  " xorigin=  -80.50000    \n yorigin=   43.25000    \n"
                                  " xcount=           5\n ycount=           3\n"
                                  " xdelta=  0.1250000    \n ydelta=  0.6250000E-01\n"
                                  "\n last value read in filename1(1:40)\n\n"));
}

// Only a line that starts with a keyword, in its case, sets a field; whatever follows the
// keyword's own characters does not matter.
TEST(ReadR2sBeta, TakesOnlyLinesThatStartWithAKeyword) {
  struct Case {
    std::string line;
    int xcount;
  };
  const std::vector<Case> cases = {
      {":xCount 3\n", 3}, {":xCount,3\n", 3},   {":xCountOfCells 3\n", 3},     {" :xCount 3\n", 2},
      {":XCount 3\n", 2}, {"# :xCount 3\n", 2}, {":xCount 3\n:xCount 1\n", 1},  // the last line
                                                                                // wins
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Fixture f;
    write_file("dem.r2s", r2s(c.line, row_of(c.xcount)));
    read_r2s_beta(f.s, f.rt, 99, "dem.r2s");
    EXPECT_EQ(f.s.xcount_temp, c.xcount);
    EXPECT_EQ(f.s.INARRAY(1, c.xcount), static_cast<float>(c.xcount));
  }
}

TEST(ReadR2sBeta, TakesTheMixedCaseProjectionWords) {
  for (const auto& [word, stored] : std::vector<std::pair<std::string, std::string>>{
           {"LatLong", "LATLONG"}, {"Cartesian", "CARTESIAN"}, {"CARTESIAN", "CARTESIAN"}}) {
    Fixture f;
    write_file("dem.r2s", r2s(":CoordSys " + word + "\n"));
    read_r2s_beta(f.s, f.rt, 99, "dem.r2s");
    EXPECT_EQ(f.s.COORDSYS_TEMP.trimmed(), stored);
  }
}

TEST(ReadR2sBeta, RefusesAnUnknownProjection) {
  // No projection line leaves the record's blank word, which is refused too.
  for (const std::string line : {":Projection latlong\n", ":Projection UTM83\n",
                                 ":Projection LATLONGXYZW\n", ":Projection\tGEOGRAPHIC\n", ""}) {
    SCOPED_TRACE(line);
    Fixture f;
    std::string text = r2s(line);
    text.replace(text.find(":Projection UTM\n"), 16, "");
    write_file("dem.r2s", text);
    expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::failure,
                "Program aborted in read_r2s_beta@ 407");
    EXPECT_TRUE(contains(f.con.shown(),
                         "  Valid format\n"
                         " (UTM, CARTESIAN, LatLong or LATLONG) not found\n"
                         " format found is ***" +
                             f.s.COORDSYS_TEMP.str() +
                             "***\n"
                             " If wrong, please assign a Projection (coordsys)\n"
                             " in Green Kenue\n\n"));
    EXPECT_FALSE(f.s.INARRAY.allocated());
  }
}

TEST(ReadR2sBeta, StopsOnAFileItCannotUse) {
  struct Case {
    const char* what;
    std::string file;
    Ending kind;
    std::string text;
  };
  std::string no_end = r2s("");
  no_end.replace(no_end.find(":endHeader"), 10, ":ENDHEADER");
  const std::vector<Case> cases = {
      {"no end of the header", no_end, Ending::io_error, "unit 99, file dem.r2s"},
      {"count not an integer", r2s(":yCount 1.5\n"), Ending::io_error, "unit 99, file dem.r2s"},
      {"keyword without a value", r2s(":xDelta\n"), Ending::io_error,
       "I/O error: no value for :xDelta in line 9 while reading unit 99, file dem.r2s"},
      {"short row", r2s("", "7\n"), Ending::io_error, "unit 99, file dem.r2s"},
      // A line that goes on past its row would shift every value after it into another cell.
      {"row longer than the count", r2s("", "1 2 3\n"), Ending::failure,
       "Program aborted: line 10 of dem.r2s holds values past the end of its row (:xCount 2)"},
      {"repeat count past the row", r2s("", "3*7\n"), Ending::failure,
       "Program aborted: line 10 of dem.r2s holds values past the end of its row (:xCount 2)"},
      {"row over two lines, the second too long", r2s(":xCount 3\n", "1 2\n3 4\n"), Ending::failure,
       "Program aborted: line 12 of dem.r2s holds values past the end of its row (:xCount 3)"},
      {"rows beyond the count", r2s("", "1 2\n\n3 4\n"), Ending::failure,
       "Program aborted: line 12 of dem.r2s holds values after its last row (:yCount 1)"},
      {"unreadable value", r2s("", "7 x8\n"), Ending::io_error, "unit 99, file dem.r2s"},
      // The values go on into sums and written grids: one that is not a finite number is as
      // unreadable as "x8".
      {"value beyond single precision", r2s("", "7 1e39\n"), Ending::io_error,
       "I/O error: bad real value '1e39' while reading unit 99, file dem.r2s"},
      {"infinity", r2s("", "-inf 8\n"), Ending::io_error,
       "I/O error: bad real value '-inf' while reading unit 99, file dem.r2s"},
      {"not a number", r2s("", "7\nnan\n"), Ending::io_error,
       "I/O error: bad real value 'nan' while reading unit 99, file dem.r2s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    write_file("dem.r2s", c.file);
    expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, c.kind, c.text);
  }
}

// A header is refused before INARRAY is sized by it: counts that ask for more values than the
// file carries, and reals that are not finite numbers.
TEST(ReadR2sBeta, RefusesAHostileHeaderBeforeAllocating) {
  const std::string square = r2s(":xCount 40\n:yCount 40\n");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {r2s(":xCount 100000\n:yCount 100000\n"), ":xCount 100000 in dem.r2s asks for more values"},
      {square, ":xCount 40 and :yCount 40 in dem.r2s ask for more values than its " +
                   std::to_string(square.size()) + " bytes can carry"},
      {r2s(":yCount 2147483647\n"), ":yCount 2147483647 in dem.r2s asks for more values"},
      {r2s(":xOrigin nan\n"), "the value of :xOrigin in dem.r2s is not a finite number"},
      {r2s(":yDelta 1e39\n"), "the value of :yDelta in dem.r2s is not a finite number"},
      {r2s(":yOrigin 3e38\n:yDelta 1e38\n"),
       ":yOrigin + :yCount x :yDelta in the header of dem.r2s places the far edge of the grid "
       "beyond single precision"},
  };
  for (const auto& [file, text] : cases) {
    SCOPED_TRACE(text);
    Fixture f;
    write_file("dem.r2s", file);
    expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::failure,
                "Program aborted: " + text);
    EXPECT_FALSE(f.s.INARRAY.allocated());
  }
}

// A count or cell size that is missing, zero or negative describes no grid: every DEM point
// would fall into one row or column of the map. The rule is the map header's.
TEST(ReadR2sBeta, RefusesACountOrCellSizeThatIsMissingZeroOrNegative) {
  auto without = [](const std::string& line) {
    std::string file = r2s("");
    file.erase(file.find(line), line.size());
    return file;
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {without(":xCount 2\n"), ":xCount"},   {r2s(":xCount 0\n"), ":xCount"},
      {r2s(":yCount -3\n"), ":yCount"},      {without(":xDelta 1.0\n"), ":xDelta"},
      {r2s(":xDelta 0\n"), ":xDelta"},       {r2s(":yDelta -500.0\n"), ":yDelta"},
      {without(":yDelta 1.0\n"), ":yDelta"},
  };
  for (const auto& [file, keyword] : cases) {
    SCOPED_TRACE(file);
    Fixture f;
    // What an earlier grid left in the record does not stand in for a missing keyword.
    f.s.xcount_temp = f.s.ycount_temp = 2;
    f.s.xdelta_temp = f.s.ydelta_temp = 500.0f;
    write_file("dem.r2s", file);
    expect_stop(
        [&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::failure,
        "Program aborted: " + keyword + " in the header of dem.r2s is missing, zero or negative");
    EXPECT_FALSE(f.s.INARRAY.allocated());
  }
}

// An origin of 0, or below, is a coordinate; one that no line gives (or a null value gives) would
// lay the grid at 0 all the same.
TEST(ReadR2sBeta, RefusesAMissingOrigin) {
  auto with = [](const std::string& line, const std::string& replacement) {
    std::string file = r2s("");
    file.replace(file.find(line), line.size(), replacement);
    return file;
  };
  const std::vector<std::pair<std::string, std::string>> cases = {
      {with(":xOrigin 0.0\n", ""), ":xOrigin"},
      {with(":yOrigin 0.0\n", ""), ":yOrigin"},
      {with(":xOrigin 0.0\n", ":xOrigin,,\n"), ":xOrigin"},
      {with(":yOrigin 0.0\n", ":yOrigin , ,\n"), ":yOrigin"},
  };
  for (const auto& [file, keyword] : cases) {
    SCOPED_TRACE(file);
    Fixture f;
    f.s.xorigin_temp = f.s.yorigin_temp = 500.0f;  // an earlier grid's origin stands for nothing
    write_file("dem.r2s", file);
    expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::failure,
                "Program aborted: " + keyword + " in the header of dem.r2s is missing");
    EXPECT_FALSE(f.s.INARRAY.allocated());
  }
  Fixture f;
  write_file("dem.r2s", with(":xOrigin 0.0\n", ":xOrigin -250.5\n"));
  read_r2s_beta(f.s, f.rt, 99, "dem.r2s");
  EXPECT_EQ(f.s.xorigin_temp, -250.5f);
  EXPECT_EQ(f.s.yorigin_temp, 0.0f);
}

// A header line is read whole: a value that starts near column 80, or beyond it, is never cut.
// The console still shows the first 70 characters of the line.
TEST(ReadR2sBeta, ReadsAHeaderLineWhole) {
  const std::string padded = ":xDelta" + std::string(71, ' ') + "500.0";  // 500.0 from column 79
  Fixture f;
  write_file("dem.r2s", r2s(padded + "\n:yOrigin" + std::string(90, ' ') + "4800000.0\n"));
  read_r2s_beta(f.s, f.rt, 99, "dem.r2s");
  EXPECT_EQ(f.s.xdelta_temp, 500.0f);
  EXPECT_EQ(f.s.yorigin_temp, 4800000.0f);
  EXPECT_TRUE(contains(f.con.shown(), " " + padded.substr(0, 70) + "\n"));
}

// What may follow the values of a row on its line, and the lines after the last row.
TEST(ReadR2sBeta, TakesRowsThatEndWhereTheirLinesEnd) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "1 2 \t\n\n  \n"},
      {"", "1,2,\n"},
      {"", "1 2 / a remark\n"},
      {"", "1\n2\n"},
      // A file of two attributes holds a second grid after the first.
      {":AttributeName 1 elevation\n:AttributeName 2 slope\n", "1 2\n3 4\n"},
  };
  for (const auto& [lines, rows] : cases) {
    SCOPED_TRACE(lines + rows);
    Fixture f;
    write_file("dem.r2s", r2s(lines, rows));
    read_r2s_beta(f.s, f.rt, 99, "dem.r2s");
    EXPECT_EQ(f.s.INARRAY(1, 1), 1.0f);
    EXPECT_EQ(f.s.INARRAY(1, 2), 2.0f);
  }
}

TEST(ReadR2sBeta, KeepsAnInArrayAllocatedBeforeAndStoresNothingOutsideIt) {
  Fixture f;
  f.s.INARRAY.allocate(1, 1);
  write_file("dem.r2s", r2s(""));
  expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::io_error,
              "INARRAY index (1,2) outside (1:1,1:1)");
  EXPECT_EQ(f.s.INARRAY(1, 1), 1.0f);
}

TEST(ReadR2sBeta, StopsWhenTheFileCannotBeOpened) {
  Fixture f;
  std::filesystem::create_directory("dem.r2s");
  expect_stop([&] { read_r2s_beta(f.s, f.rt, 99, "dem.r2s"); }, Ending::failure,
              "Program aborted in read_r2s @ 24");
  EXPECT_EQ(f.con.shown(), " Error opening dem.r2s" + std::string(23, ' ') + "\n\n");
}

}  // namespace
}  // namespace zel
