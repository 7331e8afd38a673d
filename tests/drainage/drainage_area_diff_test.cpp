// Drainage areas on generated basins, where every cell drains strictly downhill to one outlet,
// against an accumulation that owes nothing to the ranking: each cell is taken once every cell
// that drains into it is done (a topological order found by counting feeders).
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>

#include "drainage/drainage.h"
#include "drainage/generated_state.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "mapgen/mapgen.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::rank_with_outlets;
using test::state_of;

// The basin's drainage areas in a topological order of its own: a cell is done once all its
// feeders are, and adds them in the fixed order of the direction codes.
Array2<float> topological_areas(const ModelState& s) {
  Array2<float> da("topological", s.ycount, s.xcount);
  Array2<std::int32_t> waiting("waiting", s.ycount, s.xcount);
  auto downstream = [&](std::int32_t j, std::int32_t i, std::int32_t& jr, std::int32_t& ir) {
    const std::int32_t code = s.S_2D(j, i);
    if (s.FRAC_2D(j, i) <= 0.0f || !is_direction_code(code)) return false;
    jr = j + kRowStep[code];
    ir = i + kColStep[code];
    return da.contains(jr, ir);
  };
  std::int32_t jr, ir;
  for (std::int32_t j = 1; j <= s.ycount; ++j)
    for (std::int32_t i = 1; i <= s.xcount; ++i)
      if (downstream(j, i, jr, ir)) ++waiting(jr, ir);
  std::deque<std::pair<std::int32_t, std::int32_t>> ready;
  for (std::int32_t j = 1; j <= s.ycount; ++j)
    for (std::int32_t i = 1; i <= s.xcount; ++i)
      if (s.FRAC_2D(j, i) > 0.0f && waiting(j, i) == 0) ready.emplace_back(j, i);
  while (!ready.empty()) {
    auto [j, i] = ready.front();
    ready.pop_front();
    float a = s.FRAC_2D(j, i) * 1.0E-6f;
    for (std::int32_t k = 1; k <= 8; ++k) {
      const std::int32_t fj = j - kRowStep[k], fi = i - kColStep[k];
      if (da.contains(fj, fi) && s.FRAC_2D(fj, fi) > 0.0f && s.S_2D(fj, fi) == k) a += da(fj, fi);
    }
    da(j, i) = a;
    if (downstream(j, i, jr, ir) && s.FRAC_2D(jr, ir) > 0.0f && --waiting(jr, ir) == 0)
      ready.emplace_back(jr, ir);
  }
  return da;
}

struct Case {
  int xcount, ycount;
  std::uint64_t seed;
  mapgen::MapLayout layout;  // the fixed-column layout rounds to whole metres: many ties
};

const Case kCases[] = {{60, 50, 1, mapgen::MapLayout::free_form},
                       {80, 70, 2, mapgen::MapLayout::free_form},
                       {45, 90, 3, mapgen::MapLayout::fixed_column},
                       {100, 40, 4, mapgen::MapLayout::fixed_column}};

mapgen::GeneratedMap generate(const Case& c) {
  mapgen::MapOptions o;
  o.xcount = c.xcount;
  o.ycount = c.ycount;
  o.seed = c.seed;
  o.layout = c.layout;
  return mapgen::generate_map(o);
}

void expect_basin_areas(const ModelState& s, const mapgen::GeneratedMap& map,
                        const Array2<float>& expected, const char* ranking) {
  for (std::int32_t j = 1; j <= s.ycount; ++j)
    for (std::int32_t i = 1; i <= s.xcount; ++i) {
      if (map.in_basin(j, i)) {
        ASSERT_EQ(s.DA_2D(j, i), expected(j, i)) << ranking << " cell " << j << "," << i;
        ASSERT_NEAR(s.DA_2D(j, i), map.drainage_area_km2[map.index(j, i)],
                    1e-4 * map.drainage_area_km2[map.index(j, i)])
            << ranking << " cell " << j << "," << i;
      } else {
        ASSERT_EQ(s.DA_2D(j, i), 0.0f) << ranking << " outside cell " << j << "," << i;
      }
    }
}

TEST(DrainageAreaDiff, RankOrderPassEqualsTopologicalAccumulation) {
  for (const Case& c : kCases) {
    const mapgen::GeneratedMap map = generate(c);
    ModelState s = test::state_of(map);
    rank_with_outlets(s);
    ASSERT_EQ(s.outlets_found, 1) << c.seed;
    ASSERT_EQ(s.naa, map.basin_cells) << c.seed;
    ASSERT_EQ(s.YYY(s.na), map.outlet_row) << "the outlet takes the last rank";
    ASSERT_EQ(s.XXX(s.na), map.outlet_col);

    EXPECT_EQ(accumulate_drainage_areas(ranks_of(s), s.S_2D, s.FRAC_2D, s.DA_2D), 0);
    const Array2<float> expected = topological_areas(s);
    expect_basin_areas(s, map, expected, "elevation ranks");

    // Ranked again by flow-order level, every feeder still comes first: the same areas.
    ModelState t = test::state_of(map);
    rank_with_outlets(t);
    const InflowSets counted =
        inflow_sets(t.S_2D, t.ycount, t.xcount, InflowRule::counted_neighbours);
    mark_source_grids(ranks_of(t), counted, t.ORDER_2D);
    const std::int32_t levels = raise_flow_orders(ranks_of(t), counted, t.ORDER_2D);
    ASSERT_EQ(rank_by_flow_order(t.ORDER_2D, levels, t.ycount, t.xcount, t.RANK_2D, t.YYY, t.XXX),
              t.na);
    ASSERT_EQ(t.YYY(t.na), map.outlet_row);
    accumulate_drainage_areas(ranks_of(t), t.S_2D, t.FRAC_2D, t.DA_2D);
    expect_basin_areas(t, map, expected, "flow-order ranks");
  }
}

