/*
 * Tests for the cell-area phase. compute_cell_areas_from_geometry turns each cell's in-basin
 * fraction into an area and sets the cell size al and its truncated kilometre count.
 * check_cell_areas stops the run on areas that are zero or not finite. compute_cell_areas runs the
 * non-contributing-area netting and the DEM statistics, reading nca.r2s and dem.r2s from the
 * working directory. The DEM statistics go start_dem_statistics, then add_dem_row for each row,
 * then compute_dem_means. Every test builds a fresh ModelState through set_map, and float
 * expectations are compared exactly.
 */
#include "generator/cell_areas.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "runtime/runtime.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;

using Fixture = test::StateFixture;

// Directory of prepared input files; tests copy them into the working directory under the names
// the phase opens.
const std::string kData = ZEL_TEST_DATA;

// Reinterprets a 32-bit pattern as a float, so expectations match the phase's single-precision
// results bit for bit with no decimal rounding in between.
float bits(std::uint32_t b) {
  return std::bit_cast<float>(b);
}

// A map of `ycount` x `xcount` cells, every cell entirely in the basin (fraction `frac`).
void set_map(ModelState& s, const char* coordsys, float xorigin, float yorigin, float xdelta,
             float ydelta, std::int32_t xcount, std::int32_t ycount, float frac = 1.0f) {
  // 601 entries, so that FLN(99), which the DEM step fills with the DEM file name, exists.
  s.FLN.allocate(601);
  s.COORDSYS = coordsys;
  s.xorigin = xorigin;
  s.yorigin = yorigin;
  s.xdelta = xdelta;
  s.ydelta = ydelta;
  s.xcount = xcount;
  s.ycount = ycount;
  // Each per-cell array is ycount rows by xcount columns, indexed from 1 as the tests read them.
  for (Array2<float>* a : {&s.AREAMET, &s.FRAC_2D, &s.FRAC_NCA_2D, &s.CH_LENGTH_2D}) {
    a->allocate(ycount, xcount);
  }
  // Before the phase FRAC_2D holds a share of the cell; the phase multiplies it by the cell area.
  s.FRAC_2D.fill(frac);
  // With both answers 'n', compute_cell_areas reads neither nca.r2s nor dem.r2s unless a test sets
  // them.
  s.nca_answer = 'n';
  s.dem_answer = 'n';
  s.slopemin = 0.001f;
}

// Metric cells take area xdelta * ydelta and al = sqrt(area). al_km_int truncates al in km, so
// 1000 m gives 1 and 500 m gives 0. The centre deltas stay 0.
TEST(CellAreas, MetricGridsTakeTheirCellSize) {
  struct Case {
    const char* coordsys;
    float xdelta, ydelta;
    float area, al;
    std::int32_t al_km_int;
  };
  const std::vector<Case> cases = {
      {"UTM", 1000, 1000, 1.0e6f, 1000, 1},
      {"UTM", 500, 500, 250000, 500, 0},
      {"CARTESIAN", 30, 20, 600, std::sqrt(600.0f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coordsys);
    ModelState s;
    // Share 0.25 on a 3 x 2 map, so FRAC_2D becomes 0.25 * area, e.g. 250000 for 1000 m cells.
    set_map(s, c.coordsys, 500000, 4800000, c.xdelta, c.ydelta, 3, 2, 0.25f);
    compute_cell_areas_from_geometry(s);
    EXPECT_EQ(s.al, c.al);
    EXPECT_EQ(s.al_km_int, c.al_km_int);
    EXPECT_EQ(s.center_deltax_km, 0.0f);
    EXPECT_EQ(s.center_deltay_km, 0.0f);
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(s.AREAMET(i, j), c.area);
        EXPECT_EQ(s.FRAC_2D(i, j), 0.25f * c.area);
        EXPECT_EQ(s.CH_LENGTH_2D(i, j), c.al);
      }
    }
  }
}

