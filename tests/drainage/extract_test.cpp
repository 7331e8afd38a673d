#include "drainage/extract.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "drainage/ranked_tree.h"

namespace zel {
namespace {

using test::choose;
using test::two_outlet_tree;
using Ranks1 = std::vector<std::int32_t>;

// The cut and the renumbering as the main program runs them; returns the position of a refused
// inlet grid (0 when none is refused, and then the grids are renumbered).
std::int32_t extract(ModelState& s) {
  const Ranks ranks = ranks_of(s);
  clear_outlet_links(ranks, s.NEXT_2D);
  const auto outlets = first_entries(s.LASTGRID, s.no_outlets);
  KeptGrids kept(s.na);
  keep_chosen_outlets(ranks, s.NEXT_2D, outlets, kept);
  keep_upstream_grids(ranks, s.NEXT_2D, outlets, kept);
  const std::int32_t refused =
      cut_above_inlets(ranks, s.NEXT_2D, first_entries(s.INLETGRID, s.no_inlets), kept);
  if (refused != 0) return refused;
  number_kept_grids(s, kept);
  relink_kept_grids(s, kept);
  return 0;
}

Ranks1 entries(const Array1<std::int32_t>& a, std::int32_t n) {
  Ranks1 r;
  for (std::int32_t k = 1; k <= n; ++k) r.push_back(a(k));
  return r;
}

struct Case {
  const char* name;
  Ranks1 outlets, inlets;
  Ranks1 kept;     // old ranks, increasing
  Ranks1 newnext;  // NEWNEXT of old ranks 1..11
};

// The outlets arrive already moved to the grids they drain into.
const std::vector<Case> kCases = {
    {"no sub-watershed: the last grid",
     {11},
     {},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     {4, 4, 5, 6, 6, 9, 8, 11, 10, 0, 0}},
    {"one outlet upstream", {6}, {}, {1, 2, 3, 4, 5, 6}, {4, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0}},
    {"a repeated outlet", {6, 6}, {}, {1, 2, 3, 4, 5, 6}, {4, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0}},
    {"two outlets, one upstream of the other: it keeps its link",
     {4, 6},
     {},
     {1, 2, 3, 4, 5, 6},
     {4, 4, 5, 6, 6, 0, 0, 0, 0, 0, 0}},
    {"two outlets on separate branches",
     {6, 8},
     {},
     {1, 2, 3, 4, 5, 6, 7, 8},
     {4, 4, 5, 6, 6, 0, 8, 0, 0, 0, 0}},
    {"an outlet above naa keeps every grid up to it; 8 lost its outlet 11",
     {10},
     {},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {4, 4, 5, 6, 6, 9, 8, 0, 10, 0, 0}},
    {"an outlet above naa with another outlet",
     {6, 10},
     {},
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
     {4, 4, 5, 6, 6, 9, 8, 0, 10, 0, 0}},
    {"an inlet drops its upstream area and keeps its link",
     {6},
     {4},
     {3, 4, 5, 6},
     {0, 0, 3, 4, 4, 0, 0, 0, 0, 0, 0}},
    {"an inlet on the outlet keeps the outlet alone", {6}, {6}, {6}, Ranks1(11, 0)},
    // Grid 6 drains into a grid that is not kept and ranks below the inlet 7: still it stays,
    // and with it everything upstream of it but the grids above the inlet 4.
    {"an inlet in one sub-watershed leaves the other one whole",
     {6, 8},
     {7, 4},
     {3, 4, 5, 6, 7, 8},
     {0, 0, 3, 4, 4, 0, 6, 0, 0, 0, 0}},
    {"an inlet at an outlet of the map drops all that drains into it",
     {11},
     {10},
     {7, 8, 10, 11},
     {0, 0, 0, 0, 0, 0, 2, 4, 0, 0, 0}},
};

TEST(Extract, CutsAndRenumbersTheKeptGridsDensely) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ModelState s = two_outlet_tree();
    choose(s, c.outlets, c.inlets);
    ASSERT_EQ(extract(s), 0);

