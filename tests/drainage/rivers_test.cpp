// The chainage, the river walks, the tributary search and the reach outlets against the literal
// procedures they replace: a search of the new ranks for every link, and one walk down the
// receiving grids per grid and per tributary, on random small networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "drainage/network.h"
#include "drainage/rivers.h"
#include "runtime/truncate.h"
#include "support/kept_network.h"

namespace zel {
namespace {

using test::KeptGrid;

// ---- the literal procedures

std::int32_t literal_receiving(const ModelState& s, std::int32_t n) {
  if (s.NEWNEXT(n) == 0) return 0;
  for (std::int32_t k = 1; k <= s.na; ++k)
    if (s.NEWRANK(k) == s.NEWNEXT(n)) return k;
  return 0;
}

bool literal_kept(const ModelState& s, std::int32_t n) {
  return s.RANK_2D(s.YYY(n), s.XXX(n)) >= 1;
}

struct Rivers {
  std::vector<float> chainage;
  std::int32_t farthest = 0;
  std::vector<std::vector<std::int32_t>> channel_after;  // CHANNEL after each river
  std::int32_t dead_end = 0;                             // where a search failed
};

Rivers literal_rivers(const ModelState& s) {
  const auto size = static_cast<std::size_t>(s.na) + 1;
  Rivers r;
  r.chainage.assign(size, 0.0f);
  std::vector<std::int32_t> channel(size, 0);
  std::int32_t longest = 0;
  for (std::int32_t n = s.naa; n >= 1; --n) {
    if (!literal_kept(s, n)) continue;
    const std::int32_t k = literal_receiving(s, n);
    if (k != 0) r.chainage[n] = r.chainage[k] + s.al;
    if (r.chainage[n] > static_cast<float>(longest)) {
      longest = truncated_int(r.chainage[n]);
      r.farthest = n;
    }
  }
  for (std::int32_t n = r.farthest; n >= 1 && n <= s.naa; n = literal_receiving(s, n))
    channel[n] = 1;
  r.channel_after.push_back(channel);
  for (std::int32_t river = 2; river <= 10; ++river) {
    std::int32_t greatest = 0, source = 0;
    for (std::int32_t n = 1; n <= s.naa; ++n) {
      if (!literal_kept(s, n)) continue;
      std::int32_t d = truncated_int(s.al);
      for (std::int32_t m = n; channel[m] == 0;) {
        d = truncated_int(static_cast<float>(d) + s.al);
        const std::int32_t below = literal_receiving(s, m);
        if (below == 0) {
          r.dead_end = m;
          return r;
        }
        m = below;
      }
      if (d > greatest) {
        greatest = d;
        source = n;
      }
    }
    for (std::int32_t n = source; n >= 1 && channel[n] == 0; n = literal_receiving(s, n))
      channel[n] = river;
    r.channel_after.push_back(channel);
  }
  return r;
}

// ---- the same through the linear procedures

// CHANNEL after river `river` was marked; `marked` must list the grids on it in rank order.
std::vector<std::int32_t> channel_of(const ModelState& s, std::int32_t river,
                                     const std::vector<std::int32_t>& marked) {
  std::vector<std::int32_t> c(static_cast<std::size_t>(s.na) + 1, 0), on_river;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    c[n] = s.CHANNEL(n);
    if (c[n] == river) on_river.push_back(n);
  }
  EXPECT_EQ(marked, on_river);
  return c;
}

Rivers linear_rivers(ModelState& s) {
  Rivers r;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.CHAINAGE(n) = 0.0f;
    s.CHANNEL(n) = 0;
  }
  const KeptNetwork net(ranks_of(s), s.NEWRANK, s.NEWNEXT);
  r.farthest = compute_chainage(net, s.al, s.CHAINAGE);
  r.chainage.assign(static_cast<std::size_t>(s.na) + 1, 0.0f);
  for (std::int32_t n = 1; n <= s.na; ++n) r.chainage[n] = s.CHAINAGE(n);
  std::vector<std::int32_t> marked;
  EXPECT_EQ(mark_river(net, r.farthest, 1, s.naa, s.CHANNEL, marked).end, RiverWalk::End::done);
  r.channel_after.push_back(channel_of(s, 1, marked));
  TributarySearch search(net, s.al);
  for (std::int32_t river = 2; river <= 10; ++river) {
    const RiverWalk found = search.find(s.CHANNEL);
    EXPECT_NE(found.end, RiverWalk::End::loop);
    if (found.end == RiverWalk::End::dead_end) {
      r.dead_end = found.grid;
      return r;
    }
    EXPECT_EQ(mark_river(net, found.grid, river, s.na, s.CHANNEL, marked).end,
              RiverWalk::End::done);
    r.channel_after.push_back(channel_of(s, river, marked));
  }
  return r;
}