// Expected bits from the same formulas evaluated by a compiled single-precision program.
TEST(CellAreas, LatLongRowsTakeTheLatitudeOfTheirNorthernEdge) {
  struct Row {
    int row;
    std::uint32_t areamet, frac, ch_length;
  };
  // One expectation per row, checked in all four columns: the values vary with the row only.
  const std::vector<Row> rows = {
      {1, 0x4E820400, 0x4D9C04CD, 0x470100FE},
      {2, 0x4E817323, 0x4D9B56F7, 0x4700B90C},
      {3, 0x4E80E19F, 0x4D9AA859, 0x4700709E},
  };
  ModelState s;
  // 4 columns of 0.5 degrees by 3 rows of 0.25 degrees, starting at longitude -80 and latitude 45.
  set_map(s, "LATLONG", -80.0f, 45.0f, 0.5f, 0.25f, 4, 3, 0.3f);
  compute_cell_areas_from_geometry(s);
  for (const Row& r : rows) {
    for (int j = 1; j <= 4; ++j) {
      SCOPED_TRACE(testing::Message() << "row " << r.row << " column " << j);
      EXPECT_EQ(s.AREAMET(r.row, j), bits(r.areamet));
      EXPECT_EQ(s.FRAC_2D(r.row, j), bits(r.frac));
      EXPECT_EQ(s.CH_LENGTH_2D(r.row, j), bits(r.ch_length));
    }
  }
  EXPECT_EQ(s.al, bits(0x470100FE));  // cell (3/2, 4/2) = (1, 2)
  EXPECT_EQ(s.al_km_int, 33);
  EXPECT_EQ(s.center_deltax_km, bits(0x421CAB16));
  EXPECT_EQ(s.center_deltay_km, bits(0x41DE48D7));
}

TEST(CellAreas, ALatLongGridOfOneCellTakesItsSizeFromThatCell) {
  ModelState s;
  // A single cell of 1/120 degree: al and the centre deltas come from that one cell, and al_km_int
  // truncates to 0.
  set_map(s, "LATLONG", 20.0f, -30.0f, 1.0f / 120.0f, 1.0f / 120.0f, 1, 1);
  compute_cell_areas_from_geometry(s);
  EXPECT_EQ(s.AREAMET(1, 1), bits(0x49355CDA));
  EXPECT_EQ(s.al, bits(0x4457793B));
  EXPECT_EQ(s.al_km_int, 0);
  EXPECT_EQ(s.center_deltax_km, bits(0x3F4DDA94));
  EXPECT_EQ(s.center_deltay_km, bits(0x3F6C7D32));
}

// Cell sides can multiply beyond single precision, or below it to an area of 0 by which the
// tables divide; a tiny area that stays above 0 is taken.
TEST(CellAreas, AnAreaOfZeroOrThatIsNotFiniteStopsTheRun) {
  const std::string zero =
      "Program aborted: :xDelta and :yDelta of dora.map give the cell at row 1, column 1 an area "
      "of zero or less";
  const std::string not_finite =
      "Program aborted: :xDelta, :yDelta and the fraction block of dora.map give the cell at row "
      "1, column 1 an area that is not a finite number";
  // Squared deltas: 1e-23 gives 1e-46, below the smallest float subnormal, so 0. 1e20 gives 1e40,
  // beyond the float maximum, so infinity. 1e-22 gives 1e-44, a subnormal above 0 that is taken.
  const struct {
    const char* coordsys;
    float yorigin, delta;
    std::string refused;  // "" when the areas are taken
  } cases[] = {
      {"UTM", 4800000, 1e-23f, zero}, {"UTM", 4800000, 1e20f, not_finite},
      {"UTM", 4800000, 1e-22f, ""},   {"LATLONG", 45, 1e-30f, zero},
      {"LATLONG", 45, 1e-20f, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.coordsys << " " << c.delta);
    ModelState s;
    set_map(s, c.coordsys, 0, c.yorigin, c.delta, c.delta, 3, 2);
    s.FN1 = "dora.map";
    compute_cell_areas_from_geometry(s);
    // An empty message marks a case whose areas pass the check.
    if (c.refused.empty()) {
      check_cell_areas(s);
      EXPECT_GT(s.AREAMET(1, 1), 0.0f);
      continue;
    }
    // Runs the check and expects it to stop with a failure ending and exactly this message.
    test::expect_stop([&] { check_cell_areas(s); }, Ending::failure, c.refused);
  }
}