    const std::int32_t na_new = static_cast<std::int32_t>(c.kept.size());
    EXPECT_EQ(s.na_new, na_new);
    EXPECT_EQ(s.na, 11);
    EXPECT_EQ(s.naa, 9);
    Ranks1 newrank(11, 0);
    for (std::int32_t k = 1; k <= na_new; ++k) newrank[c.kept[k - 1] - 1] = k;
    EXPECT_EQ(entries(s.NEWRANK, 11), newrank);
    EXPECT_EQ(entries(s.NEWNEXT, 11), c.newnext);
    for (std::int32_t k = 1; k <= na_new; ++k) {
      const std::int32_t n = c.kept[k - 1];
      EXPECT_EQ(s.NEWYYY(k), s.YYY(n));
      EXPECT_EQ(s.NEWXXX(k), s.XXX(n));
    }
    // The cells carry the new numbers; a grid without a receiving grid has no in-basin area.
    for (std::int32_t n = 1; n <= 11; ++n) {
      SCOPED_TRACE(n);
      const std::int32_t row = s.YYY(n), col = s.XXX(n);
      EXPECT_EQ(s.RANK_2D(row, col), newrank[n - 1]);
      EXPECT_EQ(s.NEXT_2D(row, col), c.newnext[n - 1]);
      EXPECT_EQ(s.FRAC_2D(row, col), c.newnext[n - 1] == 0 ? 0.0f : 1.0e6f);
    }
    EXPECT_EQ(s.RANK_2D(3, 4), 0);
  }
}

TEST(Extract, AnInletGridThatTheCutDoesNotKeepIsReturned) {
  const struct {
    const char* name;
    Ranks1 outlets, inlets;
    std::int32_t refused;
  } cases[] = {
      {"outside the sub-watershed", {6}, {7}, 1},
      {"upstream of another inlet grid", {6}, {4, 1}, 2},
      {"upstream of another inlet grid listed after it", {6}, {1, 4}, 1},
      {"an outlet of the map outside the sub-watershed", {6}, {10}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModelState s = two_outlet_tree();
    choose(s, c.outlets, c.inlets);
    EXPECT_EQ(extract(s), c.refused);
  }
}

// The cut to the outlets as written step by step: the sign of a cell's rank is its keep mark,
// and each chosen outlet gets its own pass down from its rank.
std::set<std::int32_t> kept_by_sign_marks(ModelState s) {
  auto rank = [&](std::int32_t n) -> std::int32_t& { return s.RANK_2D(s.YYY(n), s.XXX(n)); };
  auto next = [&](std::int32_t n) -> std::int32_t& { return s.NEXT_2D(s.YYY(n), s.XXX(n)); };
  for (std::int32_t n = s.na; n > s.naa; --n) next(n) = 0;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    rank(n) = -rank(n);
    next(n) = -next(n);
  }
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) {
    const std::int32_t g = s.LASTGRID(l);
    if (rank(g) < 0 && next(g) < 0) {
      rank(g) = -rank(g);
      next(g) = -next(g);
    }
  }
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) {
    const std::int32_t g = s.LASTGRID(l);
    for (std::int32_t n = g; n >= 1; --n) {
      if (rank(n) >= 0) continue;
      const std::int32_t m = std::abs(next(n));
      if (g > s.naa || (m != 0 && rank(m) >= 1)) {
        rank(n) = -rank(n);
        next(n) = -next(n);
      }
    }
  }
  std::set<std::int32_t> kept;
  for (std::int32_t n = 1; n <= s.na; ++n)
    if (rank(n) >= 1) kept.insert(n);
  return kept;
}

// Random networks (each basin grid drains into a grid of higher rank) and random outlet lists:
// the single pass keeps exactly what one pass per outlet keeps.
TEST(Extract, OnePassKeepsWhatOnePassPerOutletKeeps) {
  std::mt19937 rng(20240115);
  for (int trial = 0; trial < 300; ++trial) {
    const std::int32_t na = 2 + static_cast<std::int32_t>(rng() % 60);
    const std::int32_t outlets = 1 + static_cast<std::int32_t>(rng() % 3);
    Ranks1 next(static_cast<std::size_t>(na), 0);
    for (std::int32_t n = 1; n <= na - outlets; ++n)
      next[n - 1] = n + 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(na - n));
    ModelState s = test::ranked_tree(8, 8, next, outlets);
    Ranks1 chosen;
    for (std::uint32_t k = 0, count = 1 + rng() % 4; k < count; ++k)
      chosen.push_back(1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(na)));
    choose(s, chosen, {});
    const std::set<std::int32_t> expected = kept_by_sign_marks(s);
    ASSERT_EQ(extract(s), 0);
    std::set<std::int32_t> kept;
    for (std::int32_t n = 1; n <= na; ++n)
      if (s.NEWRANK(n) != 0) kept.insert(n);
    ASSERT_EQ(kept, expected) << "trial " << trial;
    EXPECT_EQ(s.na_new, static_cast<std::int32_t>(kept.size()));
  }
}

}  // namespace
}  // namespace zel