// A random network without loops: the basin grids drain into a grid after them in a random order
// (in rank order for a consistent map), the outlets of the map last. Either as a tree whose last
// basin grid alone drains into the one outlet, so that the rivers can run their course, or with
// several outlets and a small chance for a grid to drain nowhere. Some grids are dropped as by a
// sub-watershed extraction. The path lengths are whole numbers or not, small or beyond a float's
// exact integers.
void set_random_network(ModelState& s, std::mt19937& rng) {
  const bool tree = rng() % 2;
  const std::int32_t na = 2 + static_cast<std::int32_t>(rng() % 40);
  const std::int32_t outlets = tree ? 1 : 1 + static_cast<std::int32_t>(rng() % std::min(3, na));
  const std::int32_t naa = na - outlets;
  std::int32_t side = 1;
  while (side * side < na) ++side;
  test::allocate_last_phase_state(s, side, side);
  const float lengths[] = {1000.0f, 1.0f, 250.5f, 0.3f, 33.33f, 3.0e6f, 7.0e8f};
  s.al = lengths[rng() % std::size(lengths)];

  std::vector<std::int32_t> cells(static_cast<std::size_t>(side * side));
  std::iota(cells.begin(), cells.end(), 0);
  std::shuffle(cells.begin(), cells.end(), rng);
  std::vector<std::int32_t> order(static_cast<std::size_t>(naa));  // drainage order of the basin
  std::iota(order.begin(), order.end(), 1);
  if (rng() % 2) std::shuffle(order.begin(), order.end(), rng);
  for (std::int32_t n = naa + 1; n <= na; ++n) order.push_back(n);

  std::vector<KeptGrid> grids(static_cast<std::size_t>(na));
  const bool all_kept = rng() % 3 == 0;
  for (std::int32_t p = 0; p < na; ++p) {
    KeptGrid& g = grids[static_cast<std::size_t>(order[p] - 1)];
    g.row = cells[p] / side + 1;
    g.col = cells[p] % side + 1;
    g.kept = all_kept || rng() % 100 < 85;
    if (order[p] > naa || (!tree && rng() % 100 < 5)) continue;
    // A tree's basin grids drain into a later basin grid, its last one into the outlet.
    const std::int32_t choices = tree && p + 1 < naa ? naa - p - 1 : na - p - 1;
    g.receiving = order[p + 1 + static_cast<std::int32_t>(rng() % choices)];
  }
  test::set_kept_network(s, grids, naa);
}

TEST(Rivers, LinearProceduresMatchTheLiteralOnesOnRandomNetworks) {
  std::mt19937 rng(20240115);
  int failed_searches = 0, long_runs = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    SCOPED_TRACE(trial);
    ModelState s;
    set_random_network(s, rng);
    const Rivers want = literal_rivers(s);
    const Rivers got = linear_rivers(s);
    ASSERT_EQ(got.chainage, want.chainage);
    ASSERT_EQ(got.farthest, want.farthest);
    ASSERT_EQ(got.channel_after, want.channel_after);
    ASSERT_EQ(got.dead_end, want.dead_end);
    failed_searches += want.dead_end != 0;
    long_runs += want.channel_after.size() == 10;
  }
  // Both endings of the tributary search were exercised.
  EXPECT_GT(failed_searches, 100);
  EXPECT_GT(long_runs, 100);
}

