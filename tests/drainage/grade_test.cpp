#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "drainage/drainage.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "support/not_finite_words.h"
#include "support/scripted_runtime.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::four_by_four_basin;
using test::lines_of;
using test::make_grid_state;
using test::random_grid_state;
using test::read_file;
using test::rows_from_north;
using test::ScriptedRuntime;
using test::set_from_north;
using test::TempDir;

constexpr float kSlopeMin = 0.0001f;
constexpr float kDefaultLength = 7.0f;  // what the main program left, to show it is kept

const std::string kDrainageData = ZEL_TEST_DATA "/drainage/";

// A state ranked as arrange leaves it (no parallel ordering), with the channel lengths the main
// program sets before.
ModelState ranked(ModelState s) {
  s.CH_LENGTH_2D.fill(kDefaultLength);
  ScriptedRuntime con("\nn\n");
  arrange(s, con.rt());
  return s;
}

// Runs grade and flushes the units it leaves open.
std::int32_t run_grade(ModelState& s, std::int32_t no_errors = 0) {
  ScriptedRuntime con;
  grade(s, con.rt(), kSlopeMin, no_errors);
  con.rt().units.flush_all();
  EXPECT_EQ(con.shown(), "") << "grade writes nothing on the console";
  return no_errors;
}

TEST(Grade, LinksTheFourByFourBasinAndWritesItsPointFiles) {
  TempDir dir;
  const std::string stale(4000, 'x');  // files of an earlier run, longer than the new ones
  for (const char* name : {"next.xyz", "rank_n2.xyz", "fort.1004"}) test::write_file(name, stale);
  ModelState s = ranked(four_by_four_basin());
  EXPECT_EQ(run_grade(s), 0);

  EXPECT_EQ(rows_from_north(s.NEXT_2D, 4, 4),
            (std::vector<std::vector<std::int32_t>>{
                {0, 0, 0, 0}, {0, 4, 4, 0}, {0, 4, 5, 0}, {0, 0, 0, 0}}));
  // (3,2) drains south-east: a diagonal channel of al times the single-precision 1.4142.
  const float diagonal = 1000.0f * 1.4142f;
  EXPECT_FLOAT_EQ(diagonal, 1414.2f);
  const float d = kDefaultLength;
  EXPECT_EQ(rows_from_north(s.CH_LENGTH_2D, 4, 4),
            (std::vector<std::vector<float>>{
                {d, d, d, d}, {d, diagonal, 1000, d}, {d, 1000, 1000, d}, {d, d, d, d}}));
  EXPECT_EQ(s.SLOPE_2D(3, 2), (110.0f - 90.0f) / diagonal);
  EXPECT_EQ(s.SLOPE_2D(2, 2), (105.0f - 90.0f) / 1000.0f);
  EXPECT_EQ(s.SLOPE_2D(3, 3), (100.0f - 90.0f) / 1000.0f);
  EXPECT_EQ(s.SLOPE_2D(2, 3), (90.0f - 0.001f) / 1000.0f);
  EXPECT_EQ(s.SLOPE_2D(1, 3), 0.0f) << "the outlet is not linked";

  EXPECT_FALSE(std::filesystem::exists("fort.39"));
  EXPECT_EQ(read_file("fort.1004"),
            "            1           4\n"
            "            2           4\n"
            "            3           4\n"
            "            4           5\n");
  EXPECT_EQ(read_file("next.xyz"), read_file(kDrainageData + "four_by_four_next.xyz"));
  EXPECT_EQ(read_file("rank_n2.xyz"), read_file(kDrainageData + "four_by_four_rank_n2.xyz"));
}

TEST(Grade, MapErrorsDrainToTheNextRankWithANegativeSlope) {
  TempDir dir;
  ModelState s = four_by_four_basin();
  s.S_2D(2, 2) = 0;  // no direction
  s.S_2D(3, 3) = 6;  // west, into (3,2), which ranks first
  s = ranked(s);
  ASSERT_EQ(s.RANK_2D(2, 2), 2);
  ASSERT_EQ(s.RANK_2D(3, 3), 3);
  EXPECT_EQ(run_grade(s), 2);

  EXPECT_EQ(s.NEXT_2D(2, 2), 3);
  EXPECT_EQ(s.SLOPE_2D(2, 2), -kSlopeMin);
  EXPECT_EQ(s.CH_LENGTH_2D(2, 2), kDefaultLength) << "a grid with no direction keeps its length";
  EXPECT_EQ(s.NEXT_2D(3, 3), 4);
  EXPECT_EQ(s.SLOPE_2D(3, 3), -kSlopeMin) << "uphill, floored, then negated";
  EXPECT_EQ(s.CH_LENGTH_2D(3, 3), 1000.0f);
  EXPECT_EQ(read_file("fort.39"),
            " ERROR: grid does not drain to lower grid\n"
            " next(i,j) set to n+1 <<<<<<FIX FIX FIX\n"
            " please fix - location n,row,col,next(i,j)/    2    2    2    0\n"
            " please fix - location n,row,col,next(i,j)/    3    3    3    1\n");
  EXPECT_EQ(read_file("fort.1004"),
            "            1           4\n"
            "            2           3\n"
            "            3           4\n"
            "            4           5\n");

  // A count carried in from earlier errors writes no title lines.
  TempDir again;
  ModelState t = ranked(four_by_four_basin());
  t.S_2D(3, 3) = 6;
  EXPECT_EQ(run_grade(t, 5), 6);
  EXPECT_EQ(read_file("fort.39"),
            " please fix - location n,row,col,next(i,j)/    3    3    3    1\n");
}

