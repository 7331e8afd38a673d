#include "generator/class_planes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "support/state_fixture.h"
#include "support/strings.h"

namespace zel {
namespace {

// Option 1 with a split of 0.2 on a cell wholly inside the basin (frac = areamet), and on one
// outside it (frac 0). The threshold is a tenth of a percent: 0.5 x 0.2 is exactly 0.1 and splits.
TEST(ClassPlanes, SplitByShareCouplesTheShareAboveATenthOfAPercent) {
  struct Case {
    float w, frac;
    float uncoupled, coupled, criterion;
    bool too_small;
  };
  const float split = 0.2f;
  const std::vector<Case> cases = {
      {30.0f, 1e6f, 30.0f * (1.0f - split), 30.0f * split, 6.0f, false},
      {0.4f, 1e6f, 0.4f, 0.0f, 0.4f * split, true},
      {0.5f, 1e6f, 0.5f * (1.0f - split), 0.5f * split, 0.1f, false},
      {30.0f, 0.0f, 30.0f, 0.0f, 0.0f, true},
      {0.0f, 1e6f, 0.0f, 0.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    const WetlandShares r = split_by_share(c.w, split, c.frac, 1e6f);
    EXPECT_EQ(r.uncoupled, c.uncoupled);
    EXPECT_EQ(r.coupled, c.coupled);
    EXPECT_FLOAT_EQ(r.criterion, c.criterion);
    EXPECT_EQ(r.too_small, c.too_small);
  }
  // A criterion that is not a number (a cell of no area) splits like a large one.
  const WetlandShares nan = split_by_share(30.0f, split, 0.0f, 0.0f);
  EXPECT_TRUE(std::isnan(nan.criterion));
  EXPECT_FALSE(nan.too_small);
  EXPECT_EQ(nan.coupled, 30.0f * split);
}

TEST(ClassPlanes, SplitByCeilingCouplesAtMostTheSplitInPercent) {
  const float split = 0.2f;
  for (auto [w, uncoupled, coupled] :
       std::vector<std::array<float, 3>>{{30, 10, 20}, {15, 0, 15}, {20, 0, 20}, {0, 0, 0}}) {
    SCOPED_TRACE(w);
    const WetlandShares r = split_by_ceiling(w, split);
    EXPECT_EQ(r.uncoupled, uncoupled);
    EXPECT_EQ(r.coupled, coupled);
  }
}

// Each cell divided by the sum of its classes, a negative sum too; a cell of no class stays 0.
TEST(ClassPlanes, NormaliseDividesEachCellByItsSum) {
  Array3<float> a("A");
  a.allocate(1, 3, 3);
  const float cells[3][3] = {{50, 30, 20}, {0, 0, 0}, {-2, 1, -1}};
  for (int j = 1; j <= 3; ++j) {
    for (int k = 1; k <= 3; ++k) a(1, j, k) = cells[j - 1][k - 1];
  }
  normalise_to_fractions(a, 3);
  EXPECT_EQ(a(1, 1, 1), 0.5f);
  EXPECT_EQ(a(1, 1, 2), 0.3f);
  EXPECT_EQ(a(1, 1, 3), 0.2f);
  EXPECT_EQ(a(1, 2, 1), 0.0f);
  EXPECT_EQ(a(1, 3, 1), 1.0f);
  EXPECT_EQ(a(1, 3, 2), -0.5f);
}

// A row of any width is one record of the run log, ending in the blank that stands before the
// next field, as a row of a narrow grid does.
TEST(ClassPlanes, EachRowOfAPlaneIsOneRecordOfTheRunLog) {
  for (int xcount : {3, 1200}) {
    SCOPED_TRACE(xcount);
    test::StateFixture f;
    f.s.xcount = xcount;
    f.s.ycount = 2;
    Array3<float> a("A");
    a.allocate(2, xcount, 1);
    a(1, 1, 1) = 12.5f;  // south
    a(2, xcount, 1) = 1.0f;
    write_plane_rows(f.s, f.rt, a, 1, "(<k>(' ',F8.3))", RowOrder::north_first);
    f.rt.units.flush_all();
    const std::string zero = "    0.000";
    const std::string north = test::repeated(zero, xcount - 1) + "    1.000 \n";
    const std::string south = "   12.500" + test::repeated(zero, xcount - 1) + " \n";
    EXPECT_EQ(test::read_file("fort.51"), north + south);
  }
}

}  // namespace
}  // namespace zel
