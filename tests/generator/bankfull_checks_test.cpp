#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::lines;
using test::map_up_to_reaches;
using test::MapRun;
using test::replaced;
using test::rows_of;
using test::stop_of;
using Reals = std::vector<std::vector<float>>;

const std::string kBankfull = "bankfull\n1 2 3 4\n5 6 7 8\n9 10 11 12\n";

// What the console shows from the bankfull block on.
std::string shown_from(MapRun& run, const std::string& start) {
  const std::string shown = run.shown();
  const std::size_t at = shown.find(start);
  EXPECT_NE(at, std::string::npos) << shown;
  return at == std::string::npos ? "" : shown.substr(at);
}

// The bankfull values of a run on `map`, whose console answers every pause with Enter.
MapRun& checked(MapRun& run) {
  test::run_through_drainage(run);
  read_bankfull_and_check_grids(run.s(), run.rt());
  return run;
}

const std::string kFoundLines =
    lines({fit("bankfull", 80), "", " Bankfull values found & will be used",
           " Most people do not produce these values", " Did you?   Just checking.", "",
           "Hit enter to continue"});

TEST(Bankfull, AFullBlockIsUsedAsItStands) {
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    SCOPED_TRACE(fixture);
    std::string map = test::map_fixture(fixture);
    map = map.substr(0, map.find("forest\n")) + kBankfull;
    MapRun run(map);
    checked(run);
    EXPECT_EQ(rows_of(run.s(), run.s().BNKFLL_2D),
              (Reals{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}}));
    EXPECT_EQ(shown_from(run, fit("bankfull", 80)).substr(0, kFoundLines.size()), kFoundLines);
  }
}

// An older map's copy in fort.40 gets the block's title but not its rows.
TEST(Bankfull, AnOlderMapCopiesOnlyTheTitleToFort40) {
  std::string map = test::map_fixture("older_4x3.map");
  MapRun run(map.substr(0, map.find("forest\n")) + kBankfull);
  checked(run);
  const std::string fort40 = run.file("fort.40");
  EXPECT_EQ(fort40.substr(fort40.size() - 81 - 14), "  0  0  0  0 \n" + fit("bankfull", 80) + "\n");
}

// Without a usable block every cell gets a sixth of its drainage area plus 0.1; the console
// echoes the title line as it stands after the failed read.
TEST(Bankfull, AMissingOrBrokenBlockGivesTheDefaultEverywhere) {
  const struct {
    const char* name;
    std::string block;
    std::string title;  // the console's echo
    int ios;
  } cases[] = {
      {"the map ends after the reach block", "", "reach", -1},
      {"a title and no rows", "bankfull\n", "bankfull", -1},
      {"the last row is short", "bankfull\n1 2 3 4\n5 6 7 8\n9 10\n", "bankfull", -1},
      {"a middle row cannot be read", "bankfull\n1 2 3 4\n5 x 7 8\n9 10 11 12\n", "bankfull", 5010},
      {"the first row cannot be read", "bankfull\n1 2 3 4.4.\n5 6 7 8\n9 10 11 12\n", "bankfull",
       5010},
      {"a value beyond single precision", "bankfull\n1 2 3 4\n5 1e39 7 8\n9 10 11 12\n", "bankfull",
       5010},
      {"infinity", "bankfull\n1 2 3 4\n5 6 7 8\n9 10 -inf 12\n", "bankfull", 5010},
      {"not a number", "bankfull\nnan 2 3 4\n5 6 7 8\n9 10 11 12\n", "bankfull", 5010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(map_up_to_reaches() + c.block);
    test::run_through_drainage(run);
    run.s().DA_2D(2, 2) = 12.0f;
    run.s().DA_2D(1, 4) = 0.0f;
    read_bankfull_and_check_grids(run.s(), run.rt());
    const ModelState& s = run.s();
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 4; ++j) EXPECT_EQ(s.BNKFLL_2D(i, j), s.DA_2D(i, j) / 6.0f + 0.1f);
    EXPECT_EQ(s.BNKFLL_2D(2, 2), 2.1f);
    EXPECT_EQ(s.BNKFLL_2D(1, 4), 0.1f);
    const std::string expected = lines({fit(c.title, 80), list_line("ios=", c.ios), "",
                                        "  No bankfull values found", "  Default assumed"});
    EXPECT_EQ(shown_from(run, fit(c.title, 80) + "\n ios=").substr(0, expected.size()), expected);
  }
}

// A line that goes on past the end of its row stops the run while the block is usable; once a row
// has failed, the block gives way to the default and its later lines do not matter.
TEST(Bankfull, ALineThatGoesOnPastItsRowStopsTheRun) {
  MapRun run(map_up_to_reaches() + "bankfull\n1 2 3 4\n5 6 7 8 9\n9 10 11 12\n");
  Stop stop = stop_of([&] { checked(run); });
  EXPECT_EQ(stop.exit_status(), 1);
  EXPECT_STREQ(stop.what(),
               "Program aborted: line 48 of dora.map holds values past the end of its row "
               "(:xCount 4)");

  MapRun broken(map_up_to_reaches() + "bankfull\n1 x 3 4\n5 6 7 8 9\n9 10 11 12\n");
  checked(broken);
  EXPECT_EQ(broken.s().BNKFLL_2D(2, 2), broken.s().DA_2D(2, 2) / 6.0f + 0.1f);
}

