/*
 * Checks arrange, which ranks cells by elevation, reports the outlets, asks two questions through
 * a scripted console and accumulates drainage areas in rank order, plus rank_by_elevation called
 * on its own. A plain repeated-search ranking serves as the reference for ties and special float
 * values. Each scripted input is one empty line for the "Hit enter" prompt, then the answer to the
 * parallel-ordering question. Expected values come from the console text, the rank and area grids,
 * YYY and XXX, and the files the ordering writes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "drainage/drainage.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "runtime/stop.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::four_by_four_basin;
using test::make_grid_state;
using test::random_grid_state;
using test::rows_from_north;
using test::ScriptedRuntime;
using test::set_from_north;
using test::TempDir;

// The text shown after the outlet lines for a run with one outlet; the empty-grid test swaps its
// count to 0.
const std::string kReport =
    " We have found            1outlets\n"
    " If this is not correct, check that all receiving grids\n"
    " have the same elv &  > 0.0  (e.g.0.001) and frac = 0\n"
    "Hit enter to continue or Ctrl C to quit\n"
    "\n"
    " Arrange grids for // computing y/n ?\n"
    "\n";

TEST(Arrange, RanksFourByFourBasinFindsItsOutletAndAccumulatesAreas) {
  TempDir dir;
  ModelState s = four_by_four_basin();
  ScriptedRuntime con("\nn\n");
  arrange(s, con.rt());

  // The outlet is rank 5 at row 1, column 3, with area 0; each field is five characters wide.
  EXPECT_EQ(con.shown(), " outlet grid rank,row,col,frac    5    1    3    0\n" + kReport);
  EXPECT_EQ(s.na, 5);
  // na counts all ranked cells and naa the basin grids, so the one outlet accounts for the
  // difference of 1.
  EXPECT_EQ(s.naa, 4);
  EXPECT_EQ(s.outlets_found, 1);
  EXPECT_EQ(rows_from_north(s.RANK_2D, 4, 4),
            (std::vector<std::vector<std::int32_t>>{
                {0, 0, 0, 0}, {0, 1, 3, 0}, {0, 2, 4, 0}, {0, 0, 5, 0}}));
  // Rows grow northward here: rank 1 at (3,2) is the top-left cell of the printed grid.
  const std::int32_t rows[] = {3, 2, 3, 2, 1}, cols[] = {2, 2, 3, 3, 3};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(s.YYY(n), rows[n - 1]) << n;
    EXPECT_EQ(s.XXX(n), cols[n - 1]) << n;
  }

  // Each grid starts from its own area in km2 and adds its feeders in the fixed neighbour order:
  // west (2,2), then north-west (3,2), then north (3,3).
  const float top_left = 1.0e6f * 1.0e-6f, top_right = 0.5e6f * 1.0e-6f;
  const float left = 0.25e6f * 1.0e-6f;
  // The sum is built in the same order as the accumulation so the float result matches exactly: 1
  // + 0.25 + 1 + 0.5 = 2.75.
  float outlet_feeder = 1.0e6f * 1.0e-6f;
  outlet_feeder += left;
  outlet_feeder += top_left;
  outlet_feeder += top_right;
  EXPECT_EQ(
      rows_from_north(s.DA_2D, 4, 4),
      (std::vector<std::vector<float>>{
          {0, 0, 0, 0}, {0, top_left, top_right, 0}, {0, left, outlet_feeder, 0}, {0, 0, 0, 0}}));
  EXPECT_EQ(rows_from_north(s.DA_NCA_2D, 4, 4), test::zeros<float>(4, 4)) << "nca_flag is off";
  for (std::int32_t j = 1; j <= 4; ++j) {
    for (std::int32_t i = 1; i <= 4; ++i) {
      // Ranking zeroes the working copy of every ranked cell and leaves the others at their
      // elevation.
      EXPECT_EQ(s.DUMMY(j, i), s.RANK_2D(j, i) > 0 ? 0.0f : s.ELV_2D(j, i));
    }
  }
  EXPECT_FALSE(std::filesystem::exists("fort.1000")) << "no parallel ordering asked for";
}

TEST(Arrange, EqualElevationsRankFromTheSouthRowThenFromTheWest) {
  ModelState s = make_grid_state(4, 8);
  s.ELV_2D(4, 2) = 120;
  s.ELV_2D(2, 5) = 100;
  s.ELV_2D(1, 7) = 100;
  s.ELV_2D(3, 3) = 50;
  s.ELV_2D(3, 6) = 50;
  // Ties break by visiting order: of the two 100s, (1,7) in the southern row comes before (2,5),
  // and of the 50s in row 3, column 3 comes before column 6.
  s.na = rank_by_elevation(s.ELV_2D, 4, 8, s.RANK_2D, s.YYY, s.XXX);
  EXPECT_EQ(s.na, 5);
  EXPECT_EQ(s.RANK_2D(4, 2), 1);
  EXPECT_EQ(s.RANK_2D(1, 7), 2);
  EXPECT_EQ(s.RANK_2D(2, 5), 3);
  EXPECT_EQ(s.RANK_2D(3, 3), 4);
  EXPECT_EQ(s.RANK_2D(3, 6), 5);
}

// The ranking as first described: search the whole grid for the highest value left, rank every
// cell holding exactly that value in visiting order, clear it, and repeat until none is above 0.
std::int32_t literal_ranking(ModelState& s) {
  // Only the grid proper is cleared; the spare row and column are left alone.
  for (std::int32_t j = 1; j <= s.ycount; ++j)
    for (std::int32_t i = 1; i <= s.xcount; ++i) {
      s.DUMMY(j, i) = s.ELV_2D(j, i);
      s.RANK_2D(j, i) = 0;
    }
  std::int32_t n = 0;
  for (;;) {
    // Starting from 0 means only values strictly above 0 are ever ranked; NaN never compares
    // greater, so it is never picked.
    float level = 0.0f;
    for (std::int32_t j = 1; j <= s.ycount; ++j)
      for (std::int32_t i = 1; i <= s.xcount; ++i)
        if (s.DUMMY(j, i) > level) level = s.DUMMY(j, i);
    if (level == 0.0f) return n;
    for (std::int32_t j = 1; j <= s.ycount; ++j)
      for (std::int32_t i = 1; i <= s.xcount; ++i)
        if (s.DUMMY(j, i) == level) {
          ++n;
          s.YYY(n) = j;
          s.XXX(n) = i;
          s.RANK_2D(j, i) = n;
          s.DUMMY(j, i) = 0.0f;
        }
  }
}

TEST(Arrange, SortedRankingEqualsTheRepeatedSearchOnGridsFullOfTies) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Covers negative zero, a subnormal, duplicates, both infinities and NaN; +inf ranks first and
  // the rest at or below 0 stay unranked.
  const float values[] = {-5, -0.0f, 0, 1e-40f, 0.001f, 0.5f, 1, 1, 2, 3, 3, 100, inf, -inf, nan};
  std::mt19937 rng(6);
  for (int trial = 0; trial < 300; ++trial) {
    ModelState fast =
        random_grid_state(rng, 12, [&](ModelState& s, std::int32_t j, std::int32_t i) {
          // Every third trial uses tenths from 0 to 99.9 instead, giving fewer ties.
          s.ELV_2D(j, i) = trial % 3 == 0 ? static_cast<float>(rng() % 1000) / 10.0f
                                          : values[rng() % std::size(values)];
        });
    const std::int32_t ycount = fast.ycount, xcount = fast.xcount;
    ModelState literal = fast;
    const std::int32_t na =
        rank_by_elevation(fast.ELV_2D, ycount, xcount, fast.RANK_2D, fast.YYY, fast.XXX);
    ASSERT_EQ(na, literal_ranking(literal)) << trial;
    // One more row and column take in the spare ones, which must end equal as well.
    ASSERT_EQ(rows_from_north(fast.RANK_2D, ycount + 1, xcount + 1),
              rows_from_north(literal.RANK_2D, ycount + 1, xcount + 1))
        << trial;
    for (std::int32_t n = 1; n <= na; ++n) {
      ASSERT_EQ(fast.YYY(n), literal.YYY(n));
      ASSERT_EQ(fast.XXX(n), literal.XXX(n));
    }
  }
}

TEST(Arrange, OutletsAreRankedCellsWithNoAreaInTheBasin) {
  // One row of cells from 60 down to 10; only the fractions differ.
  ModelState s = make_grid_state(1, 6);
  set_from_north<float>(s.ELV_2D, {{60, 50, 40, 30, 20, 10}});
  set_from_north<float>(
      s.FRAC_2D, {{0, -2.5f, 1e-30f, std::numeric_limits<float>::quiet_NaN(), 1e6f, -123456.0f}});
  s.ELV_2D(1, 4) = std::numeric_limits<float>::quiet_NaN();  // never ranked, whatever its area
  ScriptedRuntime con("\nn\n");
  arrange(s, con.rt());
  // NaN at (1,4) leaves five ranked cells.
  EXPECT_EQ(s.na, 5);
  // Outlets are ranked cells whose area is 0 or below: (1,1), (1,2) and (1,6); 1e-30 is above 0,
  // so (1,3) stays a basin grid with (1,5).
  EXPECT_EQ(s.outlets_found, 3);
  EXPECT_EQ(s.naa, 2);
  // Each outlet line is 51 characters; -2.5 prints as -2, and -123456 needs more than five places,
  // so it prints as asterisks.
  EXPECT_EQ(con.shown().substr(0, 3 * 51),
            " outlet grid rank,row,col,frac    1    1    1    0\n"
            " outlet grid rank,row,col,frac    2    1    2   -2\n"
            " outlet grid rank,row,col,frac    5    1    6*****\n");
  EXPECT_EQ(s.RANK_2D(1, 4), 0);
}

TEST(Arrange, OnlyALowercaseYStartsTheParallelOrdering) {
  const struct {
    const char* typed;
    bool ordered;
  } cases[] = {{"y", true},  {"yes", true}, {"\n\n  y", true}, {"Y", false},
               {"n", false}, {"no", false}, {"'y'", true}};
  for (const auto& c : cases) {
    TempDir dir;
    ModelState s = four_by_four_basin();
    ScriptedRuntime con(std::string("\n") + c.typed + "\n");
    arrange(s, con.rt());
    EXPECT_EQ(std::filesystem::exists("LoopsByOrder.txt"), c.ordered) << c.typed;
    // In this basin (2,3) has level 2 once ordering runs, and stays 0 otherwise.
    EXPECT_EQ(s.ORDER_2D(2, 3) != 0, c.ordered) << c.typed;
  }
}

TEST(Arrange, EndOfInputAtTheQuestionEndsTheRunWithAReadError) {
  // With no input the "Hit enter" read fails; with one empty line the question's read fails; both
  // stop with status 2.
  for (const char* typed : {"", "\n"}) {
    ModelState s = four_by_four_basin();
    ScriptedRuntime con(typed);
    try {
      arrange(s, con.rt());
      FAIL() << "no stop";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.exit_status(), 2);
    }
  }
}

TEST(Arrange, WithNothingAboveZeroStillReportsAndAsks) {
  TempDir dir;
  ModelState s = make_grid_state(3, 3);
  s.FRAC_2D.fill(1e6f);
  s.RANK_2D.fill(7);  // cleared over the grid; the spare row and column are never touched
  ScriptedRuntime con("\ny\n");
  arrange(s, con.rt());
  EXPECT_EQ(s.na, 0);
  EXPECT_EQ(s.naa, 0);
  EXPECT_EQ(s.outlets_found, 0);
  EXPECT_EQ(rows_from_north(s.RANK_2D, 3, 3), test::zeros<std::int32_t>(3, 3));
  // Row 4 and column 4 lie past the 3-by-3 grid.
  EXPECT_EQ(s.RANK_2D(4, 4), 7);
  std::string report = kReport;
  report.replace(report.find("1outlets"), 1, "0");
  // The ordering's console line shows na and, with no basin grid, 0 for its order.
  EXPECT_EQ(con.shown(), report + "            0           0\n");
  // With no basin grid the listing holds only its header.
  EXPECT_EQ(test::read_file("LoopsByOrder.txt"), "       GridOrder     Start\n");
  EXPECT_EQ(rows_from_north(s.DA_2D, 3, 3), test::zeros<float>(3, 3));
}

TEST(Arrange, BorderGridsTakeNoInflowAndAreReportedOncePerPass) {
  // (2,1) lies in the western column, fed by (2,2) which drains west into it.
  ModelState s = make_grid_state(3, 3);
  // (2,2) at 9 ranks first and (2,1) at 5 second; code 6 at (2,2) sends it west.
  set_from_north<float>(s.ELV_2D, {{0, 0, 0}, {5, 9, 0}, {0, 0, 0}});
  set_from_north<float>(s.FRAC_2D, {{0, 0, 0}, {3e6f, 2e6f, 0}, {0, 0, 0}});
  s.FRAC_NCA_2D = s.FRAC_2D;
  s.FRAC_NCA_2D(2, 2) = 1e6f;
  s.S_2D(2, 2) = 6;
  const std::string warning = " WARNING: missing blank edge(s) - crash possible\n";
  for (bool nca : {false, true}) {
    ModelState t = s;
    t.nca_flag = nca;
    ScriptedRuntime con("\nn\n");
    arrange(t, con.rt());
    std::string shown = con.shown();
    // One warning per border grid per pass: the area pass, then the pass over FRAC_NCA_2D when
    // nca_flag is set.
    EXPECT_EQ(shown.substr(shown.size() - warning.size() * (nca ? 2 : 1)),
              nca ? warning + warning : warning);
    // The border grid keeps only its own area, 3, without the 2 from (2,2).
    EXPECT_EQ(t.DA_2D(2, 1), 3e6f * 1.0e-6f);
    EXPECT_EQ(t.DA_2D(2, 2), 2e6f * 1.0e-6f);
    EXPECT_EQ(t.DA_NCA_2D(2, 2), nca ? 1e6f * 1.0e-6f : 0.0f);
    EXPECT_EQ(t.DA_NCA_2D(2, 1), nca ? 3e6f * 1.0e-6f : 0.0f);
  }
}

TEST(Arrange, AGridDrainingToAnEarlierRankPassesNothingOn) {
  // Equal elevations in one row: the western cell ranks first, so the eastern one, draining west
  // into it, adds nothing; the western one, draining east, passes its area on.
  ModelState s = make_grid_state(3, 5);
  set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0, 0}, {0, 7, 7, 7, 0}, {0, 0, 0, 0, 0}});
  set_from_north<float>(s.FRAC_2D, {{0, 0, 0, 0, 0}, {0, 1e6f, 1e6f, 1e6f, 0}, {0, 0, 0, 0, 0}});
  set_from_north<std::int32_t>(s.S_2D, {{0, 0, 0, 0, 0}, {0, 2, 0, 6, 0}, {0, 0, 0, 0, 0}});
  ScriptedRuntime con("\nn\n");
  // Ranks run (2,2), (2,3), (2,4). When (2,3) sums its feeders, (2,2) is done and adds 1, but
  // (2,4) ranks later and still holds 0.
  arrange(s, con.rt());
  EXPECT_EQ(s.DA_2D(2, 2), 1e6f * 1.0e-6f);
  EXPECT_EQ(s.DA_2D(2, 3), 1e6f * 1.0e-6f + 1e6f * 1.0e-6f);
  EXPECT_EQ(s.DA_2D(2, 4), 1e6f * 1.0e-6f);
}

}  // namespace
}  // namespace zel
