// Runs of the zel binary that write the fixed-column tables new_format.shd and old_format.shd: the
// 4 x 3 test map in its frame of blank cells, trimmed to a window, on a UTM and a lat-long grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/freeform.h"
#include "support/answers_file.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::read_file;

std::string expected_file(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/shd/" + name);
}

// A run of `map` without a sub-watershed whose blank margins are trimmed (3 rows in the south, 1
// column in the west, 2 in the east).
test::RunResult run_trimmed(const std::string& map) {
  test::write_file("dora.map", map);
  test::write_file("zel_responses.txt",
                   test::answers_file({{5, "no_outlets_&_locations        0"}}));
  return test::run_zel(test::typed_answers({"n", "y", "y"}));
}

// Ten grids in rank order, each in its row and column of the window, with its receiving grid,
// drainage area (up to 8.5 km2 at the last basin grid), the derived bankfull, slope, elevation,
// channel length, river class, internal slope, contours, channels, reach (the lake cell, rank 5,
// with its forest moved to water) and fractions; the outlet last, with nothing downstream. The
// headers give the window's origin and the whole map's counts.
TEST(ShdTablesRun, BothTablesOfTheFramedTestMapByteForByte) {
  test::TempDir dir;
  const test::RunResult r = run_trimmed(test::map_fixture("ensim_4x3_framed.map"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(test::without_clock_stamps(read_file("new_format.shd")),
            expected_file("framed_4x3_new_format.shd"));
  EXPECT_EQ(read_file("old_format.shd"), expected_file("framed_4x3_old_format.shd"));
  EXPECT_TRUE(
      contains(r.out, lines({":xCount                       11", ":yCount                        9",
                             list_line("na,naa/", 10, 9)})))
      << r.out;
}

// On a lat-long grid the extents of old_format.shd move inward by the trimmed rows and columns
// times the cell size (south 3 x 0.5 = 1, east 2 x 0.8 = 1, each truncated), and are written in
// degrees and minutes after four -1s, with the cell sizes last.
TEST(ShdTablesRun, ALatLongMapGivesItsExtentsInDegreesAndMinutes) {
  test::TempDir dir;
  const test::RunResult r = run_trimmed(test::map_fixture_with(
      "ensim_4x3_framed.map",
      {{":Projection UTM\n", ":Projection LATLONG\n"},
       {":Zone 17\n", ""},
       {":xOrigin 500000.0\n:yOrigin 4800000.0\n", ":xOrigin -80.0\n:yOrigin 45.0\n"},
       {":xDelta 1000.0\n:yDelta 1000.0\n", ":xDelta 0.8\n:yDelta 0.5\n"}}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> table = test::lines_of(read_file("old_format.shd"));
  ASSERT_GE(table.size(), 4u);
  EXPECT_EQ(table[2], "   -1   -1   -1   -1    0    1    0    0    0    0    0   -1  0.5  0.8");
  EXPECT_TRUE(contains(r.out, lines({"  Old extent of the grid in minutes:", list_line(0, 0, 0, 0),
                                     "  New extent of the grid in minutes:", list_line(1, 0, 0, -1),
                                     "  New extent of the grid in degrees & minutes:",
                                     list_line(0, 1, 0, 0), list_line(0, 0, 0, -1),
                                     list_line(" x interval =", 0.8f, "y interval =", 0.5f), ""})))
      << r.out;
}

}  // namespace
}  // namespace zel
