#include <gtest/gtest.h>

#include <random>

#include "drainage/drainage.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::four_by_four_basin;
using test::make_grid_state;
using test::random_grid_state;
using test::rank_with_outlets;
using test::read_file;
using test::rows_from_north;
using test::ScriptedRuntime;
using test::set_from_north;
using test::TempDir;

using Grid = std::vector<std::vector<std::int32_t>>;

// LoopsByOrder.txt of the four-by-four basin: where each of its three levels starts.
const std::string kBasinLevelStarts =
    "       GridOrder     Start\n"
    "            1           1\n"
    "            2           4\n"
    "            3           5\n";

TEST(FlowOrder, AnswerYRanksTheFourByFourBasinByLevelAndWritesItsFiles) {
  TempDir dir;
  const std::string stale(4000, 'x');  // files of an earlier run, longer than the new ones
  for (const char* name : {"fort.1000", "fort.1003", "LoopsByOrder.txt"})
    test::write_file(name, stale);
  ModelState s = four_by_four_basin();
  ScriptedRuntime con("\ny\n");
  arrange(s, con.rt());

  // Levels: the three upper grids feed nothing counted (1), the grid they feed is 2, the outlet 3.
  EXPECT_EQ(rows_from_north(s.ORDER_2D, 4, 4),
            (Grid{{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 1, 2, 0}, {0, 0, 3, 0}}));
  // New ranks by level, then row from the south, then column from the west; the outlet last.
  EXPECT_EQ(rows_from_north(s.RANK_2D, 4, 4),
            (Grid{{0, 0, 0, 0}, {0, 2, 3, 0}, {0, 1, 4, 0}, {0, 0, 5, 0}}));
  const std::int32_t rows[] = {2, 3, 3, 2, 1}, cols[] = {2, 2, 3, 3, 3};
  for (int n = 1; n <= 5; ++n) {
    EXPECT_EQ(s.YYY(n), rows[n - 1]) << n;
    EXPECT_EQ(s.XXX(n), cols[n - 1]) << n;
  }
  EXPECT_EQ(s.na, 5);
  EXPECT_EQ(s.naa, 4);

  con.rt().units.flush_all();  // units 1000 and 1003 stay open to the end of the run
  const std::string shown = con.shown();
  EXPECT_EQ(shown.substr(shown.rfind("?\n\n") + 3), "            5           2\n");
  EXPECT_EQ(read_file("LoopsByOrder.txt"), kBasinLevelStarts);
  EXPECT_EQ(read_file("fort.1003"),
            "            1           1\n"
            "            1           2\n"
            "            1           3\n"
            "            2           4\n"
            "            3           5\n");
  EXPECT_EQ(read_file("fort.1000"),
            // marks
            "   0   0   0   0\n"
            "   0   1   1   0\n"
            "   0   1   0   0\n"
            "   0   0   0   0\n"
            // levels
            "    0    0    0    0\n"
            "    0    1    1    0\n"
            "    0    1    2    0\n"
            "    0    0    3    0\n"
            // elevation ranks
            "    0    0    0    0\n"
            "    0    1    3    0\n"
            "    0    2    4    0\n"
            "    0    0    5    0\n");

  // The drainage areas follow the new ranks, which still put every feeder first.
  ModelState by_elevation = four_by_four_basin();
  ScriptedRuntime con_n("\nn\n");
  arrange(by_elevation, con_n.rt());
  EXPECT_EQ(rows_from_north(s.DA_2D, 4, 4), rows_from_north(by_elevation.DA_2D, 4, 4));
}

TEST(FlowOrder, WithoutOutletsTheLastLevelLineIsTheLargestLevel) {
  TempDir dir;
  ModelState s = four_by_four_basin();
  s.FRAC_2D(1, 3) = 1.0e6f;  // the receiving cell now lies in the basin
  ScriptedRuntime con("\ny\n");
  arrange(s, con.rt());
  EXPECT_EQ(s.naa, 5);
  EXPECT_EQ(s.ORDER_2D(1, 3), 3);
  EXPECT_EQ(read_file("LoopsByOrder.txt"), kBasinLevelStarts);
}