// Equal chainage with whole-metre links: the longest river starts at the higher rank; equal
// tributary lengths: the tributary starts at the lower rank.
TEST(Rivers, TiesGoToTheHigherRankForTheLongestRiverAndTheLowerForTributaries) {
  ModelState s;
  test::set_nine_grid_basin(s, test::nine_grid_basin());
  const Rivers r = linear_rivers(s);
  EXPECT_EQ(r.farthest, 5);  // grids 1 and 5 are both 5000 m from the outlet
  EXPECT_FLOAT_EQ(r.chainage[1], 5000.0f);
  ASSERT_GE(r.channel_after.size(), 3u);
  EXPECT_EQ(r.channel_after[1], (std::vector<std::int32_t>{0, 2, 0, 2, 0, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(r.channel_after[2], (std::vector<std::int32_t>{0, 2, 3, 2, 3, 1, 1, 1, 1, 1, 0}));
  ASSERT_EQ(r.channel_after.size(), 10u);
  EXPECT_EQ(r.channel_after.back(), r.channel_after[2]);  // nothing left for rivers 4 to 10
}

// Links that lead back onto themselves end the walks instead of sending them round for ever.
TEST(Rivers, LinksThatLoopEndTheWalkAndTheSearch) {
  {
    SCOPED_TRACE("the longest river runs into the loop 2 -> 3 -> 2");
    ModelState s;
    test::allocate_last_phase_state(s, 2, 2);
    test::set_kept_network(s, {{1, 1, 2}, {1, 2, 3}, {2, 1, 2}, {2, 2, 0}}, 3);
    const KeptNetwork net(ranks_of(s), s.NEWRANK, s.NEWNEXT);
    const std::int32_t farthest = compute_chainage(net, s.al, s.CHAINAGE);
    EXPECT_EQ(farthest, 1);
    std::vector<std::int32_t> marked;
    const RiverWalk walk = mark_river(net, farthest, 1, s.naa, s.CHANNEL, marked);
    EXPECT_EQ(walk.end, RiverWalk::End::loop);
    EXPECT_EQ(walk.grid, 2);
  }
  {
    SCOPED_TRACE("grids 4 and 5 drain into each other, off the longest river 1 -> 2 -> 3 -> 7");
    ModelState s;
    test::allocate_last_phase_state(s, 3, 3);
    test::set_kept_network(
        s, {{1, 1, 2}, {1, 2, 3}, {1, 3, 7}, {2, 1, 5}, {2, 2, 4}, {2, 3, 0}, {3, 1, 0}}, 5);
    const KeptNetwork net(ranks_of(s), s.NEWRANK, s.NEWNEXT);
    ASSERT_EQ(compute_chainage(net, s.al, s.CHAINAGE), 1);
    std::vector<std::int32_t> marked;
    ASSERT_EQ(mark_river(net, 1, 1, s.naa, s.CHANNEL, marked).end, RiverWalk::End::done);
    TributarySearch search(net, s.al);
    const RiverWalk found = search.find(s.CHANNEL);
    EXPECT_EQ(found.end, RiverWalk::End::loop);
    EXPECT_EQ(found.grid, 4);
  }
}

// ---- reach outlets

std::vector<ReachOutlet> literal_reach_outlets(const ModelState& s, std::int32_t maxr) {
  std::vector<ReachOutlet> found;
  for (std::int32_t l = 1; l <= maxr; ++l)
    for (std::int32_t n = s.naa; n >= 1; --n) {
      const std::int32_t i = s.YYY(n), j = s.XXX(n), m = s.NEXT_2D(i, j);
      if (m >= 1 && s.IREACH_2D(i, j) == l && s.IREACH_2D(s.NEWYYY(m), s.NEWXXX(m)) != l)
        found.push_back({n, l});
    }
  return found;
}

TEST(ReachOutlets, MatchTheLiteralPassPerReachOnRandomNetworks) {
  std::mt19937 rng(7);
  std::size_t records = 0;
  for (int trial = 0; trial < 1000; ++trial) {
    SCOPED_TRACE(trial);
    ModelState s;
    set_random_network(s, rng);
    std::int32_t maxr = 0;
    for (std::int32_t i = 1; i <= s.ycount; ++i)
      for (std::int32_t j = 1; j <= s.xcount; ++j) {
        s.IREACH_2D(i, j) = static_cast<std::int32_t>(rng() % 5) - 1;  // -1..3
        maxr = std::max(maxr, s.IREACH_2D(i, j));
      }
    const std::vector<ReachOutlet> want = literal_reach_outlets(s, maxr);
    ASSERT_EQ(reach_outlets(ranks_of(s), s.NEXT_2D, s.IREACH_2D, s.NEWYYY, s.NEWXXX, maxr), want);
    records += want.size();
  }
  EXPECT_GT(records, 1000u);
}

}  // namespace
}  // namespace zel