TEST(CellAreas, LimitsTheMinimumSlope) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // limited_slopemin keeps the answer within 1e-7 to 1. Zero, negative and NaN answers become
  // 1e-7, and 5 is capped at 1.
  const std::vector<std::pair<float, float>> cases = {
      {0.0f, 1.0e-7f}, {-1.0f, 1.0e-7f}, {nan, 1.0e-7f}, {0.001f, 0.001f}, {5.0f, 1.0f}};
  for (const auto& [answer, limited] : cases) EXPECT_EQ(limited_slopemin(answer), limited);
}

// With the 2 x 2 pixel fixture the shares of cells (1,1), (1,2), (2,1), (2,2) are 1, 0.5, 0, 0.25.
TEST(CellAreas, NetsTheInBasinAreaOfTheUsedShareWheneverTheSwitchIsSet) {
  struct Case {
    float nca_effective;
    std::vector<float> frac_nca;
  };
  // FRAC_NCA = area * (1 - nca_effective * share). At 0.5, cell (1,2) gives 10000 * (1 - 0.25) =
  // 7500. At 1, cell (1,1) would give 0 and is raised to 1.
  const std::vector<Case> cases = {
      {0.5f, {5000, 7500, 10000, 8750}},
      {1.0f, {1, 5000, 10000, 7500}},  // never below 1 square metre
      {0.0f, {10000, 10000, 10000, 10000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nca_effective);
    Fixture f("\n");
    // The phase reads the non-contributing shares from nca.r2s in the working directory.
    std::filesystem::copy_file(kData + "/nca/basin_2x2_pixels_4x4.r2s", "nca.r2s");
    set_map(f.s, "UTM", 0, 0, 100, 100, 2, 2);
    f.s.nca_answer = 'y';
    f.s.nca_flag = true;
    f.s.nca_effective = c.nca_effective;
    compute_cell_areas(f.s, f.rt);
    EXPECT_TRUE(f.s.nca_flag);
    // Netting leaves FRAC_2D at the full 100 m x 100 m area and writes the result to FRAC_NCA_2D
    // only.
    EXPECT_EQ(f.s.FRAC_2D(1, 1), 10000.0f);
    EXPECT_EQ(f.s.FRAC_NCA_2D(1, 1), c.frac_nca[0]);
    EXPECT_EQ(f.s.FRAC_NCA_2D(1, 2), c.frac_nca[1]);
    EXPECT_EQ(f.s.FRAC_NCA_2D(2, 1), c.frac_nca[2]);
    EXPECT_EQ(f.s.FRAC_NCA_2D(2, 2), c.frac_nca[3]);
    EXPECT_TRUE(
        contains(f.con.shown(), "  done computing non contributing areas\n back from non_ca\n"));
  }
}

// nca_answer stays 'n' from set_map. The phase then switches nca_flag off and leaves FRAC_NCA_2D
// at 0, although nca.r2s exists.
TEST(CellAreas, LeavesTheAreasAloneWhenTheyAreNotWanted) {
  Fixture f("");
  std::filesystem::copy_file(kData + "/nca/basin_2x2_pixels_4x4.r2s", "nca.r2s");
  set_map(f.s, "UTM", 0, 0, 100, 100, 2, 2);
  f.s.nca_flag = true;
  compute_cell_areas(f.s, f.rt);
  EXPECT_FALSE(f.s.nca_flag);
  EXPECT_FALSE(f.s.NCA.allocated());
  EXPECT_EQ(f.s.FRAC_NCA_2D(1, 1), 0.0f);
  EXPECT_EQ(f.con.shown(),
            "\n frac will NOT be adjusted for nca\n"
            " but the class areas may be depending on your answer\n\n back from non_ca\n");
}

// Four DEM points to a cell in the first two columns, none in the third. Cell (2,1) is reached
// only by points of no elevation; in cell (1,2) such points, one of them read before its only
// elevation, do not lower the mean.
TEST(CellAreas, AccumulatesMeanAndLargestDemElevationOfEachCell) {
  Fixture f;
  std::filesystem::copy_file(kData + "/dem/four_points_per_cell.r2s", "dem.r2s");
  // 100 m cells from (1000, 2000), 3 columns by 2 rows.
  set_map(f.s, "UTM", 1000, 2000, 100, 100, 3, 2);
  f.s.dem_answer = 'y';
  compute_cell_areas(f.s, f.rt);

  EXPECT_EQ(f.s.dem_answer, 'y');
  EXPECT_EQ(f.s.FLN(99).trimmed(), "dem.r2s");
  // Cells without points get mean -999 and largest -1000. Cell (2,1), reached only by points of no
  // elevation, gets mean 0 with largest -1000.
  const std::vector<std::vector<float>> mean = {{25, 6, -999}, {0, 101.625f, -999}};
  const std::vector<std::vector<float>> max = {{40, 6, -1000}, {-1000, 103.5f, -1000}};
  for (int i = 1; i <= 2; ++i) {
    for (int j = 1; j <= 3; ++j) {
      SCOPED_TRACE(testing::Message() << "cell " << i << "," << j);
      EXPECT_EQ(f.s.ELV_DEM(i, j), mean[i - 1][j - 1]);
      EXPECT_EQ(f.s.ELV_MAX(i, j), max[i - 1][j - 1]);
    }
  }
  // The output array takes the map's shape.
  EXPECT_EQ(f.s.OUTARRAY.rows(), 2);
  EXPECT_EQ(f.s.OUTARRAY.cols(), 3);

  // Fewer than ten rows: a progress line for every row.
  EXPECT_TRUE(contains(f.con.shown(),
                       "    100.0000       50.00000       100.0000       50.00000    \n"
                       " no points in the dem.r2s file:           9\n"
                       " doing row           1/           4\n"
                       " doing row           2/           4\n"
                       " doing row           3/           4\n"
                       " doing row           4/           4\n"
                       " calculating means\n Done calculating mean elevations\n\n"));
}

// Two finite DEM points of one cell can add up beyond single precision: the elevation grids would
// carry Infinity, so the run stops naming dem.r2s and the cell instead.
TEST(CellAreas, AMeanThatIsNotAFiniteNumberStopsTheRun) {
  const struct {
    const char* points;  // the two points of cell (1, 1)
    float mean;          // 0 when the run stops
  } cases[] = {{"1.7e38 1.7e38", 1.7e38f}, {"3e38 3e38", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.points);
    Fixture f;
    // Two 50 m points from (1000, 2000); both fall in map cell (1,1) of 100 m.
    test::write_file("dem.r2s",
                     ":Projection UTM\n:xOrigin 1000\n:yOrigin 2000\n:xCount 2\n:yCount 1\n"
                     ":xDelta 50\n:yDelta 50\n:endHeader\n" +
                         std::string(c.points) + "\n");
    set_map(f.s, "UTM", 1000, 2000, 100, 100, 3, 2);
    f.s.dem_answer = 'y';
    if (c.mean != 0) {
      compute_cell_areas(f.s, f.rt);
      EXPECT_EQ(f.s.ELV_DEM(1, 1), c.mean);
      continue;
    }
    test::expect_stop([&] { compute_cell_areas(f.s, f.rt); }, Ending::failure,
                      "Program aborted: the elevations of dem.r2s in the cell at row 1, column 1 "
                      "give a mean or largest value that is not a finite number");
  }
}

// A DEM none of whose points falls in a cell of the map lies elsewhere, in another unit or
// another zone: every cell would be -999. One over part of the map is taken (above).
TEST(CellAreas, ADemThatCoversNoCellOfTheMapStopsTheRun) {
  // The first origin sits on the map's eastern edge, x 1000 + 3 * 100 = 1300, which belongs to no
  // cell. The second lies far away in degree-like coordinates.
  for (const char* origin : {":xOrigin 1300\n:yOrigin 2000\n", ":xOrigin -80.5\n:yOrigin 45.2\n"}) {
    SCOPED_TRACE(origin);
    Fixture f;
    test::write_file("dem.r2s", ":Projection UTM\n" + std::string(origin) +
                                    ":xCount 2\n:yCount 2\n:xDelta 0.5\n:yDelta 0.5\n:endHeader\n"
                                    "1 2\n3 4\n");
    set_map(f.s, "UTM", 1000, 2000, 100, 100, 3, 2);
    f.s.dem_answer = 'y';
    // The message gives each grid's extent: two points of 0.5 span one unit from the origin.
    const std::string grid = std::string(origin).starts_with(":xOrigin 1300")
                                 ? "x 1300 to 1301 and y 2000 to 2001"
                                 : "x -80.5 to -79.5 and y 45.2 to 46.2";
    test::expect_stop([&] { compute_cell_areas(f.s, f.rt); }, Ending::failure,
                      "Program aborted: no point of dem.r2s falls in a cell of the map: the grid "
                      "covers " +
                          grid + ", the map x 1000 to 1300 and y 2000 to 2200");
  }
}

// No dem.r2s is written here. The phase warns, pauses, and sets dem_answer to 'n' without
// allocating the elevation grids.
TEST(CellAreas, AMissingDemSwitchesTheStatisticsOff) {
  Fixture f("\n");
  set_map(f.s, "UTM", 1000, 2000, 100, 100, 3, 2);
  f.s.dem_answer = 'y';
  compute_cell_areas(f.s, f.rt);
  EXPECT_EQ(f.s.dem_answer, 'n');
  EXPECT_FALSE(f.s.ELV_DEM.allocated());
  EXPECT_TRUE(contains(f.con.shown(),
                       " back from non_ca\n\n WARNING:\n The file dem.r2s is NOT found\n"
                       " so the elv_means.r2c file can not be created.\n"
                       " The implication is that lapse rate computations will\n"
                       " be based on the channel elevations and not the mean\n"
                       " grid elevations\n\n answer_dem =n\n"
                       "Program pause in zel @ 1017 - hit enter to continue\n"));
}

// dem_answer stays 'n' from set_map, so the file present in the directory is not read.
TEST(CellAreas, ADemThatIsNotWantedIsNotRead) {
  Fixture f;
  std::filesystem::copy_file(kData + "/dem/four_points_per_cell.r2s", "dem.r2s");
  set_map(f.s, "UTM", 1000, 2000, 100, 100, 3, 2);
  compute_cell_areas(f.s, f.rt);
  EXPECT_FALSE(f.s.INARRAY.allocated());
  EXPECT_FALSE(f.s.ELV_DEM.allocated());
}

// A point on a cell boundary belongs to the cell north or east of it; a point whose position is
// off the map, or not a finite number, is passed over.
TEST(CellAreas, PlacesEachDemPointInTheCellItsCornerFallsIn) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x, y;
    int row, col;  // 0 when the point is passed over
  };
  // x 1100 and y 2100 lie on boundaries and go east and north. x 1300 and y 2200 lie on the far
  // edges and are off the map, as are points below the origin, huge, infinite or NaN.
  const std::vector<Case> cases = {
      {1000, 2000, 1, 1},    {1100, 2000, 1, 2},     {1000, 2100, 2, 1},   {1299.9f, 2199.9f, 2, 3},
      {1300, 2000, 0, 0},    {1000, 2200, 0, 0},     {999.9f, 2000, 0, 0}, {1000, 1999.9f, 0, 0},
      {4.0e12f, 2000, 0, 0}, {-4.0e12f, 2000, 0, 0}, {inf, 2000, 0, 0},    {1000, nan, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    ModelState s;
    set_map(s, "UTM", 1000, 2000, 100, 100, 3, 2);
    // The temp fields describe a one-point DEM at (x, y) with elevation 7.
    s.xorigin_temp = c.x;
    s.yorigin_temp = c.y;
    s.xdelta_temp = 1;
    s.ydelta_temp = 1;
    s.xcount_temp = 1;
    s.ycount_temp = 1;
    s.INARRAY.allocate(1, 1);
    s.INARRAY(1, 1) = 7;
    // The DEM steps are called in their required order. add_dem_row returns how many points of the
    // row were placed.
    start_dem_statistics(s);
    EXPECT_EQ(add_dem_row(s, 1), c.row == 0 ? 0 : 1);
    compute_dem_means(s);
    for (int i = 1; i <= 2; ++i) {
      for (int j = 1; j <= 3; ++j) {
        // Only the cell holding the point gets 7; every other cell, having no points, is -999.
        EXPECT_EQ(s.ELV_DEM(i, j), (i == c.row && j == c.col) ? 7.0f : -999.0f);
      }
    }
  }
}

}  // namespace
}  // namespace zel
