#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/closing_lines.h"
#include "generator/phases.h"
#include "support/kept_network.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::KeptGrid;
using test::lines;
using test::read_file;
using test::StateFixture;

// Reach 1 (grids 7 and 8) drains out at grid 8; reach 2 (grids 3 and 6) drains into reach 1 at
// both its grids, grid 6 listed first.
TEST(FinalChecks, ReachRecordsByReachFromTheHighestRankDown) {
  StateFixture f;
  test::set_nine_grid_basin(f.s, test::nine_grid_basin());
  check_grids_and_locate_reaches(f.s, f.rt);
  f.rt.units.flush_all();
  EXPECT_EQ(read_file("1D_reach_locations.xyz"),
            read_file(std::string(ZEL_TEST_DATA) + "/rivers/1D_reach_locations.xyz"));
  EXPECT_EQ(f.s.maxr, 2);
  EXPECT_EQ(f.con.shown(),
            lines({" If you have gotten this far, you probably will have",
                   " a good shd file - i.e. there will be a shd file", "",
                   " The rest of the program tends to work only if you have",
                   " a single watershed outlet", "", "", " no of reaches found maxr=           2",
                   " no_outlets,na,naa           1          10           9",
                   " l,lastgrid,na,naa             1          10          10           9"}));
}

// Without grids 9 and 10, grid 8 has no receiving grid: reach 1 gives no record, and the
// receiving grids of reach 2 are found at their cells through the new numbering.
TEST(FinalChecks, ReachRecordsOfASubWatershed) {
  StateFixture f;
  std::vector<KeptGrid> grids = test::nine_grid_basin();
  grids[8].kept = grids[9].kept = false;
  grids[0].kept = false;  // the new ranks of grids 2 to 8 are one less than the old ones
  test::set_nine_grid_basin(f.s, grids);
  check_grids_and_locate_reaches(f.s, f.rt);
  f.rt.units.flush_all();
  const std::string all = read_file(std::string(ZEL_TEST_DATA) + "/rivers/1D_reach_locations.xyz");
  EXPECT_EQ(read_file("1D_reach_locations.xyz"), all.substr(all.find('\n') + 1));
}

// Two chosen outlets end the run before any reach record: the reach file is left empty (also
// when an earlier run left one), and the run ends normally.
TEST(FinalChecks, TwoOutletsEndTheRunEarlyWithAnEmptyReachFile) {
  StateFixture f;
  test::set_nine_grid_basin(f.s, test::nine_grid_basin());
  f.s.no_outlets = 2;
  test::write_file("1D_reach_locations.xyz", "an earlier run\n");
  test::expect_stop([&] { check_grids_and_locate_reaches(f.s, f.rt); }, Ending::normal,
                    "Normal ending @ 3807");
  f.rt.units.flush_all();
  EXPECT_EQ(read_file("1D_reach_locations.xyz"), "");
  const std::string shown = f.con.shown();
  EXPECT_EQ(shown.substr(shown.find(" no_outlets")),
            lines(test::joined(
                {{" no_outlets,na,naa           2          10           9",
                  " There is more than one outlet", " so river profiles are not computed", "", ""},
                 test::disclaimer_lines(),
                 {"", ""},
                 test::banner_lines("*     Program ZEL Version 10.10     May 11, 2017      *"),
                 {"", " Please see zel_info.txt for information re: this run"}})));
}

// A basin grid of zero fraction that drains into another grid stops the run; one without a
// receiving grid (grid 8 of the sub-watershed) passes.
TEST(FinalChecks, AZeroFractionGridThatDrainsIsFatal) {
  StateFixture f;
  std::vector<KeptGrid> grids = test::nine_grid_basin();
  grids[8].kept = grids[9].kept = false;
  test::set_nine_grid_basin(f.s, grids);
  f.s.FRAC_2D(3, 1) = 0.0f;  // grid 3
  test::expect_stop([&] { check_grids_and_locate_reaches(f.s, f.rt); }, Ending::failure,
                    "Program aborted in ZEL @ 3836");
  EXPECT_EQ(
      f.con.shown(),
      lines({" ERROR:", " A grid with frac = 0.0 and with a downstream grid",
             " with frac > 0 is found in row            3 and col            1",
             " in grid #            3", " Next grid row           3col           1Nex           7",
             "", " ERROR: with fatal consequences!",
             " Please correct by either setting frac to a proper",
             " value if this(these) grid(s) is(are) in a watershed", " OR ",
             " set its(their) elevation to 0.0 if not in the watershed", "", " OR",
             " Receiving grids of 2 or more outlets are not ",
             "    at the same - lowest - elevation",
             " All receiving grids must be at the same elv.", ""}));
  EXPECT_FALSE(std::filesystem::exists("1D_reach_locations.xyz"));
}

TEST(FinalChecks, AWetlandSplitIsRecalled) {
  struct Case {
    float split;
    std::string shown;
  };
  // 0.53 as a 4-byte real is just below 0.53: a split entered as 53 % is recalled as 52.
  for (const Case& c : {Case{0.25f, "          25"}, Case{0.53f, "          52"}, Case{0.0f, ""}}) {
    SCOPED_TRACE(c.split);
    StateFixture f;
    test::set_nine_grid_basin(f.s, test::nine_grid_basin());
    f.s.split = c.split;
    check_grids_and_locate_reaches(f.s, f.rt);
    const std::string reminder =
        lines({"", " The value entered for \"split\" =" + c.shown,
               " Another land cover class was be added to the", " new_shd.r2c file",
               " Please ensure that the par & sdc files are modified",
               " to accomodate the extra wetland class", ""});
    EXPECT_TRUE(f.con.shown().starts_with(c.shown.empty() ? " If you" : reminder));
  }
}

}  // namespace
}  // namespace zel
