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

using Classes = std::vector<float>;

// Grids that are wholly water without a reach number become 99% water and 1% class 1; the reach
// cell (row 2, column 2) and the cells outside the basin keep theirs. Ranks: row 3, column 3 is
// grid 6 and row 1, column 3 grid 9.
TEST(ClassFractions, WaterGridsWithoutAReachAreRepairedAfterTwoWarnings) {
  MapRun run(map_with_classes({{"forest", {"80 70 0 0", "70 0 50 0", "60 50 0 0"}},
                               {"water", {"10 20 100 100", "20 100 40 0", "30 40 100 0"}},
                               {"impervious", {"10 10 0 0", "10 0 10 0", "10 10 0 0"}}},
                              "0.0"));
  test::run_class_phases(run);
  const ModelState& s = run.s();
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 3, 3, 3), (Classes{0.01f, 0.99f, 0}));
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 1, 3, 3), (Classes{0.01f, 0.99f, 0}));
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 2, 2, 3), (Classes{0, 1, 0}));
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 3, 4, 3), (Classes{0, 1, 0}));  // not a grid
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 3, 1, 3), (Classes{0.8f, 0.1f, 0.1f}));
  const std::string grid6 = list_line("grid,row,col", 6, 3, 3);
  const std::string grid9 = list_line("grid,row,col", 9, 1, 3);
  EXPECT_NE(run.shown().find(
                lines({" A grid with 100% water has not been assigned ",
                       " a reach number. Program will crash if you try", " to use a resume file",
                       "Hit enter to continue but you have been warned", grid6, grid9,
                       list_line(2, " grid(s) with 100% water has(ve)"), "  not been assigned ",
                       " a reach number(s). The water class has been changed",
                       " 99% and class 1 has been changed to 1%",
                       "Hit enter to continue but you have been warned AGAIN!"})),
            std::string::npos)
      << run.shown();
  EXPECT_NE(run.file("zel_info.txt")
                .find(lines({" passed line 1375", " A grid with 100% water has not been assigned",
                             " (a) reach number. Program will crash ",
                             " if you try to use a resume file", grid6, grid9})),
            std::string::npos);
}

TEST(ClassFractions, WithoutWaterGridsNothingIsRepairedOrShown) {
  MapRun run(test::map_fixture("ensim_4x3.map"));
  test::run_class_phases(run);
  EXPECT_EQ(run.shown().find("100% water"), std::string::npos);
  EXPECT_TRUE(run.file("zel_info.txt").ends_with(" passed line 1375\n"));
}

// With two classes water is class 1: there is no land to move 1% of a grid wholly of water to,
// so the grid stays wholly water, still reported.
TEST(ClassFractions, AMapOfTwoClassesRunsThrough) {
  MapRun run(map_with_classes({{"water", {"100 90 90 0", "90 90 90 0", "90 90 90 0"}},
                               {"impervious", {"0 10 10 0", "10 10 10 0", "10 10 10 0"}}},
                              "0.0"));
  test::run_class_phases(run);
  const ModelState& s = run.s();
  EXPECT_EQ(s.ntype, 1);
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 3, 1, 2), (Classes{1.0f, 0}));
  EXPECT_EQ(cell_classes(s.ACLASS_3D, 3, 2, 2), (Classes{0.9f, 0.1f}));
  EXPECT_NE(run.shown().find(list_line("grid,row,col", 1, 3, 1)), std::string::npos);
}

}  // namespace
}  // namespace zel
