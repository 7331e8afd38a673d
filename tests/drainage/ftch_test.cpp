/*
 * Checks ftch, which gives each lake grid a fetch in eight directions, and compute_fetch, the same
 * sweep over an already allocated FETCH_2D. lake_state ranks a run of same-reach cells as basin
 * grids, and run_ftch returns the console text and the run log. The cases cover a row, a diagonal,
 * the per-direction listings, outlets and unranked lake cells, the stop on a second allocation,
 * and agreement with a literal cell-by-cell walk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "drainage/drainage.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "runtime/stop.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::make_grid_state;
using test::random_grid_state;
using test::read_file;
using test::ScriptedRuntime;
using test::TempDir;

// A grid whose cells of `lake` carry reach number `reach` and are ranked basin grids, highest in
// the order given.
ModelState lake_state(std::int32_t ycount, std::int32_t xcount,
                      std::initializer_list<std::pair<std::int32_t, std::int32_t>> lake,
                      std::int32_t reach) {
  ModelState s = make_grid_state(ycount, xcount);
  float elevation = 100;
  for (auto [j, i] : lake) {
    // Each listed cell is one metre lower than the one before, so rank_by_elevation ranks them in
    // the listed order.
    s.ELV_2D(j, i) = elevation--;
    s.IREACH_2D(j, i) = reach;
  }
  // na and naa both take the ranked count, so no ranked cell acts as an outlet.
  s.na = s.naa = rank_by_elevation(s.ELV_2D, ycount, xcount, s.RANK_2D, s.YYY, s.XXX);
  return s;
}

struct FetchRun {
  std::string shown;
  std::string run_log;
};

// Runs ftch with the run log open on unit 51, as the main program has it.
FetchRun run_ftch(ModelState& s) {
  ScriptedRuntime con;
  // ftch writes its listings to unit 51, so it must be open before the call.
  con.rt().units.open_or_stop(51, "zel_info.txt", FileStatus::unknown);
  ftch(s, con.rt());
  con.rt().units.close(51);
  return {con.shown(), read_file("zel_info.txt")};
}

TEST(Ftch, LakeRowOfFourCells) {
  TempDir dir;
  ModelState s = lake_state(5, 8, {{3, 3}, {3, 4}, {3, 5}, {3, 6}}, 1);
  const FetchRun run = run_ftch(s);
  EXPECT_EQ(run.shown, " reachcount=           1 in ftch\n");
  // Column 3 walks east through columns 4, 5 and 6 and stops at column 7, which has reach 0,
  // giving 3 + 0.5 = 3.5; column 6 has no lake ahead and keeps 0.5.
  const float east[] = {3.5f, 2.5f, 1.5f, 0.5f};
  for (std::int32_t i = 3; i <= 6; ++i) {
    EXPECT_EQ(s.FETCH_2D(3, i, 2), east[i - 3]) << i;
    EXPECT_EQ(s.FETCH_2D(3, i, 6), east[6 - i]) << i;
    // No lake lies north, south or across a corner, so those fetches are the bare 0.5 or 0.7.
    for (int d : {4, 8}) EXPECT_EQ(s.FETCH_2D(3, i, d), 0.5f) << i;
    for (int d : {1, 3, 5, 7}) EXPECT_EQ(s.FETCH_2D(3, i, d), 0.7f) << i;
  }
  EXPECT_EQ(s.FETCH_2D(3, 2, 2), 0.0f) << "not a lake cell";
  EXPECT_EQ(run.run_log, read_file(ZEL_TEST_DATA "/drainage/lake_row_run_log.txt"));
}

TEST(Ftch, DiagonalLake) {
  TempDir dir;
  ModelState s = lake_state(6, 6, {{2, 2}, {3, 3}, {4, 4}}, 2);
  const FetchRun run = run_ftch(s);
  // North-east from (2,2) the walk passes (3,3) at sqrt(2) and (4,4) at sqrt(8), then meets reach
  // 0, so two is about 3.53 and one about 2.11; the listing cuts them to 3 and 2, and the 0.7 of
  // (4,4) to 0.
  const float one = std::sqrt(2.0f) + 0.7f, two = std::sqrt(8.0f) + 0.7f;
  EXPECT_EQ(s.FETCH_2D(2, 2, 1), two);
  EXPECT_EQ(s.FETCH_2D(3, 3, 1), one);
  EXPECT_EQ(s.FETCH_2D(4, 4, 1), 0.7f);
  EXPECT_EQ(s.FETCH_2D(2, 2, 5), 0.7f);
  EXPECT_EQ(s.FETCH_2D(3, 3, 5), one);
  EXPECT_EQ(s.FETCH_2D(4, 4, 5), two);
  // The north-east listing, northern row first: 3, 2 and 0 on the diagonal.
  EXPECT_EQ(run.run_log.substr(0, run.run_log.find(" to the east")),
            " to the north east\n"
            "    0    0    0    0    0    0\n"
            "    0    0    0    0    0    0\n"
            "    0    0    0    0    0    0\n"
            "    0    0    2    0    0    0\n"
            "    0    3    0    0    0    0\n"
            "    0    0    0    0    0    0\n");
}

TEST(Ftch, WithoutLakesEveryListingIsZeros999ToALine) {
  TempDir dir;
  // 1001 columns overflow the 999 values a listed line holds, leaving 2 on a second line.
  ModelState s = lake_state(2, 1001, {}, 0);
  const FetchRun run = run_ftch(s);
  EXPECT_EQ(run.shown, " reachcount=           0 in ftch\n");
  std::string row;
  for (int i = 0; i < 999; ++i) row += "    0";
  row += "\n    0    0\n";
  std::string expected;
  for (const char* heading :
       {"north east", "east", "south east", "south", "south west", "west", "north west", "north"})
    expected += std::string(" to the ") + heading + "\n" + row + row;
  EXPECT_EQ(run.run_log, expected);
}

TEST(Ftch, OnlyBasinGridsGetAFetchButEveryLakeCellCarriesTheLine) {
  TempDir dir;
  // (3,2) is unranked and (3,4) an outlet, both of the lake; (3,3) is the only lake grid.
  ModelState s = make_grid_state(5, 6);
  s.IREACH_2D(3, 2) = s.IREACH_2D(3, 3) = s.IREACH_2D(3, 4) = s.IREACH_2D(3, 5) = -4;
  s.ELV_2D(3, 3) = 50;
  s.ELV_2D(3, 4) = 40;
  s.ELV_2D(3, 5) = 30;
  s.na = rank_by_elevation(s.ELV_2D, 5, 6, s.RANK_2D, s.YYY, s.XXX);
  s.naa = 1;
  const FetchRun run = run_ftch(s);
  EXPECT_EQ(run.shown, " reachcount=           0 in ftch\n")
      << "negative reaches count as lakes only";
  // East from (3,3) the walk passes (3,4) and (3,5) and stops at column 6, the edge, giving 2.5;
  // west it passes (3,2) and stops at column 1, giving 1.5.
  EXPECT_EQ(s.FETCH_2D(3, 3, 2), 2.5f);
  EXPECT_EQ(s.FETCH_2D(3, 3, 6), 1.5f);
  for (std::int32_t i : {2, 4, 5})
    for (int d = 1; d <= 8; ++d) EXPECT_EQ(s.FETCH_2D(3, i, d), 0.0f) << i << " " << d;
}

TEST(Ftch, ASecondAllocationStopsAfterTheConsoleLine) {
  TempDir dir;
  ModelState s = lake_state(3, 3, {{2, 2}}, 1);
  run_ftch(s);
  // A fresh console shows that the reachcount line comes before the stop.
  ScriptedRuntime con;
  try {
    ftch(s, con.rt());
    FAIL() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_STREQ(stop.what(), "**Allocation failed  in fetch_2d @41**");
    EXPECT_EQ(stop.exit_status(), 1);
  }
  EXPECT_EQ(con.shown(), " reachcount=           1 in ftch\n");
}

// The fetch as first described: from every lake grid, walk each direction cell by cell while the
// cell lies strictly inside the edge ahead and belongs to the same lake.
void literal_fetch(ModelState& s) {
  // Index 0 pads the table so direction numbers index it from 1; h is 0.5 across a side and 0.7
  // across a corner.
  const struct {
    int dr, dc;
    float h;
  } walks[9] = {{0, 0, 0},      {1, 1, 0.7f},  {0, 1, 0.5f},  {-1, 1, 0.7f}, {-1, 0, 0.5f},
                {-1, -1, 0.7f}, {0, -1, 0.5f}, {1, -1, 0.7f}, {1, 0, 0.5f}};
  s.FETCH_2D.allocate(s.ycount, s.xcount, 8);
  for (int d = 1; d <= 8; ++d) {
    const auto& w = walks[d];
    for (std::int32_t n = 1; n <= s.naa; ++n) {
      const std::int32_t j = s.YYY(n), i = s.XXX(n);
      if (s.IREACH_2D(j, i) == 0) continue;
      s.FETCH_2D(j, i, d) = w.h;
      std::int32_t r = j + w.dr, c = i + w.dc;
      for (int k = 1;; ++k, r += w.dr, c += w.dc) {
        // The next cell must lie strictly inside the edge ahead, so the last row or column is
        // never entered: with xcount 6 an eastward walk never reaches column 6.
        if (w.dr > 0 && !(r < s.ycount)) break;
        if (w.dr < 0 && !(r > 1)) break;
        if (w.dc > 0 && !(c < s.xcount)) break;
        if (w.dc < 0 && !(c > 1)) break;
        if (s.IREACH_2D(r, c) != s.IREACH_2D(j, i)) break;
        const float fk = static_cast<float>(k);
        // A diagonal run of k cells spans sqrt(2k²): sqrt(2) at k 1, sqrt(8) at k 2.
        const float distance = w.dr != 0 && w.dc != 0 ? std::sqrt(fk * fk + fk * fk) : fk;
        s.FETCH_2D(j, i, d) = distance + w.h;
      }
    }
  }
}

TEST(Ftch, RunLengthSweepEqualsTheCellByCellWalkOnRandomLakes) {
  const std::int32_t reaches[] = {0, 0, 0, 1, 1, 1, 1, 2, -3};
  std::mt19937 rng(107);
  for (int trial = 0; trial < 300; ++trial) {
    ModelState fast =
        random_grid_state(rng, 12, [&](ModelState& s, std::int32_t j, std::int32_t i) {
          s.IREACH_2D(j, i) = reaches[rng() % std::size(reaches)];
          s.ELV_2D(j, i) = static_cast<float>(static_cast<int>(rng() % 20) - 2);
        });
    const std::int32_t ycount = fast.ycount, xcount = fast.xcount;
    fast.na = rank_by_elevation(fast.ELV_2D, ycount, xcount, fast.RANK_2D, fast.YYY, fast.XXX);
    // naa is drawn from 0 to na, so some ranked cells act as outlets and get no fetch.
    fast.naa = fast.na == 0 ? 0 : static_cast<std::int32_t>(rng() % (fast.na + 1));
    ModelState literal = fast;

    // compute_fetch needs FETCH_2D allocated, whereas literal_fetch allocates its own.
    fast.FETCH_2D.allocate(ycount, xcount, 8);
    compute_fetch(ranks_of(fast), fast.IREACH_2D, fast.FETCH_2D);
    literal_fetch(literal);
    for (int d = 1; d <= 8; ++d)
      for (std::int32_t j = 1; j <= ycount; ++j)
        for (std::int32_t i = 1; i <= xcount; ++i)
          ASSERT_EQ(fast.FETCH_2D(j, i, d), literal.FETCH_2D(j, i, d))
              << "trial " << trial << " cell " << j << "," << i << " direction " << d;
  }
}

}  // namespace
}  // namespace zel
