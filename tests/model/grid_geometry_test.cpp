#include "model/grid_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "support/stops.h"

namespace zel {
namespace {

// The far edge is refused only when single precision cannot hold it, as the run computes it: a
// sum of two finite terms can overflow, and a sum a little past the largest real that rounds back
// to it is kept, for every coordinate the run derives is then finite too.
TEST(GridEdges, RefusesAFarEdgeBeyondSinglePrecision) {
  const float max = std::numeric_limits<float>::max();
  const float half_ulp_of_max = std::ldexp(1.0f, 103);
  const struct {
    const char* what;
    float origin;
    std::int32_t count;
    float delta;
    bool refused;
  } cases[] = {
      {"a grid of the earth", 500000.0f, 4, 1000.0f, false},
      {"count x delta overflows", 0.0f, 4, 1e38f, true},
      {"the origin plus the width overflows", 3.4e38f, 40, 1e34f, true},
      {"the same origin with a narrower grid", 3.4e38f, 4, 1e34f, false},
      {"a sum that rounds back to the largest real", max, 1, half_ulp_of_max / 2.0f, false},
      {"a sum that rounds beyond it", max, 1, half_ulp_of_max, true},
      {"a negative cell size towards minus infinity", -3.4e38f, 40, -1e34f, true},
      {"no cells", max, 0, 1e38f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto check = [&] { check_far_edge('x', c.origin, c.count, c.delta, "dora.map"); };
    if (!c.refused) {
      check();
      EXPECT_TRUE(std::isfinite(far_edge(c.origin, c.count, c.delta)));
      continue;
    }
    test::expect_stop(check, Ending::failure,
                      "Program aborted: :xOrigin + :xCount x :xDelta in the header of dora.map "
                      "places the far edge of the grid beyond single precision");
  }
}

TEST(GridEdges, NamesTheKeywordsOfTheAxisAndTheFile) {
  test::expect_stop([] { check_far_edge('y', 1e38f, 3, 1e38f, "nca.r2s"); }, Ending::failure,
                    "Program aborted: :yOrigin + :yCount x :yDelta in the header of nca.r2s places "
                    "the far edge of the grid beyond single precision");
}

}  // namespace
}  // namespace zel
