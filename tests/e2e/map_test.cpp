// Runs of the zel binary on the 4 x 3 test map, in both map layouts: the converted copy in
// fort.40 and the run-log tables, and the stop when a chosen outlet leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text.h"
#include "support/answers_file.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::kCommentEcho;
using test::kDrainageBlockTables;
using test::kFirstBlockTables;
using test::map_fixture;

// The answers file: map dora.map, no par file, the given outlet line, everything else off.
std::string answers(const std::string& outlets = "0") {
  return test::lines(test::with_lines(test::answers_file_lines(),
                                      {{5, "no_outlets_&_locations       " + outlets}}));
}

// Enter at the banner, go on without class_combine.csv, then "n" to every later prompt (pauses
// take any line; the ranking's parallel-ordering question is refused).
std::string typed() {
  return "\ny\n" + test::repeated("n\n", 200);
}

// The older map converted: its header in keyword form, then every block up to the reach numbers.
const std::string kFort40 =
    test::kOlderMapFort40Header + test::kFort40FirstBlocks + test::kFort40DrainageBlocks;

TEST(MapRun, AnOlderLayoutMapIsConvertedIntoFort40AndLogged) {
  test::TempDir dir;
  test::write_file("dora.map", map_fixture("older_4x3.map"));
  test::write_file("zel_responses.txt", answers());
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string fort40 = test::read_file("fort.40");
  EXPECT_EQ(fort40.substr(0, kFort40.size()), kFort40);
  // An older map has no comment lines to echo: the run log starts with the tables.
  const std::string log = test::read_file("zel_info.txt");
  EXPECT_EQ(log.substr(0, kFirstBlockTables.size()), kFirstBlockTables);
  EXPECT_NE(log.find(kDrainageBlockTables), std::string::npos);
}

TEST(MapRun, AnEnsimMapGivesTheSameTablesAfterItsCommentLines) {
  test::TempDir dir;
  test::write_file("dora.map", map_fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1       5"));
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists("fort.40"));
  const std::string log = test::read_file("zel_info.txt");
  EXPECT_EQ(log.substr(0, kCommentEcho.size() + kFirstBlockTables.size()),
            kCommentEcho + kFirstBlockTables);
  // The chosen outlet, rank 5, is moved to rank 9, the grid it drains into, before the blocks.
  EXPECT_NE(log.find(" revised outlet grids to receiving grids:\n"
                     "            1           5 >            9\n\n" +
                     kDrainageBlockTables),
            std::string::npos);
}

TEST(MapRun, AChosenOutletThatIsAnOutletOfTheMapEndsTheRunWithStatus1) {
  test::TempDir dir;
  test::write_file("dora.map", map_fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1      10"));
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted\n");
  EXPECT_NE(r.out.find(" It looks like you have picked a lastgrid outside\n"), std::string::npos);
}

// A projection word names a projection only as a whole: the header check refuses any other word,
// so every file of the run agrees on the projection (a UTM grid, and only a UTM grid, carries its
// zone).
TEST(MapRun, TheProjectionWordIsTakenWholeByEveryFileOfTheRun) {
  struct Case {
    std::string word;
    const char* kept;  // nullptr when the header check refuses the word
  };
  const std::vector<Case> cases = {
      {"UTM", "UTM"},        {"Cartesian", "CARTESIAN"}, {"LatLong", "LATLONG"}, {"UTM17", nullptr},
      {"LATLONGS", nullptr}, {"CARTESIAN2", nullptr},    {"Utm", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    test::TempDir dir;
    std::vector<std::pair<std::string, std::string>> changes = {
        {":Projection UTM\n", ":Projection " + c.word + "\n"}};
    if (c.word == "LatLong") {
      changes.push_back(
          {":xOrigin 500000.0\n:yOrigin 4800000.0\n", ":xOrigin -80.0\n:yOrigin 45.0\n"});
      changes.push_back({":xDelta 1000.0\n:yDelta 1000.0\n", ":xDelta 0.01\n:yDelta 0.01\n"});
    }
    test::write_file("dora.map", test::map_fixture_with("ensim_4x3.map", changes));
    test::write_file("zel_responses.txt", answers());
    const test::RunResult r = test::run_zel(typed());
    if (c.kept == nullptr) {
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, "Program aborted @ 407\n");
      EXPECT_TRUE(test::contains(
          r.out,
          test::lines({"  Valid format", " (UTM, CARTESIAN, LatLong or LATLONG) not found",
                       " format found is ***" + fit(c.word, 10) + "***", "",
                       " If wrong, please assign a Projection (coordsys)", " in Green Kenue", ""})))
          << r.out;
      EXPECT_FALSE(std::filesystem::exists("new_shd.r2c"));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string word = fit(c.kept, 10);
    const bool utm = word == fit("UTM", 10);
    const std::string shd = test::read_file("new_shd.r2c");
    EXPECT_TRUE(test::contains(shd, "\n:Projection         " + word + "\n"));
    EXPECT_EQ(test::contains(shd, "\n:Zone               17        \n"), utm);
    const std::string table = test::read_file("new_format.shd");
    EXPECT_TRUE(test::contains(table, "\n:CoordSys           " + word + "\n"));
    EXPECT_EQ(test::contains(table, "\n:Zone               17        \n"), utm);
    EXPECT_EQ(test::contains(table, "\n:datum1              WGS84     \n"),
              utm || word == fit("LATLONG", 10));
  }
}

}  // namespace
}  // namespace zel