TEST(Grade, ACodePointingOffTheGridIsAMapErrorAndReadsNothingOutside) {
  // A single-cell grid: every code points off it, also into the spare row and column of RANK_2D.
  for (std::int32_t code = 1; code <= 8; ++code) {
    TempDir dir;
    ModelState s = make_grid_state(1, 1);
    s.ELV_2D(1, 1) = 10;
    s.FRAC_2D(1, 1) = 1e6f;
    s.S_2D(1, 1) = code;
    s = ranked(s);
    ASSERT_EQ(s.naa, 1);
    EXPECT_EQ(run_grade(s), 1) << code;
    // With no outlet the next rank is na + 1, which names no grid.
    EXPECT_EQ(s.NEXT_2D(1, 1), 2) << code;
    EXPECT_EQ(s.SLOPE_2D(1, 1), -kSlopeMin) << code;
    EXPECT_EQ(s.CH_LENGTH_2D(1, 1), kDefaultLength) << code;
    const std::string error = read_file("fort.39");
    EXPECT_EQ(error.substr(error.rfind('/') + 1), "    1    1    1    0\n") << code;
  }
}

TEST(Grade, SlopesAreFlooredAtTheMinimumAndChecksCompareRanksOnly) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    float west, east;   // elevations of (2,2) and (2,3)
    std::int32_t code;  // of the cell under test
    bool test_west;     // which of the two is under test
    float al;
    std::int32_t next;  // expected receiving rank
    float slope;        // expected slope
  } cases[] = {
      {"flat, receiving grid ranks after", 5, 5, 2, true, 1000, 2, kSlopeMin},
      {"flat, receiving grid ranks before", 5, 5, 6, false, 1000, 3, -kSlopeMin},
      {"5 m drop east", 9, 4, 2, true, 1000, 2, 5.0f / 1000.0f},
      {"5 m drop over a zero length: infinite", 9, 4, 2, true, 0, 2, inf},
      {"flat over a zero length: not a number, floored", 5, 5, 2, true, 0, 2, kSlopeMin},
  };
  for (const auto& c : cases) {
    TempDir dir;
    ModelState s = make_grid_state(3, 4);
    s.al = c.al;
    set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0}, {0, c.west, c.east, 0.001f}, {0, 0, 0, 0}});
    set_from_north<float>(s.FRAC_2D, {{0, 0, 0, 0}, {0, 1e6f, 1e6f, 0}, {0, 0, 0, 0}});
    s.S_2D(2, 2) = 2;
    s.S_2D(2, 3) = 2;
    s.S_2D(2, c.test_west ? 2 : 3) = c.code;
    s = ranked(s);
    run_grade(s);
    const std::int32_t i = c.test_west ? 2 : 3;
    EXPECT_EQ(s.NEXT_2D(2, i), c.next) << c.what;
    EXPECT_EQ(s.SLOPE_2D(2, i), c.slope) << c.what;
  }
}

// The linking as first described: grids in rank order, a code pointing off the grid taken as a
// code that names no neighbour, and NaN taken as the smallest slope.
std::vector<MapError> literal_links(ModelState& s, float slopemin) {
  std::vector<MapError> errors;
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    const std::int32_t j = s.YYY(n), i = s.XXX(n), code = s.S_2D(j, i);
    if (code >= 1 && code <= 8) {
      const int dr[9] = {0, 1, 0, -1, -1, -1, 0, 1, 1}, dc[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
      const std::int32_t jr = j + dr[code], ir = i + dc[code];
      if (jr >= 1 && jr <= s.ycount && ir >= 1 && ir <= s.xcount) {
        s.NEXT_2D(j, i) = s.RANK_2D(jr, ir);
        s.CH_LENGTH_2D(j, i) = code % 2 == 1 ? s.al * 1.4142f : s.al;
        s.SLOPE_2D(j, i) = (s.ELV_2D(j, i) - s.ELV_2D(jr, ir)) / s.CH_LENGTH_2D(j, i);
      }
    }
    float& slope = s.SLOPE_2D(j, i);
    slope = slope >= 1e-7f ? slope : 1e-7f;
    slope = slope >= slopemin ? slope : slopemin;
    if (s.NEXT_2D(j, i) <= n) {
      errors.push_back(MapError{n, j, i, s.NEXT_2D(j, i)});
      s.NEXT_2D(j, i) = n + 1;
      slope = -slope;
    }
  }
  return errors;
}

