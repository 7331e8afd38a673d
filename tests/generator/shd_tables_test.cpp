#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "generator/basin_state.h"
#include "generator/phases.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "support/midnight_clock.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::lines_of;
using test::read_file;

std::string expected_file(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/shd/" + name);
}

// The seven-grid basin with both tables opened, as the map phase leaves them.
struct TablesRun : test::StateFixture {
  explicit TablesRun(const std::string& typed = "") : test::StateFixture(typed) {
    s = test::seven_grid_basin();
  }
  void run() { test::write_tables(s, rt); }
  std::string new_format() { return read_file("new_format.shd"); }
  std::string old_format() { return read_file("old_format.shd"); }
  // The records of the tables: the lines after the header of each.
  std::vector<std::string> new_records() {
    std::vector<std::string> all = lines_of(new_format());
    // The header's last line, the line of ranks and the column titles come first.
    auto first = std::find(all.begin(), all.end(), ":endHeader          ") + 3;
    return std::vector<std::string>(first, all.end());
  }
  std::vector<std::string> old_records() {
    std::vector<std::string> all = lines_of(old_format());
    return std::vector<std::string>(all.begin() + 4, all.end());
  }
};

// One outlet, margins on the north and west sides, a drainage area of exactly 10 km2 (grid 5, the
// smaller layout) and one of 15 km2 (grid 6, the larger), and the lake cell's wetland handed to
// water (grid 5: wetland 0.00, water 0.70).
TEST(ShdTables, BothTablesOfASmallBasinByteForByte) {
  TablesRun r;
  r.run();
  EXPECT_EQ(r.new_format(), expected_file("seven_grids_new_format.shd"));
  EXPECT_EQ(r.old_format(), expected_file("seven_grids_old_format.shd"));
  EXPECT_EQ(r.con.shown(), lines({":xCount                        5",
                                  ":yCount                        4", list_line("na,naa/", 7, 6)}));
}

