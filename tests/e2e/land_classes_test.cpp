// Runs of the zel binary through the land-cover classes of the 4 x 3 test map: a class table that
// regroups them, and the class input that ends a run with status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "generator/closing_lines.h"
#include "support/answers_file.h"
#include "support/r2c_frames.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

// Enter at the banner, "y" to going on without class_combine.csv when it is missing, then "n" to
// every later question (pauses take any line).
std::string typed() {
  const bool no_table = !std::filesystem::exists("class_combine.csv");
  return (no_table ? "\ny\n" : "\n") + test::repeated("n\n", 200);
}

// The map and an answers file without a chosen outlet.
void set_up(const std::string& map) {
  test::write_file("dora.map", map);
  test::write_file("zel_responses.txt",
                   test::lines(test::with_lines(test::answers_file_lines(),
                                                {{5, "no_outlets_&_locations        0"}})));
}

// Water and impervious merged into one class, the last: the header's 5% impervious move then
// keeps 5% of it and gives the rest to class 1. The frames list the classes from the south.
TEST(LandClassesRun, AClassTableRegroupsTheClassesToTheirFractions) {
  test::TempDir dir;
  set_up(test::map_fixture("ensim_4x3.map"));
  test::write_file("class_combine.csv",
                   "dora_classes,2\nmap,new,old,new,name\nforest,Forest,1,1,forest\n"
                   "water,Water,2,2,open\nimpervious,Impervious,3,2,open\n");
  test::RunResult r = test::run_zel(typed());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(test::lines(test::clean_closing_report_lines()))) << r.out;
  const std::string log = test::read_file("zel_info.txt");
  // The north-west cell: forest 80, water and impervious 10 + 10 = 20, of which 5% is kept:
  // 80 + 20 x 0.95 = 99 and 1. The south-west cell: 60 + 40 x 0.95 = 98 and 2.
  EXPECT_NE(log.find(test::lines(
                {" New class count classes", "                          newclass no           1",
                 "  80.  70.  60.   0.", "  70.  60.  50.   0.", "  60.  50.  40.   0.",
                 "                          newclass no           2", "  20.  30.  40.   0.",
                 "  30.  40.  50.   0.", "  40.  50.  60.   0.", " Wetland split now incorporated",
                 " frame           1", "   98.000   97.500   97.000    0.000 ",
                 "   98.500   98.000   97.500    0.000 ", "   99.000   98.500   98.000    0.000 ",
                 " frame           2", "    2.000    2.500    3.000    0.000 ",
                 "    1.500    2.000    2.500    0.000 ", "    1.000    1.500    2.000    0.000 ",
                 " passed line 1375"})),
            std::string::npos)
      << log;
}

// A table row whose class numbers were deleted in a spreadsheet, its name left: the run reports
// the line and writes the watershed file of the table without it, the water class counted once.
TEST(LandClassesRun, ATableRowWithoutClassNumbersIsNotCountedAgain) {
  struct Run {
    test::RunResult result;
    std::string shd;
  };
  const auto run_with = [](const std::string& table) {
    test::TempDir dir;
    set_up(test::map_fixture("ensim_4x3.map"));
    test::write_file("class_combine.csv", table);
    Run run{test::run_zel(typed()), {}};
    run.shd = test::without_clock_stamps(test::read_file("new_shd.r2c"));
    return run;
  };
  const std::string head =
      "dora_classes,2\nmap,new,old,new,name\nforest,Forest,1,1,forest\n"
      "water,Water,2,2,water\n";
  const std::string tail = "impervious,Impervious,3,3,urban\n";
  const Run plain = run_with(head + tail);
  const Run bad = run_with(head + ",,,,water\n" + tail);
  EXPECT_EQ(bad.result.status, 0) << bad.result.err;
  EXPECT_TRUE(bad.shd == plain.shd) << "new_shd.r2c differs";
  EXPECT_NE(bad.result.out.find(" Error in version 2 class_combine.csv file"), std::string::npos)
      << bad.result.out;
  EXPECT_EQ(bad.result.out.find("LOOKS LIKE THERE MAY NOT BE"), std::string::npos);
}

// A map of one class: class 1 is the water class too, and there is no other land to give 1% of
// a grid wholly of water without a reach number. Every grid of the watershed file is wholly
// class 1, the impervious class empty, and the warnings on such grids are still shown.
TEST(LandClassesRun, AMapOfOneClassGivesEveryGridWhollyToIt) {
  test::TempDir dir;
  std::string map = test::map_fixture("ensim_4x3.map");
  map = map.substr(0, map.find("forest\n"));
  map.replace(map.find(":classCount 3"), 13, ":classCount 1");
  set_up(map);
  const test::RunResult r = test::run_zel(typed());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" grid(s) with 100% water has(ve)"), std::string::npos);
  const std::string shd = test::read_file("new_shd.r2c");
  EXPECT_NE(shd.find(":ClassCount                    2\n"), std::string::npos);
  const auto rank = test::frame_values(shd, 1);
  const auto class1 = test::frame_values(shd, 21);
  const auto class2 = test::frame_values(shd, 22);
  ASSERT_EQ(class1.size(), rank.size());
  int grids = 0;
  for (std::size_t i = 0; i < rank.size(); ++i) {
    for (std::size_t j = 0; j < rank[i].size(); ++j) {
      if (rank[i][j] <= 0) continue;
      ++grids;
      EXPECT_EQ(class1[i][j], 1.0) << i << "," << j;
      EXPECT_EQ(class2[i][j], 0.0) << i << "," << j;
    }
  }
  EXPECT_GT(grids, 0);
}

TEST(LandClassesRun, ClassInputThatCannotBeUsedEndsTheRunWithStatus1) {
  struct Case {
    const char* name;
    std::string map, table, err;
  };
  const std::string map = test::map_fixture("ensim_4x3.map");
  const std::vector<Case> cases = {
      {"the map ends before its last class", map.substr(0, map.find("impervious\n")), "",
       "Program aborted in zel @ 1293\n"},
      {"a class row that cannot be read", map.substr(0, map.rfind("10 10 10 0")), "",
       " Program aborted\n"},
      {"a table line that names no class of the map", map,
       "dora_classes,2\nmap,new,old,new,name\nforest,Forest,4,1,forest\n",
       "Program aborted: class_combine.csv line 3: old class 4 is above the map's class count 3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    set_up(c.map);
    if (!c.table.empty()) test::write_file("class_combine.csv", c.table);
    test::RunResult r = test::run_zel(typed());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace zel