TEST(Grade, LinkingCellByCellEqualsTheRankOrderLinkingOnRandomGrids) {
  const float inf = std::numeric_limits<float>::infinity();
  const float elevations[] = {0, 1, 2, 2, 3, 5, 8, 8, 13, inf, -1};
  const float lengths[] = {1000.0f, 30.5f, 0.0f};
  std::mt19937 rng(103);
  for (int trial = 0; trial < 300; ++trial) {
    ModelState fast = random_grid_state(rng, 9, [&](ModelState& s, std::int32_t j, std::int32_t i) {
      s.ELV_2D(j, i) = elevations[rng() % std::size(elevations)];
      s.S_2D(j, i) = static_cast<std::int32_t>(rng() % 11) - 1;
    });
    const std::int32_t ycount = fast.ycount, xcount = fast.xcount;
    fast.al = lengths[trial % 3];
    fast.CH_LENGTH_2D.fill(kDefaultLength);
    fast.na = rank_by_elevation(fast.ELV_2D, ycount, xcount, fast.RANK_2D, fast.YYY, fast.XXX);
    fast.naa = fast.na == 0 ? 0 : static_cast<std::int32_t>(rng() % (fast.na + 1));
    if (trial % 2 == 1) {  // the ranks of the parallel ordering put low grids before high ones
      const InflowSets counted =
          inflow_sets(fast.S_2D, ycount, xcount, InflowRule::counted_neighbours);
      mark_source_grids(ranks_of(fast), counted, fast.ORDER_2D);
      const std::int32_t levels = raise_flow_orders(ranks_of(fast), counted, fast.ORDER_2D);
      rank_by_flow_order(fast.ORDER_2D, levels, ycount, xcount, fast.RANK_2D, fast.YYY, fast.XXX);
    }
    ModelState literal = fast;

    const std::vector<MapError> errors = link_grids(fast, kSlopeMin);
    const std::vector<MapError> expected = literal_links(literal, kSlopeMin);
    ASSERT_EQ(errors.size(), expected.size()) << trial;
    for (std::size_t e = 0; e < errors.size(); ++e) {
      ASSERT_EQ(errors[e].n, expected[e].n) << trial;
      ASSERT_EQ(errors[e].row, expected[e].row) << trial;
      ASSERT_EQ(errors[e].col, expected[e].col) << trial;
      ASSERT_EQ(errors[e].next, expected[e].next) << trial;
    }
    ASSERT_EQ(rows_from_north(fast.NEXT_2D, ycount, xcount),
              rows_from_north(literal.NEXT_2D, ycount, xcount))
        << trial;
    ASSERT_EQ(rows_from_north(fast.CH_LENGTH_2D, ycount, xcount),
              rows_from_north(literal.CH_LENGTH_2D, ycount, xcount))
        << trial;
    ASSERT_EQ(rows_from_north(fast.SLOPE_2D, ycount, xcount),
              rows_from_north(literal.SLOPE_2D, ycount, xcount))
        << trial;
  }
}

TEST(Grade, WithNoBasinGridOnlyThePointFilesAreWritten) {
  TempDir dir;
  ModelState s = make_grid_state(2, 3);
  s.ELV_2D(1, 2) = 0.001f;  // an outlet alone
  s = ranked(s);
  ASSERT_EQ(s.na, 1);
  ASSERT_EQ(s.naa, 0);
  EXPECT_EQ(run_grade(s), 0);
  EXPECT_FALSE(std::filesystem::exists("fort.39"));
  EXPECT_FALSE(std::filesystem::exists("fort.1004"));
  EXPECT_EQ(read_file("rank_n2.xyz"), "");
  EXPECT_EQ(read_file("next.xyz"),
            "    500500.0       5000250.               0           0           0\n"
            "    501500.0       5000250.               1           0           0\n"
            "    502500.0       5000250.               0           0           0\n"
            "    500500.0       5001250.               0           0           0\n"
            "    501500.0       5001250.               0           0           0\n"
            "    502500.0       5001250.               0           0           0\n");
}

// A coordinate edited once for many point lines carries its check into each of them: a column
// whose easting is not finite stops the run at the first line that would hold it.
TEST(Grade, APointFileTakesNoCoordinateThatIsNotFinite) {
  TempDir dir;
  ModelState s = ranked(four_by_four_basin());
  s.xdelta = std::numeric_limits<float>::max();  // the second column lies beyond single precision
  ScriptedRuntime con;
  std::int32_t no_errors = 0;
  test::expect_stop([&] { grade(s, con.rt(), kSlopeMin, no_errors); }, Ending::failure,
                    "Program aborted: a value that is not a finite number (Infinity) would be "
                    "written to next.xyz at line 2, column 2");
  con.rt().units.close_all();
  EXPECT_EQ(test::line_not_finite(read_file("next.xyz")), "");
  EXPECT_EQ(lines_of(read_file("next.xyz")).size(), 1u);
}

}  // namespace
}  // namespace zel