TEST(DrainageAreaDiff, DownhillBasinsLinkWithoutMapErrors) {
  for (const Case& c : kCases) {
    const mapgen::GeneratedMap map = generate(c);
    ModelState s = test::state_of(map);
    rank_with_outlets(s);
    EXPECT_TRUE(link_grids(s, 0.0001f).empty()) << c.seed;
    for (std::int32_t n = 1; n <= s.naa; ++n) {
      ASSERT_GT(s.NEXT_2D(s.YYY(n), s.XXX(n)), n);
      ASSERT_GE(s.SLOPE_2D(s.YYY(n), s.XXX(n)), 0.0001f);
    }
  }
}

// The drainage-area pass as first described, one grid at a time in rank order: its own area,
// then, unless it lies in an outermost row or column, each of the eight neighbours in the fixed
// order adds its current area when its code points back at the grid. Returns the border grids.
std::int64_t literal_drainage_areas(const ModelState& s, const Array2<float>& area,
                                    Array2<float>& da) {
  // Neighbour k + 1: south-west, west, north-west, north, north-east, east, south-east, south,
  // each draining here with code k + 1.
  const std::int32_t row_step[] = {-1, 0, 1, 1, 1, 0, -1, -1};
  const std::int32_t col_step[] = {-1, -1, -1, 0, 1, 1, 1, 0};
  std::int64_t border = 0;
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    const std::int32_t j = s.YYY(n), i = s.XXX(n);
    da(j, i) = area(j, i) * 1.0E-6f;
    if (j == 1 || j == s.ycount || i == 1 || i == s.xcount) {
      ++border;
      continue;
    }
    for (std::int32_t k = 0; k < 8; ++k) {
      const std::int32_t nj = j + row_step[k], ni = i + col_step[k];
      if (s.S_2D(nj, ni) == k + 1) da(j, i) = da(j, i) + da(nj, ni);
    }
  }
  return border;
}

std::int64_t count_of(const std::string& text, const std::string& line) {
  std::int64_t n = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

// Random grids with any direction codes (loops, codes off the grid and out of range), ties and
// flats, cells outside the basin and border cells, ranked by elevation or by flow order: the
// ranking routine's drainage areas equal the literal pass over the ranks it leaves, bit for bit.
TEST(DrainageAreaDiff, EqualsTheLiteralEightNeighbourPassOnRandomGrids) {
  test::TempDir dir;  // the flow ordering writes its listings
  const float elevations[] = {0, 0, -3, 0.001f, 1, 1, 2, 2, 5, 7.5f, 100};
  const float areas[] = {0, 0, -1, 1e6f, 1e6f, 2.5e5f, 3.3e5f, 0.1f, 7e8f};
  std::mt19937 rng(119);
  for (int trial = 0; trial < 300; ++trial) {
    ModelState s =
        test::random_grid_state(rng, 12, [&](ModelState& g, std::int32_t j, std::int32_t i) {
          g.ELV_2D(j, i) = trial % 4 == 0 ? static_cast<float>(rng() % 400) / 8.0f
                                          : elevations[rng() % std::size(elevations)];
          g.FRAC_2D(j, i) = areas[rng() % std::size(areas)];
          g.FRAC_NCA_2D(j, i) = g.FRAC_2D(j, i) * static_cast<float>(rng() % 5) / 4.0f;
          g.S_2D(j, i) = static_cast<std::int32_t>(rng() % 11) - 1;
        });
    s.nca_flag = trial % 2 == 1;
    const bool by_flow_order = trial % 3 == 2;
    test::ScriptedRuntime con(by_flow_order ? "\ny\n" : "\nn\n");
    arrange(s, con.rt());

    Array2<float> da("literal DA", s.ycount, s.xcount),
        da_nca("literal DA_NCA", s.ycount, s.xcount);
    const std::int64_t border = literal_drainage_areas(s, s.FRAC_2D, da);
    if (s.nca_flag) literal_drainage_areas(s, s.FRAC_NCA_2D, da_nca);
    ASSERT_EQ(test::rows_from_north(s.DA_2D, s.ycount, s.xcount),
              test::rows_from_north(da, s.ycount, s.xcount))
        << "trial " << trial;
    ASSERT_EQ(test::rows_from_north(s.DA_NCA_2D, s.ycount, s.xcount),
              test::rows_from_north(da_nca, s.ycount, s.xcount))
        << "trial " << trial;
    EXPECT_EQ(count_of(con.shown(), " WARNING: missing blank edge(s) - crash possible\n"),
              border * (s.nca_flag ? 2 : 1))
        << "trial " << trial;
  }
}

}  // namespace
}  // namespace zel
