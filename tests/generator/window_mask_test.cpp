#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "runtime/freeform.h"
#include "support/grid_rows.h"
#include "support/state_fixture.h"

namespace zel {
namespace {

using test::rows_from_north;
using Ints = std::vector<std::vector<std::int32_t>>;
using Reals = std::vector<std::vector<float>>;

// A grid of 4 rows and 5 columns whose every cell value is 7 (reach numbers 3), with kept grids
// in four cells, and a window that leaves out the northern row (with one of the kept grids) and
// the western column.
struct MaskedState : test::StateFixture {
  MaskedState() {
    s.ycount = 4;
    s.xcount = 5;
    s.ntype = 1;
    s.RANK_2D.allocate(5, 6);
    test::set_from_north<std::int32_t>(s.RANK_2D, {{0, 0, 0, 0, 0, 0},  // spare row
                                                   {0, 4, 0, 0, 0, 0},
                                                   {0, 0, 2, 3, 0, 0},
                                                   {0, 0, 0, 1, 0, 0},
                                                   {0, 0, 0, 0, 0, 0}});
    for (Array2<float>* a : floats()) {
      a->allocate(4, 5);
      a->fill(7.0f);
    }
    for (Array2<std::int32_t>* a : ints()) {
      a->allocate(4, 5);
      a->fill(7);
    }
    s.IREACH_2D.fill(3);
    s.IREACH_2D(4, 3) = 9;          // a reach number in the row left out
    s.ACLASS_3D.allocate(4, 5, 3);  // two classes and one plane more
    s.ACLASS_3D.fill(7.0f);
    s.nrows = 1;
    s.wcols = 1;
  }
  std::vector<Array2<float>*> floats() {
    return {&s.DA_2D,   &s.BNKFLL_2D,   &s.SLOPE_2D,  &s.ELV_2D, &s.CH_LENGTH_2D,
            &s.FRAC_2D, &s.FRAC_NCA_2D, &s.DA_NCA_2D, &s.AREAMET};
  }
  std::vector<Array2<std::int32_t>*> ints() {
    return {&s.NEXT_2D, &s.IAK, &s.ICHNL_2D, &s.IREACH_2D, &s.IROUGH_2D, &s.S_2D};
  }
};

// Row 4 (north) and column 1 (west) lie outside the window and keep their values.
const Ints kClearedInts = {{7, 7, 7, 7, 7}, {7, 0, 7, 7, 0}, {7, 0, 0, 7, 0}, {7, 0, 0, 0, 0}};
const Reals kClearedReals = {{7, 7, 7, 7, 7}, {7, 0, 7, 7, 0}, {7, 0, 0, 7, 0}, {7, 0, 0, 0, 0}};

TEST(WindowMask, ClearsTheCellsOfTheWindowThatHoldNoKeptGrid) {
  MaskedState f;
  clear_window_outside_grids(f.s, f.rt);
  ModelState& s = f.s;
  for (Array2<float>* a :
       {&s.DA_2D, &s.BNKFLL_2D, &s.SLOPE_2D, &s.ELV_2D, &s.CH_LENGTH_2D, &s.FRAC_2D})
    EXPECT_EQ(rows_from_north(*a, 4, 5), kClearedReals) << a->name();
  for (Array2<std::int32_t>* a : {&s.NEXT_2D, &s.IAK, &s.ICHNL_2D})
    EXPECT_EQ(rows_from_north(*a, 4, 5), kClearedInts) << a->name();
  for (int k = 1; k <= 2; ++k) {
    for (int i = 1; i <= 4; ++i)
      for (int j = 1; j <= 5; ++j)
        EXPECT_EQ(s.ACLASS_3D(i, j, k), kClearedReals[4 - i][j - 1]) << i << j << k;
  }
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 5; ++j) EXPECT_EQ(s.ACLASS_3D(i, j, 3), 7.0f);
  // The net in-basin areas, contours, cell areas and directions are left as they are.
  for (Array2<float>* a : {&s.FRAC_NCA_2D, &s.DA_NCA_2D, &s.AREAMET})
    EXPECT_EQ(rows_from_north(*a, 4, 5), Reals(4, std::vector<float>(5, 7.0f))) << a->name();
  for (Array2<std::int32_t>* a : {&s.IROUGH_2D, &s.S_2D})
    EXPECT_EQ(rows_from_north(*a, 4, 5), Ints(4, std::vector<std::int32_t>(5, 7))) << a->name();
  // The reach numbers of the kept grids: 3; the 9 lies outside the window.
  EXPECT_EQ(f.con.shown(), list_line("ireach_2d_max=", 3) + "\n");
}

TEST(WindowMask, ARunWithoutClassFractionsClearsTheRest) {
  MaskedState f;
  f.s.ACLASS_3D = Array3<float>("ACLASS_3D");
  clear_window_outside_grids(f.s, f.rt);
  EXPECT_EQ(rows_from_north(f.s.ELV_2D, 4, 5), kClearedReals);
}

}  // namespace
}  // namespace zel
