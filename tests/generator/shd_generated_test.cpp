// The watershed file of generated basins against what the generator knows of them independently.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/generated_basin.h"
#include "generator/phases.h"
#include "support/r2c_frames.h"
#include "support/state_fixture.h"

namespace zel {
namespace {

// The drainage area of every cell of the written file against the generator's own accumulation
// (in double precision, by its own walk of the flow paths): equal to single-precision rounding
// over the cells upstream; 0 outside the basin and at the outlet.
TEST(ShdGenerated, TheDrainageAreaFrameAgreesWithAnIndependentAccumulation) {
  for (std::uint64_t seed : {1u, 7u}) {
    SCOPED_TRACE(seed);
    mapgen::MapOptions o;
    o.xcount = 70;
    o.ycount = 55;
    o.seed = seed;
    const mapgen::GeneratedMap map = mapgen::generate_map(o);
    test::StateFixture r;
    r.s = test::generated_basin(map);
    write_shd_header(r.s, r.rt);
    write_shd_frames(r.s, r.rt);
    r.rt.units.flush_all();
    const auto rows = test::frame_values(test::read_file("new_shd.r2c"), 3);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(map.ycount));
    for (int j = 1; j <= map.ycount; ++j) {
      ASSERT_EQ(rows[j - 1].size(), static_cast<std::size_t>(map.xcount));
      for (int i = 1; i <= map.xcount; ++i) {
        const double written = rows[j - 1][i - 1];
        const double expected = map.in_basin(j, i) ? map.drainage_area_km2[map.index(j, i)] : 0.0;
        EXPECT_NEAR(written, expected, 1e-4 * expected) << "row " << j << " column " << i;
      }
    }
  }
}

}  // namespace
}  // namespace zel
