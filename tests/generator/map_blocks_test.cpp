/*
 * Tests reading the first blocks of a map (elevations, fractions in the basin, drainage
 * directions) in the EnSim layout and the older fixed-column layout. Each test takes a fixture
 * text, sometimes edits it with `replaced`, reads it through a `MapRun` with `read_blocks`, then
 * checks the state's grids through `rows_of`, the files the run writes (`fort.40`,
 * `zel_info.txt`), or the console text from `shown()`. Runs that must stop are wrapped in
 * `stop_of`, which hands back the `Stop` with its message and exit status. The last test calls
 * `write_grid_table` directly and reads the tables it writes to `fort.51`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/map_fixture.h"
#include "generator/map_section.h"
#include "generator/phases.h"

namespace zel {
namespace {

using test::kFirstBlockTables;
using test::kFort40FirstBlocks;
using test::lines;
using test::map_fixture;
using test::MapRun;
using test::read_blocks;
using test::replaced;
using test::rows_of;
using test::stop_of;

using Reals = std::vector<std::vector<float>>;
using Ints = std::vector<std::vector<int>>;

// The two fixtures describe the same 4 by 3 grid, so every grid read must agree. `rows_of` lists
// rows in the block's order, north first.
TEST(MapBlocks, BothLayoutsGiveTheSameGrids) {
  MapRun ensim(map_fixture("ensim_4x3.map"));
  read_blocks(ensim);
  MapRun older(map_fixture("older_4x3.map"));
  read_blocks(older);
  for (MapRun* run : {&ensim, &older}) {
    const ModelState& s = run->s();
    // The lowest cell, the first 0 from the south-west at row 2, column 4, stays 0.
    EXPECT_EQ(rows_of(s, s.ELV_2D), (Reals{{50, 45, 40, 0}, {45, 40, 30, 0}, {40, 30, 20, 10}}));
    // The block's percentages are kept as fractions: 50 becomes 0.5 and 100 becomes 1.
    EXPECT_EQ(rows_of(s, s.FRAC_2D), (Reals{{0.5f, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}}));
    EXPECT_EQ(rows_of(s, s.S_2D), (Ints{{3, 3, 4, 0}, {3, 3, 4, 0}, {2, 2, 2, 0}}));
    // The conversion has been applied by the time the read ends, so the state carries 1 whichever
    // value the header gave.
    EXPECT_EQ(s.elvconv, 1.0f);
    EXPECT_EQ(s.cell_count, 12);
  }
}

// The rank grid is allocated one row and one column larger than the 3 by 4 map and left zeroed,
// while `AREAMET` has exactly the map's size.
TEST(MapBlocks, AllocatesTheGridStoreZeroed) {
  MapRun run(map_fixture("ensim_4x3.map"));
  read_blocks(run);
  const ModelState& s = run.s();
  EXPECT_EQ(s.RANK_2D.rows(), 4);
  EXPECT_EQ(s.RANK_2D.cols(), 5);
  EXPECT_EQ(s.RANK_2D(4, 5), 0);
  // Each per-cell list has one entry for each of the 12 cells.
  for (const Array1<std::int32_t>* a : {&s.YYY, &s.XXX, &s.IBN, &s.NEWRANK}) {
    EXPECT_EQ(a->size(), 12) << a->name();
  }
  EXPECT_EQ(s.SL1.size(), 12);
  EXPECT_EQ(s.AREAMET.rows(), 3);
  EXPECT_EQ(s.AREAMET.cols(), 4);
  EXPECT_EQ(s.IREACH_2D(3, 4), 0);
  // The console must show the allocation messages around `area17`, in that order.
  EXPECT_NE(run.shown().find(" before allocating area17\n area17 allocated\n"), std::string::npos);
}

// fort.40 carries the older map converted: header, then each block's title line and its rows in
// the copy layouts (elevations as F5.0 after a blank, so that each line ends in a blank;
// percentages cut to I4; directions in I2).
TEST(MapBlocks, TheOlderLayoutIsCopiedToFort40ByteForByte) {
  // `fort.40` is the converted header followed by the blocks, so the blocks are matched against
  // the file's tail and the header must end at the padded `:endHeader` line.
  MapRun run(map_fixture("older_4x3.map"));
  read_blocks(run);
  const std::string fort40 = run.file("fort.40");
  ASSERT_GE(fort40.size(), kFort40FirstBlocks.size());
  const std::size_t header_end = fort40.size() - kFort40FirstBlocks.size();
  EXPECT_EQ(fort40.substr(header_end), kFort40FirstBlocks);
  EXPECT_TRUE(fort40.substr(0, header_end).ends_with(":endHeader          \n"));
}

TEST(MapBlocks, TheOlderLayoutCopiesTheFractionsAsWholeNumbers) {
  // In four-column fields the edited line reads 50, 99.5, 0.5, 0. The copy cuts each to a whole
  // number (99 and 0), while the stored fraction keeps 99.5 percent as 0.995. The block's first
  // line is row 3, the northern row.
  std::string map = replaced(map_fixture("older_4x3.map"), "  50 100 100   0", "  5099.5 0.5   0");
  MapRun run(map);
  read_blocks(run);
  EXPECT_NE(run.file("fort.40").find("\n  50  99   0   0\n"), std::string::npos);
  EXPECT_EQ(run.s().FRAC_2D(3, 2), 0.995f);
}

// In the older layout the log holds only the two tables. The EnSim map first echoes three comment
// lines of 81 bytes each, which are skipped.
TEST(MapBlocks, TheRunLogShowsTheFractionAndDirectionTablesByteForByte) {
  MapRun run(map_fixture("older_4x3.map"));
  read_blocks(run);
  EXPECT_EQ(run.file("zel_info.txt"), kFirstBlockTables);
  MapRun ensim(map_fixture("ensim_4x3.map"));
  read_blocks(ensim);
  const std::string log = ensim.file("zel_info.txt");
  EXPECT_EQ(log.substr(3 * 81), kFirstBlockTables);  // after the comment echo
}

// The elevation block of the EnSim fixture, rows from north to south.
const std::string kElevations = "elevation\n50 45 40 0\n45 40 30 0\n40 30 20 10\n";

// Only the single lowest cell changes. Among ties the southern one is chosen, and within a row the
// western one: in the second case the two 7s lie on the southern line, and column 2 drops to 0.
TEST(MapBlocks, ConvertsTheElevationsAndLowersOnlyTheLowestCell) {
  struct Case {
    const char* name;
    std::string block;
    float elvconv;
    Reals expected;
  };
  // The negative case expects the float result of that subtraction rather than the literal 0.001f,
  // since the two need not be equal. The other negative value, -2, is left as read.
  const std::vector<Case> cases = {
      {"ties: the southern one",
       "elevation\n50 45 40 5\n45 40 30 5\n40 30 20 5\n",
       1.0f,
       {{50, 45, 40, 5}, {45, 40, 30, 5}, {40, 30, 20, 0}}},
      {"ties in a row: the western one",
       "elevation\n50 45 40 40\n45 40 30 30\n40 7 20 7\n",
       1.0f,
       {{50, 45, 40, 40}, {45, 40, 30, 30}, {40, 0, 20, 7}}},
      {"negative minimum: 0.001 and ranked",
       "elevation\n50 45 40 -2\n45 40 30 -5\n40 30 20 10\n",
       1.0f,
       {{50, 45, 40, -2}, {45, 40, 30, -5.0f - (-5.0f - 0.001f)}, {40, 30, 20, 10}}},
      {"all above 0: the lowest drops to 0",
       "elevation\n50 45 40 12\n45 40 30 11\n40 30 20 10\n",
       1.0f,
       {{50, 45, 40, 12}, {45, 40, 30, 11}, {40, 30, 20, 0}}},
      {"conversion 0.5",
       "elevation\n1000 45 40 0\n45 40 30 0\n40 30 20 10\n",
       0.5f,
       {{500, 22.5f, 20, 0}, {22.5f, 20, 15, 0}, {20, 15, 10, 5}}},
      {"conversion 0 taken as 1",
       kElevations,
       0.0f,
       {{50, 45, 40, 0}, {45, 40, 30, 0}, {40, 30, 20, 10}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string map = replaced(map_fixture("ensim_4x3.map"), kElevations, c.block);
    // `std::to_string` writes the conversion with six decimals, for example "0.500000".
    map = replaced(map, ":elevConversion 1.0", ":elevConversion " + std::to_string(c.elvconv));
    MapRun run(map);
    read_blocks(run);
    EXPECT_EQ(rows_of(run.s(), run.s().ELV_2D), c.expected);
    EXPECT_EQ(run.s().elvconv, 1.0f);
  }
}

// The row's four values are split over lines and separated by commas as well as blanks, and must
// still fill the grid in order.
TEST(MapBlocks, ARowMayRunOverSeveralLines) {
  MapRun run(replaced(map_fixture("ensim_4x3.map"), kElevations,
                      "elevation\n50 45\n40 0\n45, 40, 30\n 0\n40 30 20 10\n"));
  read_blocks(run);
  EXPECT_EQ(rows_of(run.s(), run.s().ELV_2D),
            (Reals{{50, 45, 40, 0}, {45, 40, 30, 0}, {40, 30, 20, 10}}));
}

// A row that cannot be read: the member's message with its number, an empty line, and the stop.
TEST(MapBlocks, ARowThatCannotBeReadStopsTheRun) {
  struct Case {
    const char* name;
    std::string fixture, from, to;
    std::string shown;
  };
  const std::string ensim = "ensim_4x3.map", older = "older_4x3.map";
  // Elevations and directions report the line within their block. Fractions report the grid row
  // counted from the south, so the first line of the block is row 3. In the repeated case, "2*inf"
  // is two values, and the first line fails. The first case cuts the map off after the short row.
  const std::vector<Case> cases = {
      {"a map that ends one value short", ensim,
       map_fixture(ensim).substr(map_fixture(ensim).find("40 30 20 10")), "40 30 20\n",
       " Problems reading the elevations on line           3\n\n"},
      {"a bad value in the last row", ensim, "40 30 20 10", "40 30 20 x",
       " Problems reading the elevations on line           3\n\n"},
      {"fractions name the row", ensim, "fraction in basin\n50 100 100 0\n100 100 100 0",
       "fraction in basin\n50 100 100 0\n100 1o0 100 0",
       " Problems reading the fractions in row           2\n\n"},
      {"older layout, first elevation line", older, "  50  45  40   0", "  5x  45  40   0",
       " Problems reading the elevations on line           1\n\n"},
      {"older layout, direction row 1", older, " 2 2 2 0", " 2 x 2 0",
       " Problems reading the directions on line           1\n\n"},
      // A value that does not fit its element type is unreadable, in either layout.
      {"an elevation beyond single precision", ensim, "45 40 30 0", "45 1e39 30 0",
       " Problems reading the elevations on line           2\n\n"},
      {"an infinite elevation", ensim, "40 30 20 10", "40 30 -inf 10",
       " Problems reading the elevations on line           3\n\n"},
      {"a fraction that is not a number", ensim, "fraction in basin\n50 100 100 0\n100 100 100 0",
       "fraction in basin\n50 100 100 0\n100 100 nan 0",
       " Problems reading the fractions in row           2\n\n"},
      {"an infinite fraction, repeated", ensim, "fraction in basin\n50 100 100 0",
       "fraction in basin\n50 2*inf 0", " Problems reading the fractions in row           3\n\n"},
      {"a direction beyond the integer range", ensim, "drainage direction\n3 3 4 0",
       "drainage direction\n3 3000000000 4 0",
       " Problems reading the directions on line           3\n\n"},
      {"older layout, an elevation beyond single precision", older, "  50  45  40   0",
       "  501e39  40   0", " Problems reading the elevations on line           1\n\n"},
      {"older layout, a fraction that is not a number", older, " 100 100 100   0",
       " 100 nan 100   0", " Problems reading the fractions in row           2\n\n"},
  };
  // Every case stops with the same message and status 1. The case is told apart only by the
  // console text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(replaced(map_fixture(c.fixture), c.from, c.to));
    Stop stop = stop_of([&] { read_blocks(run); });
    EXPECT_STREQ(stop.what(), " Program aborted");
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_NE(run.shown().find(c.shown), std::string::npos) << run.shown();
  }
}

// A row may run over several lines, but the line that ends it ends with it: a value past the end
// of the row would shift every later value into another cell. Blanks, commas and a remark after a
// slash carry no value.
TEST(MapBlocks, ALineThatGoesOnPastItsRowStopsTheRun) {
  struct Case {
    const char* name;
    std::string fixture, from, to;
    int line;  // 0: the map is read
  };
  const std::string ensim = "ensim_4x3.map", older = "older_4x3.map";
  const std::vector<Case> cases = {
      {"a fifth elevation", ensim, "50 45 40 0", "50 45 40 0 7", 19},
      {"a repeat count past the row", ensim, "50 45 40 0", "50 45 3*40", 19},
      {"the second line of a row", ensim, "45 40 30 0", "45 40\n30 0 7", 21},
      {"a fifth direction", ensim, "drainage direction\n3 3 4 0", "drainage direction\n3 3 4 0 1",
       27},
      {"older layout, a fifth elevation", older, "  50  45  40   0", "  50  45  40   0  10", 17},
      {"older layout, a fifth direction", older, " 2 2 2 0", " 2 2 2 0 1", 27},
      {"blanks and a comma", ensim, "50 45 40 0", "50 45 40 0 ,\t", 0},
      {"a remark after a slash", ensim, "50 45 40 0", "50 45 40 0 / north row", 0},
      {"older layout, blanks and a tab", older, "  50  45  40   0", "  50  45  40   0   \t", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(replaced(map_fixture(c.fixture), c.from, c.to));
    if (c.line == 0) {
      read_blocks(run);
      EXPECT_EQ(rows_of(run.s(), run.s().ELV_2D)[0], (std::vector<float>{50, 45, 40, 0}));
      continue;
    }
    Stop stop = stop_of([&] { read_blocks(run); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_EQ(std::string(stop.what()), "Program aborted: line " + std::to_string(c.line) +
                                            " of dora.map holds values past the end of its row "
                                            "(:xCount 4)");
  }
}

// A negative impervious area is replaced by 100, and the warning waits for the console before
// going on.
TEST(MapBlocks, ANegativeImperviousAreaBecomes100WithAWarning) {
  MapRun run(replaced(map_fixture("ensim_4x3.map"), ":imperviousArea 5.0", ":imperviousArea -1"));
  read_blocks(run);
  EXPECT_EQ(run.s().aimpr, 100.0f);
  EXPECT_NE(run.shown().find(" WARNING\n imperviousArea < 0 in the map file\n"
                             " This will be replaced by 100\n"
                             " I.e. impervious area in the shd file will be = \n"
                             " to impervious area in the map file\n"
                             " Please fix map file to desired value\n"
                             "Hit enter to continue - ctrl C to stop\n"),
            std::string::npos);
}

// A negative first value would select a unit that needs the cell size, not known yet.
TEST(MapBlocks, AFractionBlockWithANegativeFirstValueIsRefused) {
  // The first value of the fraction block is changed from 50 to -50.
  MapRun run(
      replaced(map_fixture("ensim_4x3.map"), "fraction in basin\n50", "fraction in basin\n-50"));
  Stop stop = stop_of([&] { read_blocks(run); });
  EXPECT_STREQ(stop.what(), "Program aborted: the unit of the fraction block cannot be used");
  EXPECT_EQ(stop.exit_status(), 1);
}

// Counts that large are refused by the header of any map smaller than 20 GB; past it, the grid
// store still refuses them.
TEST(MapBlocks, AGridTooLargeToRankStopsBeforeAnyAllocation) {
  // The header is read first, then the counts are raised to 100000 by 100000, 10^10 cells. The
  // block read must stop at the `area17` allocation before any grid is allocated.
  MapRun run(map_fixture("ensim_4x3.map"));
  read_map_header(run.s(), run.rt());
  run.s().xcount = 100000;
  run.s().ycount = 100000;
  Stop stop = stop_of([&] { read_first_map_blocks(run.s(), run.rt()); });
  EXPECT_STREQ(stop.what(), "**Allocation failed for area17 in zela l303**");
  EXPECT_FALSE(run.s().ELV_2D.allocated());
}

// Lines of the run log are never cut: each table row of a grid of 1000 columns is one line.
TEST(MapBlocks, TheTablesOfAWideGridAreWrittenWhole) {
  // The map is cut before its blocks and rebuilt as one row of 1000 cells, so the width of each
  // table line grows with the column count.
  const int n = 1000;
  std::string map = replaced(map_fixture("ensim_4x3.map"), ":xCount 4", ":xCount 1000");
  map = replaced(map, ":yCount 3", ":yCount 1");
  map = map.substr(0, map.find("elevation"));
  auto row = [&](const std::string& v) {
    std::string r;
    for (int j = 0; j < n; ++j) r += v + " ";
    return r + "\n";
  };
  map += "elevation\n" + row("7") + "fraction\n" + row("100") + "direction\n" + row("2");
  MapRun run(map);
  read_blocks(run);
  const std::string log = run.file("zel_info.txt");
  std::vector<std::string> got;
  for (std::size_t at = 0, nl; (nl = log.find('\n', at)) != std::string::npos; at = nl + 1) {
    got.push_back(log.substr(at, nl - at));
  }
  // Fourteen lines: 3 echoed comment lines, then a fraction table of 5 lines and a direction table
  // of 6.
  ASSERT_EQ(got.size(), 3u + 5u + 6u);  // the comment echo, then the two tables
  std::string fractions = "   0   1", directions = "   0   1";
  for (int j = 0; j < n; ++j) fractions += " 100.", directions += "   2";
  // Two I4 labels take 8 characters. Each of the 1000 column numbers takes 5 in the fraction table
  // and 4 in the direction table.
  EXPECT_EQ(got[5].size(), 8u + 5u * n);  // the column numbers
  EXPECT_EQ(got[7], fractions);
  EXPECT_EQ(got[11].size(), 8u + 4u * n);
  EXPECT_EQ(got[13], directions);
}

// Later tables carry labels from the cell size in kilometres and the extents of the older table
// layout, may log one plane of a class grid, and may leave out the row labels.
TEST(GridTable, LabelsRowsAndColumnsFromTheCellSizeAndTheExtents) {
  // Column labels step from `jxmin` by `al_km_int` (10, 12, 14), and row labels from `iymin` (20,
  // 22). Rows are written north first, so row 2 comes before row 1.
  test::TempDir dir;
  test::ScriptedRuntime console;
  ModelState s;
  s.xcount = 3;
  s.ycount = 2;
  s.al_km_int = 2;
  s.jxmin = 10;
  s.iymin = 20;
  Array3<float> classes("ACLASS");
  classes.allocate(2, 3, 2);
  classes(2, 1, 2) = 12.5f;
  classes(1, 3, 2) = 100.0f;
  // Only plane 2 of the class grid is written, under the corner value 7.
  write_grid_table(s, console.rt(),
                   {.heading = {" class 2"},
                    .header_layout = "(2I4,<k>I5)",
                    .row_layout = "(2I4,<k>F5.0)",
                    .corner = 7},
                   classes, 2);
  // Only the map's 2 by 3 part of the ranks is written, five columns wide and without row labels.
  // `ranks(2,2)` therefore appears on the first value line and `ranks(1,3)` on the second.
  Array2<std::int32_t> ranks("RANK_2D", 3, 4);  // a spare row and column, never shown
  ranks(2, 2) = 1;
  ranks(1, 3) = 2;
  write_grid_table(s, console.rt(),
                   {.heading = {"", fit(" Grid ranking - highest =1", 80)},
                    .header_layout = "(<k>I4)",
                    .row_layout = "(<k>I5)",
                    .corner = 4,
                    .row_labels = false},
                   ranks);
  console.rt().units.flush_all();
  EXPECT_EQ(test::read_file("fort.51"),
            lines({" class 2", "   7   7    1    2    3", "   4   4   10   12   14",
                   "  22   2  12.   0.   0.", "  20   1   0.   0. 100.", "",
                   fit(" Grid ranking - highest =1", 80), "   4   4   1   2   3",
                   "   4   4  10  12  14", "    0    1    0", "    0    0    2"}));
}

}  // namespace
}  // namespace zel