// The rank grid of the run log shows the ranks from the northern row, without row labels.
TEST(Bankfull, TheRunLogShowsTheRankGridBetweenItsProgressLines) {
  MapRun run(map_up_to_reaches());
  checked(run);
  const std::string log = run.file("zel_info.txt");
  const std::string expected =
      lines({list_line("passed line 1411"), list_line("passed line 1424"),
             list_line("passed line 1447"), "", fit(" Grid ranking - highest =1", 80),
             "   5   5   1   2   3   4", "   5   5   0   1   2   3", "    1    3    6    0",
             "    2    5    8    0", "    4    7    9   10", list_line("passed line 1479")});
  const std::size_t at = log.find(list_line("passed line 1411"));
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(log.substr(at, expected.size()), expected);
  EXPECT_EQ(run.s().COMMENT.str(), fit(" Grid ranking - highest =1", 80));
}

// The outlet of the map, grid 10 at (1,4), has no area in the basin, no river class, contours or
// channels, and no receiving grid: every check but the outlet count fails, and the closing
// warning follows.
TEST(GridChecks, TheOutletOfTheMapFailsItsChecksAndTheRunGoesOn) {
  MapRun run(map_up_to_reaches());
  checked(run);
  const std::string elv = " @      1     4 elv= 10.000";
  EXPECT_EQ(
      shown_from(run, "\n frac_2d("),
      lines(
          {"", " frac_2d(    1    4)=     0.000 - please check",
           "   Basin # not coded @ grid #    10" + elv, "# contours not coded @ grid #    10" + elv,
           "# channels not coded @ grid #    10" + elv, "       next grid = 0 @ grid #    10" + elv,
           "Possible cause: wrong drainage direction",
           "Errors OK if last receiving grid !!!!!!!!!!!!!", "", "",
           "Please see new_format.shd file for -ve slope location",
           " receiving grid higher in grid    1    4   10 elv=    10.000", "",
           " These can be fatal errors  <<<<<<<<<<<<<<<<<<<<<<<<<<<",
           " Please correct the map file to elliminate these errors", "",
           "Hit enter to continue"}));
  const std::string log = run.file("zel_info.txt");
  EXPECT_EQ(
      log.substr(log.find(list_line("passed line 1479"))),
      lines(
          {list_line("passed line 1479"), "", " frac_2d(    1    4)=     0.000 - please check",
           "   Basin # not coded @ grid #    10" + elv, "# contours not coded @ grid #    10" + elv,
           "# channels not coded @ grid #    10" + elv, "       next grid = 0 @ grid #    10" + elv,
           "Possible cause: wrong drainage direction",
           "Errors OK if last receiving grid !!!!!!!!!!!!!", "",
           "Please see new_format.shd file for -ve slope location",
           " receiving grid higher in grid    1    4   10 elv=    10.000"}));
}

// Grid 5 at (2,2) with river class 17, no channel, an elevation too wide for F7.3, and a
// receiving grid of the same rank.
TEST(GridChecks, EachFailedCheckOfAGridIsReportedInTurn) {
  MapRun run(map_up_to_reaches());
  test::run_through_drainage(run);
  ModelState& s = run.s();
  s.IAK(2, 2) = 17;
  s.ICHNL_2D(2, 2) = 0;
  s.ELV_2D(2, 2) = 1000.0f;
  s.NEXT_2D(2, 2) = 5;
  read_bankfull_and_check_grids(s, run.rt());
  EXPECT_NE(
      run.shown().find(lines({"   Basin # not coded @ grid #     5 @      2     2 elv=*******",
                              "# channels not coded @ grid #     5 @      2     2 elv=*******",
                              " receiving grid higher in grid    2    2    5 elv=  1000.000", ""}) +
                       " frac_2d(    1    4)="),
      std::string::npos)
      << run.shown();
}

TEST(GridChecks, ARankingWithoutAnOutletStopsTheRunAfterTheFirstGridsChecks) {
  MapRun run(replaced(map_up_to_reaches(), "100 100 100 0\ndrainage", "100 100 100 100\ndrainage"));
  test::run_through_drainage(run);
  ModelState& s = run.s();
  ASSERT_EQ(s.na, 10);
  ASSERT_EQ(s.naa, 10);
  s.IROUGH_2D(3, 1) = 0;  // grid 1's own check still reports first
  const Stop stop = test::stop_of([&] { read_bankfull_and_check_grids(s, run.rt()); });
  EXPECT_STREQ(stop.what(), " program aborted in zel @ 2195");
  EXPECT_EQ(stop.exit_status(), 1);
  EXPECT_EQ(shown_from(run, "# contours"),
            lines({"# contours not coded @ grid #     1 @      3     1 elv= 50.000",
                   " fatal error - outlet elements have not been", " properly designated",
                   " set frac of the recieving element = 0", list_line("frac =", 1.0e6f),
                   " elevation of the receiving grid must be > 0.0",
                   " location of outlet:", list_line("na, x,y  =", 10, 4, 1, 503500.0f, 4800500.0f),
                   list_line("naa,x,y  =", 10, 4, 1)}));
  const std::string log = run.file("zel_info.txt");
  EXPECT_EQ(log.substr(log.find(" fatal error")),
            lines({" fatal error - outlet elements have not been", " properly designated",
                   " set frac of the recieving element = 0",
                   " elevation of the receiving grid must be > 0.0",
                   " location of outlet:", list_line("na  =", 10), list_line("naa =", 10)}));
}

}  // namespace
}  // namespace zel
