// Runs of the zel binary on the 4 x 3 test map, in both map layouts: the converted copy in
// fort.40 and the run-log tables, and the stop when a chosen outlet leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_zel.h"

namespace zel {
namespace {

std::string fixture(const std::string& name) {
  return test::read_file(std::string(ZEL_TEST_DATA) + "/maps/" + name);
}

std::string padded(const std::string& s, std::size_t n) {
  return s + std::string(n - s.size(), ' ');
}

std::string lines(std::initializer_list<std::string> l) {
  std::string r;
  for (const std::string& x : l) r += x + "\n";
  return r;
}

// The answers file: map dora.map, no par file, the given outlet line, everything else off.
std::string answers(const std::string& outlets = "0") {
  return lines({"version_#                     4", "map_file_name                 dora.map",
                "par_file_name                 na", "initial                       tt",
                "no_outlets_&_locations       " + outlets, "no_inlets_&_locations        0",
                "wetland_split_%               0.0", "split_type_1~2                1",
                "min_allowed_slope             0.0001", "adjust_frac_y|n               n",
                "nca_choice_1|2                0", "%_to_use(choice_1)            0.0",
                "nca_classes(1-3)(choice_2)    0", "create_max|mean.r2c_y~n       n"});
}

// Enter at the banner, go on without class_combine.csv, then "n" to every later prompt (pauses
// take any line; the ranking's parallel-ordering question is refused).
std::string typed() {
  std::string t = "\ny\n";
  for (int i = 0; i < 200; ++i) t += "n\n";
  return t;
}

const std::string kFort40 =
    lines({"#",
           ":CoordSys           UTM       ",
           ":datum1              WGS84     ",
           ":Zone               17        ",
           "#",
           ":xOrigin              500000.000",
           ":yOrigin             4800000.000",
           "#",
           ":xCount                        4",
           ":yCount                        3",
           ":xDelta                 1000.000",
           ":yDelta                 1000.000",
           "#",
           ":ContourInterval          10.000",
           ":ImperviousArea            5.000",
           ":ClassCount                    4",
           ":ElevConversion            1.000",
           "#" + std::string(22, ' ') + "File converted from " + padded("dora.map", 30),
           ":endHeader          ",
           padded("elevation", 80),
           "   50.   45.   40.    0. ",
           "   45.   40.   30.    0. ",
           "   40.   30.   20.   10. ",
           padded("fraction in basin", 80),
           "  50 100 100   0",
           " 100 100 100   0",
           " 100 100 100   0",
           padded("drainage direction", 80),
           " 3 3 4 0",
           " 3 3 4 0",
           " 2 2 2 0",
           padded("river class", 80),
           " 1 1 1 0",
           " 1 2 2 0",
           " 1 2 2 0",
           padded("contours", 80),
           "  2  1  1  0 ",
           "  1  1  1  0 ",
           "  1  1  1  0 ",
           padded("channels", 80),
           " 1 1 1 0",
           " 1 1 1 0",
           " 1 1 2 0",
           padded("reach", 80),
           "  0  0  0  0 ",
           "  0  1  0  0 ",
           "  0  0  0  0 "});

// The tables of the elevation, fraction and direction phase, then those of the drainage set-up.
const std::string kFirstTables = lines({
    "",
    " fraction of the elemement within the basin",
    "   5   5    1    2    3    4",
    "   5   5    0    0    0    0",
    "   0   3  50. 100. 100.   0.",
    "   0   2 100. 100. 100.   0.",
    "   0   1 100. 100. 100.   0.",
    "",
    " drainage directions",
    " 1=ne,2=e,3=se,4=s,5=sw,6=w,7=nw,8=n",
    "   5   5   1   2   3   4",
    "   5   5   0   0   0   0",
    "   0   3   3   3   4   0",
    "   0   2   3   3   4   0",
    "   0   1   2   2   2   0",
});
const std::string kBlockTables = lines({
    padded("river class", 80),  "   3   3   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   1   1   1   0", "   1   2   1   2   2   0", "   0   1   1   2   2   0",
    padded("contours", 80),     "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   2   1   1   0", "   1   2   1   1   1   0", "   0   1   1   1   1   0",
    padded("channels", 80),     "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   1   1   1   0", "   1   2   1   1   1   0", "   0   1   1   1   2   0",
    padded("reach", 80),        "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   0   0   0   0", "   1   2   0   1   0   0", "   0   1   0   0   0   0",
});

TEST(MapRun, AnOlderLayoutMapIsConvertedIntoFort40AndLogged) {
  test::TempDir dir;
  test::write_file("dora.map", fixture("older_4x3.map"));
  test::write_file("zel_responses.txt", answers());
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string fort40 = test::read_file("fort.40");
  EXPECT_EQ(fort40.substr(0, kFort40.size()), kFort40);
  // An older map has no comment lines to echo: the run log starts with the tables.
  const std::string log = test::read_file("zel_info.txt");
  EXPECT_EQ(log.substr(0, kFirstTables.size()), kFirstTables);
  EXPECT_NE(log.find(kBlockTables), std::string::npos);
}

TEST(MapRun, AnEnsimMapGivesTheSameTablesAfterItsCommentLines) {
  test::TempDir dir;
  test::write_file("dora.map", fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1       5"));
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(std::filesystem::exists("fort.40"));
  const std::string log = test::read_file("zel_info.txt");
  const std::string comments =
      lines({"#" + std::string(39, ' ') + padded("in percent, directions 1=ne .. 8=n", 40),
             "#" + std::string(39, ' ') + padded("outlet cell at the south-east corner", 40),
             ":" + std::string(79, ' ')});
  EXPECT_EQ(log.substr(0, comments.size() + kFirstTables.size()), comments + kFirstTables);
  // The chosen outlet, rank 5, is moved to rank 9, the grid it drains into, before the blocks.
  EXPECT_NE(log.find(" revised outlet grids to receiving grids:\n"
                     "            1           5 >            9\n\n" +
                     kBlockTables),
            std::string::npos);
}

TEST(MapRun, AChosenOutletThatIsAnOutletOfTheMapEndsTheRunWithStatus1) {
  test::TempDir dir;
  test::write_file("dora.map", fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1      10"));
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted\n");
  EXPECT_NE(r.out.find(" It looks like you have picked a lastgrid outside\n"), std::string::npos);
}

}  // namespace
}  // namespace zel