TEST(ShdTables, TheHeaderFollowsTheProjection) {
  struct Case {
    const char* coordsys;
    std::vector<std::string> geometry;  // from ":CoordSys" to ":xOrigin"
    std::string delta;
  };
  const std::vector<Case> cases = {
      {"UTM",
       {":CoordSys           UTM       ", ":datum1              NAD83     ",
        ":Zone               17        ", "#", ":xOrigin              502000.000"},
       ":xDelta                 2000.000"},
      {"CARTESIAN",
       {":CoordSys           CARTESIAN ", "#", ":xOrigin              502000.000"},
       ":xDelta                 2000.000"},
      {"LATLONG",
       {":CoordSys           LATLONG   ", ":datum1              NAD83     ", "#",
        ":xOrigin            502000.00000"},
       ":xDelta               2000.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordsys);
    TablesRun r;
    r.s.COORDSYS = c.coordsys;
    r.s.map_comment_count = 0;
    r.run();
    const std::vector<std::string> got = lines_of(r.new_format());
    ASSERT_GE(got.size(), 2u + c.geometry.size());
    EXPECT_EQ(got[0], "#");  // no comment lines
    EXPECT_EQ(got[1], ":Created     :      09:30:00  15-01-2024");
    EXPECT_EQ(
        std::vector<std::string>(got.begin() + 4,
                                 got.begin() + 4 + static_cast<std::ptrdiff_t>(c.geometry.size())),
        c.geometry);
    EXPECT_TRUE(contains(r.new_format(), "\n" + c.delta + "\n"));
  }
}

TEST(ShdTables, WithoutMarginsTheExtentsAreZeroAndTheOriginIsTheMaps) {
  TablesRun r;
  r.s.nrows = r.s.wcols = 0;
  r.run();
  const std::vector<std::string> old = lines_of(r.old_format());
  EXPECT_EQ(old[2], "    0    0    0    0");
  EXPECT_TRUE(contains(r.new_format(), "\n:xOrigin              500000.000\n"));
}

// A lat-long grid's extents, in minutes, move inward by the margins and are written in degrees
// and minutes; the console reports them only when there are margins.
TEST(ShdTables, ALatLongGridWritesItsExtentsInDegreesAndMinutes) {
  TablesRun r;
  r.s.COORDSYS = "LATLONG";
  r.s.xdelta = r.s.ydelta = 10.0f;
  r.s.iymin = 2735;
  r.s.iymax = 2800;
  r.s.jxmin = -4850;
  r.s.jxmax = -4700;
  r.run();
  EXPECT_EQ(lines_of(r.old_format())[2],
            "   -1   -1   -1   -1   45   35   46   30  -80  -40  -78  -20 10.0 10.0");
  EXPECT_EQ(r.s.iymax, 2790);
  EXPECT_EQ(r.s.jxmin, -4840);
  EXPECT_TRUE(
      contains(r.con.shown(),
               lines({"  Old extent of the grid in minutes:", list_line(2735, 2800, -4850, -4700),
                      "  New extent of the grid in minutes:", list_line(2735, 2790, -4840, -4700),
                      "  New extent of the grid in degrees & minutes:", list_line(45, 35, 46, 30),
                      list_line(-80, -40, -78, -20),
                      list_line(" x interval =", 10.0f, "y interval =", 10.0f), ""})))
      << r.con.shown();

  TablesRun untrimmed;
  untrimmed.s.COORDSYS = "LATLONG";
  untrimmed.s.xdelta = untrimmed.s.ydelta = 0.5f;
  untrimmed.s.nrows = untrimmed.s.wcols = 0;
  untrimmed.run();
  EXPECT_EQ(lines_of(untrimmed.old_format())[2],
            "   -1   -1   -1   -1    0    0    0    0    0    0    0    0  0.5  0.5");
  EXPECT_FALSE(contains(untrimmed.con.shown(), "extent"));
}

// The extraction kept the four grids that drain into grid 5 (new ranks 1..4): only they get
// records, in old-rank order under their new ranks, and every basin grid whose new receiving rank
// is 0 is reported, the kept outlet of the sub-watershed included.
TEST(ShdTables, ASubWatershedWritesItsKeptGridsAndReportsLinksThatPointNowhere) {
  TablesRun r;
  ModelState& s = r.s;
  s.na_new = 4;
  const int new_rank[] = {1, 2, 3, 0, 4, 0, 0};
  const int new_next[] = {2, 4, 4, 0, 0, 0, 0};
  for (int n = 1; n <= 7; ++n) {
    s.NEWRANK(n) = new_rank[n - 1];
    s.NEWNEXT(n) = new_next[n - 1];
    s.RANK_2D(s.YYY(n), s.XXX(n)) = new_rank[n - 1];
  }
  r.run();
  const std::vector<std::string> got = lines_of(r.new_format());
  EXPECT_TRUE(contains(
      r.new_format(), lines({":TotalNumOfGrids               4", ":numGridsInBasin               3",
                             ":DebugGridNo                   2"})));
  EXPECT_EQ(lines_of(r.old_format())[0],
            "    4    4    5    0    0    0   20    0    0    2    2    3");
  std::vector<std::string> firsts;
  for (const std::string& rec : r.new_records()) firsts.push_back(rec.substr(0, 20));
  EXPECT_EQ(firsts, (std::vector<std::string>{"    1    2    3    1", "    2    4    3    2",
                                              "    3    4    2    1", "    4    0    2    2"}));
  ASSERT_EQ(r.old_records().size(), 4u);
  EXPECT_EQ(r.old_records()[3].substr(0, 15), "    4    2    2");
  std::string report;
  for (int n : {4, 5, 6}) {
    report += lines(
        {list_line("For original rank =", n), list_line("The new rank =", new_rank[n - 1]),
         list_line("& the new next rank =", 0), list_line("the new next rank can not be =< 0")});
  }
  EXPECT_TRUE(contains(r.con.shown(), report)) << r.con.shown();
}

// The drainage area written as 0: only a grid that the chosen outlet list really names, at the
// entry just past the inlet count (or past the outlet count, which names no grid).
TEST(ShdTables, TheDrainageAreaIsZeroedOnlyForAChosenOutletGrid) {
  struct Case {
    const char* name;
    int outlets, inlets;
    std::vector<int> lastgrid;
    bool zeroed;  // grid 6's drainage area
  };
  const std::vector<Case> cases = {
      {"one outlet, no inlet", 1, 0, {6}, false},
      {"one outlet, one inlet", 1, 1, {6}, false},
      {"an entry beyond the outlet count", 1, 0, {7, 6}, false},
      {"two outlets, one inlet: the second outlet", 2, 1, {5, 6}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TablesRun r;
    r.s.no_outlets = c.outlets;
    r.s.no_inlets = c.inlets;
    for (std::size_t k = 0; k < c.lastgrid.size(); ++k)
      r.s.LASTGRID(static_cast<std::int64_t>(k) + 1) = c.lastgrid[k];
    r.run();
    EXPECT_EQ(r.s.DA_2D(2, 4), c.zeroed ? 0.0f : 15.0f);
    const std::string da = c.zeroed ? "     0.000   2.50000" : "       15.      2.50";
    EXPECT_EQ(r.new_records()[5].substr(20, 20), da);
    EXPECT_EQ(r.old_records()[5].substr(15, 20), da);
  }
}

// A lake cell inside the window hands its wetland to water; one outside the window keeps both.
// With fewer than three classes there is no wetland class and nothing moves.
TEST(ShdTables, TheWetlandOfLakeCellsInsideTheWindowBecomesWater) {
  TablesRun r;
  r.s.IREACH_2D(4, 3) = 1;  // the removed northern row
  test::set_classes(r.s, 4, 3, {0.3f, 0.2f, 0.5f, 0.0f});
  r.run();
  EXPECT_FLOAT_EQ(r.s.ACLASS_3D(2, 3, 3), 0.7f);
  EXPECT_EQ(r.s.ACLASS_3D(2, 3, 2), 0.0f);
  EXPECT_EQ(r.s.ACLASS_3D(4, 3, 2), 0.2f);
  EXPECT_EQ(r.s.ACLASS_3D(4, 3, 3), 0.5f);

  TablesRun two_classes;
  ModelState& s = two_classes.s;
  s.ntype = 1;  // water and impervious
  test::set_classes(s, 2, 3, {0.6f, 0.4f});
  two_classes.run();
  EXPECT_EQ(s.ACLASS_3D(2, 3, 1), 0.6f);
  EXPECT_EQ(s.ACLASS_3D(2, 3, 2), 0.4f);
  EXPECT_EQ(two_classes.new_records()[4].substr(95), " 1.00 0.40 0.60");
}

// However many classes, each record keeps all its fractions on its line.
TEST(ShdTables, EveryFractionOfARecordStaysOnItsLine) {
  for (int ntype : {97, 98}) {
    SCOPED_TRACE(ntype);
    TablesRun r;
    ModelState& s = r.s;
    s.ntype = ntype;
    s.ACLASS_3D.allocate(s.ycount, s.xcount, ntype + 2);
    s.CLASS_NAME.allocate(ntype + 2);
    for (std::int64_t k = 1; k <= ntype + 1; ++k)
      s.ACLASS_3D(3, 2, k) = 0.01f * static_cast<float>(k % 10);
    r.run();
    ASSERT_EQ(r.new_records().size(), 7u);
    ASSERT_EQ(r.old_records().size(), 7u);
    const std::size_t fractions = static_cast<std::size_t>(ntype) + 2;
    for (const std::string& rec : r.new_records()) EXPECT_EQ(rec.size(), 95 + 5 * fractions);
    for (const std::string& rec : r.old_records()) EXPECT_EQ(rec.size(), 77 + 5 * fractions);
    // Grid 1: in-basin 0.50, impervious (class ntype+1), then classes 1, 2, ...
    const std::string first = r.new_records()[0];
    EXPECT_EQ(
        first.substr(95, 20),
        " 0.50" + format("(F5.2)", 0.01f * static_cast<float>((ntype + 1) % 10)) + " 0.01 0.02");
  }
}

TEST(ShdTables, DebugLevel2PausesWhileTheTablesArePrepared) {
  TablesRun r("\n\n\n");
  r.s.iopt = 2;
  r.run();
  EXPECT_EQ(r.con.shown(),
            lines({":xCount                        5", ":yCount                        4",
                   "PAUSE 12", "PAUSE 13", "PAUSE 14", list_line("na,naa/", 7, 6)}));
}

// Margins that do not fit the grid, or class grids that do not hold every class, stop the run
// before anything is written.
TEST(ShdTables, CountsThatWouldIndexOutsideTheArraysStopTheRun) {
  struct Case {
    const char* name;
    std::function<void(ModelState&)> change;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {"a negative margin", [](ModelState& s) { s.srows = -1; },
       "rows or columns to remove outside the grid"},
      {"more rows removed than the grid has",
       [](ModelState& s) {
         s.nrows = 3;
         s.srows = 2;
       },
       "rows or columns to remove outside the grid"},
      {"more columns removed than the grid has", [](ModelState& s) { s.ecols = 5; },
       "rows or columns to remove outside the grid"},
      {"more classes than class grids", [](ModelState& s) { s.ntype = 5; },
       "the class count does not match the class grids"},
      {"more classes than class names", [](ModelState& s) { s.CLASS_NAME.allocate(3); },
       "the class count does not match the class grids"},
      {"a negative class count", [](ModelState& s) { s.ntype = -1; },
       "the class count does not match the class grids"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TablesRun r;
    c.change(r.s);
    test::expect_stop([&] { r.run(); }, Ending::failure, c.stop);
    EXPECT_EQ(r.new_format(), "");
    EXPECT_EQ(r.old_format(), "");
  }
}

// The stamp's date and time come from one reading of the clock, also in its last millisecond of a
// day.
TEST(ShdTables, TheCreationStampIsOneReadingOfTheClock) {
  test::MidnightClock clock;
  test::StateFixture f("", clock);
  f.s = test::seven_grid_basin();
  test::write_tables(f.s, f.rt);
  EXPECT_TRUE(
      contains(read_file("new_format.shd"), "\n:Created     :      23:59:59  31-12-2026\n"));
}

}  // namespace
}  // namespace zel
