#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/class_fixture.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::cell_classes;
using test::lines;
using test::map_with_classes;
using test::MapRun;
using test::stop_of;

using Classes = std::vector<float>;

// Forest, wetland, water and impervious, no impervious move. Wetland (north first): the
// north-west cell, half inside the basin, and its neighbour 30; the north-east cell, outside the
// basin, 90; the reach cell (row 2, column 2) 20 beside 30 water; row 1 holds 1, 2 and 1.
std::string wetland_map() {
  return map_with_classes({{"forest", {"60 70 100 10", "40 50 60 0", "99 98 69 0"}},
                           {"wetland", {"30 30 0 90", "30 20 20 0", "1 2 1 0"}},
                           {"water", {"10 0 0 0", "20 30 20 0", "0 0 30 0"}},
                           {"impervious", {"0 0 0 0", "10 0 0 0", "0 0 0 0"}}},
                          "0.0");
}

// Runs the phases up to the split, with the split answered in percent.
void run_split(MapRun& run, float split_percent, char split_type) {
  run.s().split = split_percent;
  run.s().split_type = split_type;
  test::read_and_regroup(run);
  move_impervious_area(run.s(), run.rt());
  split_wetland(run.s(), run.rt());
}

// Classes after a split: forest, uncoupled wetland, coupled wetland, water, impervious.
Classes cell(MapRun& run, int i, int j) {
  return cell_classes(run.s().ACLASS_3D, i, j, 5);
}

TEST(WetlandSplit, WithoutASplitTheClassesStayAsTheyAre) {
  MapRun run(wetland_map());
  run_split(run, 0.0f, '1');
  const ModelState& s = run.s();
  EXPECT_EQ(s.ntype, 3);
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 2, 1, 4), (Classes{40, 30, 20, 10}));
  EXPECT_EQ(s.CLASS_NAME(4).trimmed(), "impervious");
  EXPECT_EQ(run.shown().find("Wetland split options"), std::string::npos);
  EXPECT_NE(run.file("zel_info.txt").find(" Wetland split now incorporated\n"), std::string::npos);
}

// Option 1 couples the share `split` of the wetland where that part, scaled by the share of the
// cell inside the basin, is at least 0.1 percent; elsewhere the cell is listed and its wetland
// stays uncoupled. Coupled wetland of a reach cell goes to water.
TEST(WetlandSplit, Option1CouplesAShareOfTheWetlandAboveTheThreshold) {
  MapRun run(wetland_map());
  run_split(run, 5.0f, '1');
  const ModelState& s = run.s();
  const float split = 5.0f / 100.0f, kept = 1.0f - split;
  EXPECT_EQ(s.ntype, 4);
  // Half inside the basin: criterion 30 x 0.05 x 0.5 = 0.75.
  EXPECT_EQ(cell(run, 3, 1), (Classes{60, 30 * kept, 30 * split, 10, 0}));
  // Outside the basin: criterion 0.
  EXPECT_EQ(cell(run, 3, 4), (Classes{10, 90, 0, 0, 0}));
  // The reach cell: its coupled part joins the water.
  EXPECT_EQ(cell(run, 2, 2), (Classes{50, 20 * kept, 0, 30 + 20 * split, 0}));
  // 1 percent gives a criterion of 0.05 and stays uncoupled; 2 percent gives exactly 0.1.
  EXPECT_EQ(cell(run, 1, 1), (Classes{99, 1, 0, 0, 0}));
  EXPECT_EQ(cell(run, 1, 2), (Classes{98, 2 * kept, 2 * split, 0, 0}));
  EXPECT_NE(run.shown().find(lines({"         row      column     class%     frac    criteria",
                                    list_line(1, 1, 1.0f, 1.0f, 1.0f * split * 1e6f / 1e6f),
                                    list_line(1, 3, 1.0f, 1.0f, 1.0f * split * 1e6f / 1e6f),
                                    list_line(3, 4, 90.0f, 0.0f, 0.0f), "",
                                    " If values appear above, coupled wetlands removed", ""})),
            std::string::npos)
      << run.shown();
  // Every cell is logged, with the coupled part as split, before the reach cell gives it away.
  const std::string log = run.file("zel_info.txt");
  EXPECT_NE(log.find(lines({" Wetland stuff:", list_line(4, 1, 1, split, 1.0f, 0.0f)})),
            std::string::npos);
  EXPECT_NE(log.find(list_line(5, 2, 2, split, 20 * kept, 20 * split) + "\n"), std::string::npos);
  EXPECT_NE(
      log.find(list_line(0, 3, 4, split, 90.0f, 0.0f) + "\n Wetland split now incorporated\n"),
      std::string::npos);
}

// The impervious and water names move up; both wetland classes carry the wetland's name.
TEST(WetlandSplit, ASplitAddsAClassNamedLikeTheWetland) {
  MapRun run(wetland_map());
  run_split(run, 20.0f, '2');
  std::vector<std::string> names;
  for (int k = 1; k <= 5; ++k) names.emplace_back(run.s().CLASS_NAME(k).trimmed());
  EXPECT_EQ(names,
            (std::vector<std::string>{"forest", "wetland", "wetland", "water", "impervious"}));
  EXPECT_NE(
      run.shown().find(lines({list_line("The value entered for \"split\" =", 20),
                              " Another land cover class was be added to the", " new_shd.r2c file",
                              " Please ensure that the par & sdc files are modified",
                              " to accomodate the extra wetland class", "", "PAUSE 33333"})),
      std::string::npos)
      << run.shown();
}

// Option 2 couples at most split x 100 percent of the cell; any answer but 1 or 2 runs it too,
// after the console says so.
TEST(WetlandSplit, Option2CouplesUpToTheSplitAndIsTheDefault) {
  for (char type : {'2', '3'}) {
    SCOPED_TRACE(type);
    MapRun run(wetland_map());
    run_split(run, 20.0f, type);
    EXPECT_EQ(cell(run, 3, 1), (Classes{60, 10, 20, 10, 0}));
    EXPECT_EQ(cell(run, 2, 2), (Classes{50, 0, 0, 50, 0}));  // 20 coupled, then given to water
    EXPECT_EQ(cell(run, 1, 1), (Classes{99, 0, 1, 0, 0}));
    EXPECT_EQ(cell(run, 3, 3), (Classes{100, 0, 0, 0, 0}));
    const std::string chosen = list_line("You have entered ", type) + "\n";
    const std::string invalid = chosen + lines({" invaled answer", " default =2 assumed", "",
                                                "Hit enter to continue with this entry"});
    EXPECT_NE(run.shown().find(type == '3' ? invalid : chosen), std::string::npos) << run.shown();
    EXPECT_EQ(run.shown().find("invaled answer") != std::string::npos, type == '3');
  }
}

// A split needs a wetland, a water and an impervious class.
TEST(WetlandSplit, ASplitOfAMapWithFewerThanThreeClassesStopsTheRun) {
  MapRun run(map_with_classes({{"water", {"90 90 90 0", "90 90 90 0", "90 90 90 0"}},
                               {"impervious", {"10 10 10 0", "10 10 10 0", "10 10 10 0"}}},
                              "0.0"));
  Stop stop = stop_of([&] { run_split(run, 20.0f, '2'); });
  EXPECT_STREQ(stop.what(),
               "Program aborted: a wetland split needs a wetland, a water and an impervious class, "
               "but the map has 2 class(es) after regrouping");
  EXPECT_EQ(stop.exit_status(), 1);
}

}  // namespace
}  // namespace zel