TEST(FlowOrder, NeighboursOnTheOuterRowsAndColumnsCountOnlyAlongTheirOwnLine) {
  // Five rows. (2,2) is fed only from the southern row (code 8): not counted, level 1. (1,4) is
  // fed along the southern row by (1,3) (code 2): counted. (4,4) is fed by a cell that is not a
  // grid, (4,5) draining south-west: counted with level 0, so its level is 1.
  ModelState s = make_grid_state(5, 6);
  set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 0, 0, 0},
                                   {0, 0, 0, 9, 0, 0},
                                   {0, 20, 0, 0, 0, 0},
                                   {0, 25, 40, 35, 0, 0}});
  set_from_north<std::int32_t>(s.S_2D, {{0, 0, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 5, 0},
                                        {0, 0, 0, 0, 0, 0},
                                        {0, 0, 0, 0, 0, 0},
                                        {0, 8, 2, 0, 0, 0}});
  s.na = s.naa = rank_by_elevation(s.ELV_2D, 5, 6, s.RANK_2D, s.YYY, s.XXX);
  const InflowSets counted = inflow_sets(s.S_2D, 5, 6, InflowRule::counted_neighbours);
  mark_source_grids(ranks_of(s), counted, s.ORDER_2D);
  EXPECT_EQ(rows_from_north(s.ORDER_2D, 5, 6), (Grid{{0, 0, 0, 0, 0, 0},
                                                     {0, 0, 0, 0, 0, 0},
                                                     {0, 0, 0, 0, 0, 0},
                                                     {0, 1, 0, 0, 0, 0},
                                                     {0, 1, 1, 0, 0, 0}}));
  EXPECT_EQ(raise_flow_orders(ranks_of(s), counted, s.ORDER_2D), 2);
  EXPECT_EQ(s.ORDER_2D(2, 2), 1);
  EXPECT_EQ(s.ORDER_2D(1, 4), 2);
  EXPECT_EQ(s.ORDER_2D(3, 4), 1);
}

// The phase as first described, with the position tests of its neighbour table and a scan of the
// whole grid for every level.
struct LiteralFlowOrder {
  struct Neighbour {
    int code, dr, dc;
  };
  static constexpr Neighbour kTable[8] = {{1, -1, -1}, {2, 0, -1}, {3, 1, -1}, {4, 1, 0},
                                          {5, 1, 1},   {6, 0, 1},  {7, -1, 1}, {8, -1, 0}};

  static bool counted(const ModelState& s, const Neighbour& nb, std::int32_t j, std::int32_t i) {
    const std::int32_t r = j + nb.dr, c = i + nb.dc;
    bool position = true;
    if (nb.dr == -1) position = position && r > 1;
    if (nb.dr == 1) position = position && r < s.ycount;
    if (nb.dc == -1) position = position && c > 1;
    if (nb.dc == 1) position = position && c < s.xcount;
    return position && s.S_2D(r, c) == nb.code;
  }

  static void marks(ModelState& s) {
    for (std::int32_t n = 1; n <= s.naa; ++n) {
      const std::int32_t j = s.YYY(n), i = s.XXX(n);
      s.ORDER_2D(j, i) = 1;
      for (const Neighbour& nb : kTable)
        if (counted(s, nb, j, i)) s.ORDER_2D(j, i) = 0;
    }
  }

  static std::int32_t orders(ModelState& s) {
    for (std::int32_t n = 1; n <= s.naa; ++n) {
      const std::int32_t j = s.YYY(n), i = s.XXX(n);
      for (const Neighbour& nb : kTable)
        if (counted(s, nb, j, i))
          s.ORDER_2D(j, i) = std::max(s.ORDER_2D(j, i), s.ORDER_2D(j + nb.dr, i + nb.dc) + 1);
    }
    std::int32_t m = 0;
    for (std::int32_t j = 1; j <= s.ycount; ++j)
      for (std::int32_t i = 1; i <= s.xcount; ++i) m = std::max(m, s.ORDER_2D(j, i));
    for (std::int32_t n = s.naa + 1; n <= s.na; ++n) s.ORDER_2D(s.YYY(n), s.XXX(n)) = m + 1;
    return m;
  }

