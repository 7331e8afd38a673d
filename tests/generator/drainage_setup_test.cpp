#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::kDrainageBlockTables;
using test::kFort40DrainageBlocks;
using test::lines;
using test::map_fixture;
using test::MapRun;
using test::replaced;
using test::rows_of;
using test::stop_of;

void run_to_drainage(MapRun& run) {
  test::read_blocks(run);
  compute_cell_areas(run.s(), run.rt());
  set_up_drainage(run.s(), run.rt());
}

template <class T>
std::vector<T> first_entries(const Array1<T>& a, int n) {
  std::vector<T> r;
  for (int k = 1; k <= n; ++k) r.push_back(a(k));
  return r;
}

using Ints = std::vector<std::vector<int>>;

// The ranks of the fixture, highest first (equal elevations from the south, then from the west):
// 1 (3,1)  2 (2,1)  3 (3,2)  4 (1,1)  5 (2,2)  6 (3,3)  7 (1,2)  8 (2,3)  9 (1,3), and the outlet
// 10 (1,4), whose in-basin percentage is 0.
TEST(DrainageSetup, BothLayoutsReadTheRiverClassContourChannelAndReachBlocks) {
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    SCOPED_TRACE(fixture);
    MapRun run(map_fixture(fixture));
    run_to_drainage(run);
    const ModelState& s = run.s();
    ASSERT_EQ(s.na, 10);
    ASSERT_EQ(s.naa, 9);
    EXPECT_EQ(rows_of(s, s.IAK), (Ints{{1, 1, 1, 0}, {1, 2, 2, 0}, {1, 2, 2, 0}}));
    EXPECT_EQ(rows_of(s, s.IROUGH_2D), (Ints{{2, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}}));
    EXPECT_EQ(rows_of(s, s.ICHNL_2D), (Ints{{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}}));
    EXPECT_EQ(rows_of(s, s.IREACH_2D), (Ints{{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(s.nrvr, 2);
    EXPECT_EQ(first_entries(s.IBN, 10), (std::vector<int>{1, 1, 1, 1, 2, 1, 2, 2, 2, 0}));
    EXPECT_EQ(s.COMMENT.str(), fit("reach", 80));
    for (const Array1<float>* a : {&s.MNDR, &s.AA4, &s.THETA, &s.RLAKE}) {
      EXPECT_EQ(a->size(), 10) << a->name();
    }
    EXPECT_EQ(s.RIVTYPE.size(), 10);
    EXPECT_TRUE(s.FETCH_2D.allocated());
    EXPECT_NE(run.shown().find(" No of river classes found in the map file =           2\n"
                               " This should match the number specified in the par file\n\n"
                               "Hit enter if ok\n"),
              std::string::npos);
    // Only an older-layout map shows its river-class rows on the console.
    EXPECT_EQ(run.shown().find("\n 1 1 1 0\n 1 2 2 0\n 1 2 2 0\n") != std::string::npos,
              std::string(fixture) == "older_4x3.map");
  }
}

// The tables carry the labels of a 1 km cell; the corner fields of the river-class table hold
// the column of the last basin grid (rank 9, column 3).
TEST(DrainageSetup, TheRunLogShowsATablePerBlockByteForByte) {
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    SCOPED_TRACE(fixture);
    MapRun run(map_fixture(fixture));
    run_to_drainage(run);
    const std::string log = run.file("zel_info.txt");
    const std::size_t at = log.find(fit("river class", 80));
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.substr(at, kDrainageBlockTables.size()), kDrainageBlockTables);
  }
}

TEST(DrainageSetup, TheOlderLayoutCopiesTheFourBlocksToFort40) {
  MapRun run(map_fixture("older_4x3.map"));
  run_to_drainage(run);
  const std::string fort40 = run.file("fort.40");
  ASSERT_GE(fort40.size(), kFort40DrainageBlocks.size());
  EXPECT_EQ(fort40.substr(fort40.size() - kFort40DrainageBlocks.size()), kFort40DrainageBlocks);
}

TEST(DrainageSetup, WithoutAChosenOutletTheLastGridIsTheOutletOfTheMap) {
  MapRun run(map_fixture("ensim_4x3.map"));
  run_to_drainage(run);
  EXPECT_EQ(run.s().LASTGRID(1), 10);
  EXPECT_EQ(run.s().no_outlets, 1);
  EXPECT_EQ(run.file("zel_info.txt").find("revised outlet grids"), std::string::npos);
}

TEST(DrainageSetup, ChosenOutletsMoveToTheGridsTheyDrainInto) {
  MapRun run(map_fixture("ensim_4x3.map"));
  run.s().no_outlets = 2;
  run.s().LASTGRID(1) = 5;  // (2,2) drains south-east into (1,3), rank 9
  run.s().LASTGRID(2) = 9;  // (1,3) drains east into the outlet of the map, rank 10
  run_to_drainage(run);
  EXPECT_EQ(run.s().LASTGRID(1), 9);
  EXPECT_EQ(run.s().LASTGRID(2), 10);
  EXPECT_EQ(run.s().no_outlets, 2);
  EXPECT_NE(run.file("zel_info.txt")
                .find(lines({list_line("revised outlet grids to receiving grids:"),
                             list_line(1, 5, " > ", 9), list_line(2, 9, " > ", 10), ""})),
            std::string::npos);
}

// A chosen outlet that leads outside the grids of the map stops the run, after every entry has
// been revised and reported, never looking up a rank outside the lists.
TEST(DrainageSetup, AChosenOutletThatLeadsNowhereStopsTheRun) {
  struct Case {
    const char* name;
    std::vector<int> chosen;
    std::string shown;   // the values line after "na,naa,lastgrid"
    std::string logged;  // an entry that names a grid is still revised and logged
    bool no_outlet_in_map = false;
  };
  const std::vector<Case> cases = {
      {"an outlet of the map, which drains nowhere",
       {5, 10},
       list_line(10, 9, 0),
       list_line(1, 5, " > ", 9) + "\n" + list_line(2, 10, " > ", 0)},
      {"a rank beyond na", {11, 5}, list_line(10, 9, 11), list_line(2, 5, " > ", 9)},
      {"a negative rank", {-3}, list_line(10, 9, -3), ""},
      {"a map error at the last grid gives na+1",
       {10},
       list_line(10, 10, 11),
       list_line(1, 10, " > ", 11),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string map = map_fixture("ensim_4x3.map");
    // With the outlet cell inside the basin the map has no outlet, and the last grid, whose
    // direction names no neighbour, is linked to na+1.
    if (c.no_outlet_in_map)
      map = replaced(map, "100 100 100 0\ndrainage", "100 100 100 100\ndrainage");
    MapRun run(map);
    run.s().no_outlets = static_cast<int>(c.chosen.size());
    for (std::size_t l = 0; l < c.chosen.size(); ++l) run.s().LASTGRID(l + 1) = c.chosen[l];
    Stop stop = stop_of([&] { run_to_drainage(run); });
    EXPECT_STREQ(stop.what(), "Program aborted");
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_NE(run.shown().find(" It looks like you have picked a lastgrid outside\n"
                               " the original modelled watershed - in one of the \n"
                               " receiving grids. Please reselect more upstream\n"
                               " na,naa,lastgrid\n" +
                               c.shown + "\n\n"),
              std::string::npos)
        << run.shown();
    if (!c.logged.empty()) {
      EXPECT_NE(run.file("zel_info.txt").find(c.logged), std::string::npos);
    }
  }
}

// A basin grid whose river class is outside 1..na gets a warning and a pause; the run goes on.
TEST(DrainageSetup, ARiverClassOutsideOneToNaIsReportedAndKept) {
  std::string map = replaced(map_fixture("ensim_4x3.map"), "river class\n1 1 1 0\n1 2 2 0\n1 2 2 0",
                             "river class\n0 1 1 7\n1 10 2 0\n1 2 11 0");
  MapRun run(map);
  run_to_drainage(run);
  const ModelState& s = run.s();
  EXPECT_EQ(first_entries(s.IBN, 10), (std::vector<int>{0, 1, 1, 1, 10, 1, 2, 2, 11, 0}));
  EXPECT_EQ(s.nrvr, 11);  // the unranked cell with class 7 counts too, and 11 is the largest
  const std::string warning =
      list_line("iak value not defined rank=", 1, 0) + "\n please correct the map file\n\n";
  EXPECT_NE(run.shown().find(warning), std::string::npos);
  EXPECT_NE(run.shown().find(list_line("iak value not defined rank=", 9, 11)), std::string::npos);
  EXPECT_EQ(run.shown().find(list_line("iak value not defined rank=", 5, 10)), std::string::npos);
}

// The parameter reader sizes its river-class arrays by the largest class of the map: with a
// parameter file, a class above the map's 12 cells (here a no-data value in a cell outside the
// basin) ends the run before anything is sized by it, naming the first cell that has it. Without
// a parameter file the count is only written, and 12 classes are always taken.
TEST(DrainageSetup, ARiverClassAboveTheNumberOfCellsStopsARunThatReadsAParameterFile) {
  const struct {
    const char* north_row;
    char par_flag;
    const char* stop;
  } cases[] = {
      {"1 1 1 2147483647", 'y',
       "Program aborted: river class 2147483647 at row 3, column 4 of dora.map is above the "
       "number of cells of the map (12): no parameter file is read for so many river classes"},
      {"1 13 1 13", 'y',
       "Program aborted: river class 13 at row 3, column 2 of dora.map is above the number of "
       "cells of the map (12): no parameter file is read for so many river classes"},
      {"1 1 1 12", 'y', nullptr},
      {"1 1 1 2147483647", 'n', nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.north_row) + " " + c.par_flag);
    MapRun run(replaced(map_fixture("ensim_4x3.map"), "river class\n1 1 1 0",
                        std::string("river class\n") + c.north_row));
    test::read_blocks(run);
    run.s().par_flag = c.par_flag;
    compute_cell_areas(run.s(), run.rt());
    if (c.stop == nullptr) {
      set_up_drainage(run.s(), run.rt());
      continue;
    }
    const Stop stop = stop_of([&] { set_up_drainage(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_EQ(std::string(stop.what()), c.stop);
    EXPECT_FALSE(run.s().RIVTYPE.allocated());
  }
}

TEST(DrainageSetup, ABlockRowThatCannotBeReadStopsTheRun) {
  struct Case {
    const char* fixture;
    std::string from, to;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"ensim_4x3.map", "river class\n1 1 1 0", "river class\n1 1 x 0",
       " Problems reading the river class on line           3\n\n"},
      {"ensim_4x3.map", "contours\n2 1 1 0\n1 1 1 0", "contours\n2 1 1 0\n1 1 1 O",
       " Problems reading the no countours on line           2\n\n"},
      {"older_4x3.map", "channels\n 1 1 1 0\n 1 1 1 0\n 1 1 2 0",
       "channels\n 1 1 1 0\n 1 1 1 0\n 1 1 2 x",
       " Problems reading the no channels on line           1\n\n"},
      {"older_4x3.map", "reach\n 0 0 0 0", "reach\n 0 0 0 .",
       " Problems reading the reach no on line           3\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    MapRun run(replaced(map_fixture(c.fixture), c.from, c.to));
    Stop stop = stop_of([&] { run_to_drainage(run); });
    EXPECT_STREQ(stop.what(), " Program aborted");
    EXPECT_NE(run.shown().find(c.shown), std::string::npos);
  }
}

}  // namespace
}  // namespace zel
