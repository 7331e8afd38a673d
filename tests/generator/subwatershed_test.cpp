/*
 * Checks how extract_subwatershed keeps the part of a drained map above the chosen outlet grids,
 * what it logs, and when it stops the run. The first two tests build a 4 x 3 map with MapRun,
 * choose the outlet (and inlets), run test::run_through_drainage, and only then extract. The last
 * two start from test::two_outlet_tree in a StateFixture, whose console input answers any pauses.
 * A stop is caught with stop_of, and its message, exit status and console text are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drainage/ranked_tree.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"
#include "support/state_fixture.h"

namespace zel {
namespace {

using test::lines;
using test::MapRun;
using test::rows_of;
using Ints = std::vector<std::vector<int>>;

// The grids of the 4 x 3 map, old rank (row, column) -> receiving grid: 1 (3,1)->5, 2 (2,1)->7,
// 3 (3,2)->8, 4 (1,1)->7, 5 (2,2)->9, 6 (3,3)->8, 7 (1,2)->9, 8 (2,3)->9, 9 (1,3)->10, and the
// outlet 10 (1,4). The chosen grid 5 arrives moved to 9, the grid it drains into.
TEST(Subwatershed, TheRunLogShowsTheOutletsTheGridsAndTheKeptTables) {
  MapRun run(test::map_up_to_reaches());
  run.s().no_outlets = 1;
  run.s().LASTGRID(1) = 5;
  test::run_through_drainage(run);
  // The drainage phases have already moved the chosen outlet, so extraction starts from grid 9.
  ASSERT_EQ(run.s().LASTGRID(1), 9);
  extract_subwatershed(run.s(), run.rt());

  const std::vector<std::vector<int>> grids = {
      {1, 3, 1, 5}, {2, 2, 1, 7}, {3, 3, 2, 8}, {4, 1, 1, 7},  {5, 2, 2, 9},
      {6, 3, 3, 8}, {7, 1, 2, 9}, {8, 2, 3, 9}, {9, 1, 3, 10}, {10, 1, 4, 0}};
  std::string expected =
      lines({list_line("passed line 1549"), "", list_line("list of outlet grids:"), list_line(1, 9),
             "", list_line("n,lg,lstgrid,i,j,rank,next")});
  // Each grid is logged as its number, 2, row, column, and its rank and receiving grid negated:
  // grid 1 at (3,1), draining to 5, becomes 1 2 3 1 -1 -5.
  for (const std::vector<int>& g : grids)
    expected += list_line(g[0], 2, g[1], g[2], -g[0], -g[3]) + "\n";
  expected += lines({list_line("lg,lstgrid,i,j,rank,next"), list_line(1, 9, 1, 3, 9, 10),
                     " " + std::string(53, '*'), " rank", "    4    7    9    0",
                     "    2    5    8    0", "    1    3    6    0", " next",
                     "    7    9   10    0", "    7    9    9    0", "    5    8    8    0"});
  const std::string log = run.file("zel_info.txt");
  // The log is compared from this marker to its end, so lines written by earlier phases do not
  // matter.
  const std::size_t at = log.find(list_line("passed line 1549"));
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(log.substr(at), expected);

  // Every grid but the outlet of the map stays, numbered as before; 9 is the new outlet.
  const ModelState& s = run.s();
  EXPECT_EQ(s.na_new, 9);
  EXPECT_EQ(rows_of(s, s.RANK_2D), (Ints{{1, 3, 6, 0}, {2, 5, 8, 0}, {4, 7, 9, 0}}));
  // The new outlet 9 at (1,3) now drains nowhere, and the map's old outlet cell holds 0 in both
  // tables.
  EXPECT_EQ(rows_of(s, s.NEXT_2D), (Ints{{5, 8, 8, 0}, {7, 9, 9, 0}, {7, 9, 0, 0}}));
  EXPECT_EQ(s.FRAC_2D(1, 3), 0.0f);
  EXPECT_EQ(s.FRAC_2D(1, 2), 1.0e6f);
  EXPECT_EQ(run.shown().find("error"), std::string::npos);
}

// Chosen outlet 2, which drains into 7: the sub-watershed holds 2, 4 and 7.
TEST(Subwatershed, AnInletGridThatIsNotAGridOfTheSubwatershedStopsTheRun) {
  const struct {
    std::vector<int> inlets;
    std::string shown;
  } cases[] = {
      {{0}, list_line("error: inlet grid #", 1, 0)},
      {{4, 11}, list_line("error: inlet grid #", 2, 11)},
      {{5}, list_line("error: inlet grid #", 1, 5)},     // outside the sub-watershed
      {{7, 4}, list_line("error: inlet grid #", 2, 4)},  // upstream of the inlet grid 7
      {{10}, list_line("error: inlet grid #", 1, 10)},   // an outlet of the map, not kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    MapRun run(test::map_up_to_reaches());
    run.s().no_outlets = 1;
    run.s().LASTGRID(1) = 2;
    run.s().no_inlets = static_cast<int>(c.inlets.size());
    for (std::size_t l = 0; l < c.inlets.size(); ++l) run.s().INLETGRID(l + 1) = c.inlets[l];
    test::run_through_drainage(run);
    // extract_subwatershed is expected to stop here, never to return.
    const Stop stop = test::stop_of([&] { extract_subwatershed(run.s(), run.rt()); });
    EXPECT_STREQ(stop.what(), "Program aborted in zel @ 2351");
    EXPECT_EQ(stop.exit_status(), 1);
    const std::string shown = run.shown();
    // The 26 characters are the newline, " is not inthe watershed." and its closing newline.
    EXPECT_EQ(shown.substr(shown.size() - c.shown.size() - 26),
              c.shown + "\n is not inthe watershed.\n");
  }
}

TEST(Subwatershed, AnOutletEntryThatNamesNoGridStopsTheRun) {
  test::StateFixture f;
  ModelState& s = f.s = test::two_outlet_tree();
  // Outlet entry 2 is 0, which names no grid; there are no inlets.
  test::choose(s, {6, 0}, {});
  const Stop stop = test::stop_of([&] { extract_subwatershed(s, f.rt); });
  EXPECT_STREQ(stop.what(), "Program aborted in zel: outlet grid 0 is not a grid of the map");
  EXPECT_EQ(stop.exit_status(), 1);
  EXPECT_EQ(f.con.shown(),
            lines({list_line("error: outlet grid #", 2, 0), " is not a grid of the map."}));
}

TEST(Subwatershed, DebugLevelOnePausesBetweenTheSteps) {
  // One empty line answers each of the five pauses that debug level 1 shows.
  test::StateFixture f(test::repeated("\n", 5));
  ModelState& s = f.s = test::two_outlet_tree();
  s.iopt = 1;
  test::choose(s, {6}, {4});
  extract_subwatershed(s, f.rt);
  EXPECT_EQ(f.con.shown(), lines({"PAUSE 2", "PAUSE 32", "PAUSE 33", "PAUSE 4", "PAUSE 6"}));
  EXPECT_EQ(s.na_new, 4);
}

}  // namespace
}  // namespace zel
