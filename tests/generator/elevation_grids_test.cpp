#include <gtest/gtest.h>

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

using test::read_file;

using Fixture = test::StateFixture;

const std::string kData = ZEL_TEST_DATA;

// A UTM map of `ycount` x `xcount` cells of 100 m from (1000, 2000), every cell in the basin, with
// the comment store the map header leaves and DEM statistics wanted.
void set_map(ModelState& s, std::int32_t xcount, std::int32_t ycount) {
  s.FLN.allocate(601);
  s.HDRCOMMENT.allocate(1000);
  s.HDRCOMMENT_VALUE.allocate(1000);
  s.ncomments = 1000;
  s.author = "JS";
  s.COORDSYS = "UTM";
  s.xorigin = 1000;
  s.yorigin = 2000;
  s.xdelta = 100;
  s.ydelta = 100;
  s.xcount = xcount;
  s.ycount = ycount;
  for (Array2<float>* a : {&s.AREAMET, &s.FRAC_2D, &s.FRAC_NCA_2D, &s.CH_LENGTH_2D}) {
    a->allocate(ycount, xcount);
  }
  s.FRAC_2D.fill(1.0f);
  s.nca_answer = 'n';
  s.dem_answer = 'y';
}

std::string file_of(Fixture& f, const std::string& name) {
  f.rt.units.flush_all();
  return read_file(name);
}

// Four DEM points to a cell in the first two columns, none in the third; some points of no
// elevation. The statistics of the cell-area phase, then both files.
TEST(ElevationGrids, WritesTheMeanAndLargestElevationsOfADemFinerThanTheMap) {
  Fixture f;
  std::filesystem::copy_file(kData + "/dem/four_points_per_cell.r2s", "dem.r2s");
  set_map(f.s, 3, 2);
  compute_cell_areas(f.s, f.rt);
  write_elevation_grids(f.s, f.rt);

  EXPECT_EQ(file_of(f, "elv_means.r2c"), read_file(kData + "/r2c/elv_means.r2c"));
  EXPECT_EQ(file_of(f, "elv_max.r2c"), read_file(kData + "/r2c/elv_max.r2c"));
  EXPECT_TRUE(f.con.shown().ends_with(" elv_means.r2c written\n elv_max.r2c written\n"));
  auto closed = [](const std::string& name) {
    return " Closed unit           99 Filename=  " + fit(name, 72) +
           "fr #           1           1\n";
  };
  EXPECT_EQ(file_of(f, "fort.51"), closed("elv_means.r2c") + closed("elv_max.r2c"));
  EXPECT_FALSE(f.rt.units.is_open(99));
  EXPECT_EQ(f.s.FLN(99).trimmed(), "elv_max.r2c");
  EXPECT_EQ(f.s.author.trimmed(), "talveron/zel");  // what the channel-parameter grid shows
}

// The trim moves the origin by the western and southern margins and shrinks the counts; the
// files carry the window only, its southern row first.
TEST(ElevationGrids, CarryTheKeptWindowOnly) {
  Fixture f;
  set_map(f.s, 5, 4);
  f.s.COORDSYS_TEMP = "CARTESIAN";  // as dem.r2s left it
  f.s.wcols = 2;
  f.s.ecols = 1;
  f.s.srows = 1;
  f.s.nrows = 1;
  for (Array2<float>* a : {&f.s.ELV_DEM, &f.s.ELV_MAX, &f.s.OUTARRAY}) a->allocate(4, 5);
  for (int i = 1; i <= 4; ++i) {
    for (int j = 1; j <= 5; ++j) {
      f.s.ELV_DEM(i, j) = static_cast<float>(10 * i + j);
      f.s.ELV_MAX(i, j) = static_cast<float>(100 * i + j);
    }
  }
  write_elevation_grids(f.s, f.rt);

  EXPECT_EQ(f.s.xorigin_temp, 1200.0f);
  EXPECT_EQ(f.s.yorigin_temp, 2100.0f);
  EXPECT_EQ(f.s.xcount_temp, 2);
  EXPECT_EQ(f.s.ycount_temp, 2);
  EXPECT_EQ(f.s.ncomments, 0);
  for (const auto& [name, rows] : std::vector<std::pair<std::string, std::string>>{
           {"elv_means.r2c", "    23.00    24.00\n    33.00    34.00\n"},
           {"elv_max.r2c", "   203.00   204.00\n   303.00   304.00\n"}}) {
    SCOPED_TRACE(name);
    const std::string file = file_of(f, name);
    EXPECT_TRUE(file.ends_with(":endHeader" + std::string(30, ' ') + "\n" + rows));
    for (const std::string& line :
         {fit(":xOrigin", 20) + "     1200.000000", fit(":yOrigin", 20) + "     2100.000000",
          fit(":xCount", 20) + std::string(15, ' ') + "2",
          fit(":yCount", 20) + std::string(15, ' ') + "2", fit(":Projection", 20) + "CARTESIAN "}) {
      EXPECT_TRUE(test::contains(file, "\n" + line + "\n")) << line;
    }
  }
}

// A value that is not finite stops the run before it reaches a grid, in a row or in the header.
TEST(ElevationGrids, AValueThatIsNotFiniteStopsTheRunNamingTheGridAndItsPlace) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(ModelState&)> spoil;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {"a largest elevation", [&](ModelState& s) { s.ELV_MAX(2, 3) = nan; },
       "(NaN) would be written to elv_max.r2c at line 35, column 20"},
      {"the origin", [&](ModelState& s) { s.xorigin = -std::numeric_limits<float>::infinity(); },
       "(-Infinity) would be written to elv_means.r2c at line 18, column 21"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    set_map(f.s, 3, 2);
    for (Array2<float>* a : {&f.s.ELV_DEM, &f.s.ELV_MAX, &f.s.OUTARRAY}) a->allocate(2, 3);
    c.spoil(f.s);
    test::expect_stop([&] { write_elevation_grids(f.s, f.rt); }, Ending::failure,
                      "Program aborted: a value that is not a finite number " + c.stop);
  }
}

TEST(ElevationGrids, NoDemStatisticsWriteNothing) {
  Fixture f;
  set_map(f.s, 3, 2);
  f.s.dem_answer = 'n';
  write_elevation_grids(f.s, f.rt);
  EXPECT_FALSE(std::filesystem::exists("elv_means.r2c"));
  EXPECT_FALSE(std::filesystem::exists("elv_max.r2c"));
  EXPECT_EQ(f.con.shown(), "");
  EXPECT_EQ(f.s.author.trimmed(), "JS");
  EXPECT_EQ(f.s.ncomments, 1000);
}

}  // namespace
}  // namespace zel