  static std::int32_t new_ranks(ModelState& s, std::int32_t m) {
    for (std::int32_t j = 1; j <= s.ycount; ++j)
      for (std::int32_t i = 1; i <= s.xcount; ++i) s.RANK_2D(j, i) = 0;
    std::int32_t n = 0;
    for (std::int32_t k = 1; k <= m + 1; ++k)
      for (std::int32_t j = 1; j <= s.ycount; ++j)
        for (std::int32_t i = 1; i <= s.xcount; ++i)
          if (s.ORDER_2D(j, i) == k) {
            ++n;
            s.YYY(n) = j;
            s.XXX(n) = i;
            s.RANK_2D(j, i) = n;
          }
    return n;
  }
};

TEST(FlowOrder, OnePassAndABucketSortEqualTheLiteralPhaseOnRandomGrids) {
  std::mt19937 rng(105);
  for (int trial = 0; trial < 400; ++trial) {
    ModelState fast =
        random_grid_state(rng, 10, [&](ModelState& s, std::int32_t j, std::int32_t i) {
          s.ELV_2D(j, i) = static_cast<float>(static_cast<int>(rng() % 8) - 1);  // ties, and 0
          s.FRAC_2D(j, i) = rng() % 5 == 0 ? 0.0f : 1.0f;  // outlets anywhere, high ones too
          s.S_2D(j, i) = static_cast<std::int32_t>(rng() % 11) - 1;
        });
    const std::int32_t ycount = fast.ycount, xcount = fast.xcount;
    rank_with_outlets(fast);
    ModelState literal = fast;

    const InflowSets counted =
        inflow_sets(fast.S_2D, ycount, xcount, InflowRule::counted_neighbours);
    mark_source_grids(ranks_of(fast), counted, fast.ORDER_2D);
    LiteralFlowOrder::marks(literal);
    ASSERT_EQ(rows_from_north(fast.ORDER_2D, ycount, xcount),
              rows_from_north(literal.ORDER_2D, ycount, xcount))
        << trial;

    const std::int32_t m = raise_flow_orders(ranks_of(fast), counted, fast.ORDER_2D);
    ASSERT_EQ(m, LiteralFlowOrder::orders(literal)) << trial;
    ASSERT_EQ(rows_from_north(fast.ORDER_2D, ycount, xcount),
              rows_from_north(literal.ORDER_2D, ycount, xcount))
        << trial;

    const std::int32_t ranked =
        rank_by_flow_order(fast.ORDER_2D, m, ycount, xcount, fast.RANK_2D, fast.YYY, fast.XXX);
    ASSERT_EQ(ranked, LiteralFlowOrder::new_ranks(literal, m)) << trial;
    ASSERT_EQ(ranked, fast.na) << trial;
    ASSERT_EQ(rows_from_north(fast.RANK_2D, ycount + 1, xcount + 1),
              rows_from_north(literal.RANK_2D, ycount + 1, xcount + 1))
        << trial;
    for (std::int32_t n = 1; n <= ranked; ++n) {
      ASSERT_EQ(fast.YYY(n), literal.YYY(n)) << trial;
      ASSERT_EQ(fast.XXX(n), literal.XXX(n)) << trial;
    }
    // The outlets keep the last ranks, whatever their elevation.
    for (std::int32_t n = fast.naa + 1; n <= fast.na; ++n)
      ASSERT_EQ(fast.ORDER_2D(fast.YYY(n), fast.XXX(n)), m + 1) << trial;
  }
}

}  // namespace
}  // namespace zel
