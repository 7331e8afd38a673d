#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "support/midnight_clock.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/unprivileged.h"

namespace zel {
namespace {

using test::contains;
using test::read_file;
using test::write_file;

using Fixture = test::StateFixture;

const std::string kData = ZEL_TEST_DATA;

// The cells of the grids on a UTM map of 4 x 3 cells of 1 km, row 1 the southern row:
//   row 3:  g1  g2  .   .
//   row 2:  g3  g4  g5  .
//   row 1:  .   g6  g7  .
// g7 is the outlet. Grids 1, 2 and 4 are of river class 1, grids 3, 5 and 6 of class 2; the
// outlet carries values too, which the file must not show.
void set_basin(ModelState& s) {
  s.par_flag = 'y';
  s.FLN.allocate(601);
  s.FLN(2) = "basin_par.csv";
  s.author = "talveron/zel";
  s.al = 1000.0f;
  s.cintv = 10.0f;
  s.aimpr = 0.5f;
  s.elvconv = 1.0f;
  s.COORDSYS = "UTM";
  s.zone = "17";
  s.datum1 = "NAD83";
  s.xorigin = 500000.0f;
  s.yorigin = 4800000.0f;
  s.xdelta = 1000.0f;
  s.ydelta = 1000.0f;
  s.xcount = 4;
  s.ycount = 3;
  s.nrvr = 2;
  s.na = 7;
  s.naa = 6;
  s.na_new = 7;
  s.DUMMY.allocate(3, 4);
  s.DUMMY.fill(5.0f);  // left by an earlier phase

  const std::int32_t rows[] = {3, 3, 2, 2, 2, 1, 1};
  const std::int32_t columns[] = {1, 2, 1, 2, 3, 2, 3};
  const std::int32_t river_class[] = {1, 1, 2, 1, 2, 2, 0};
  struct Values {
    Array1<float>* grid;
    float class1, class2;
  };
  const Values values[] = {
      {&s.FLZ, 1.0e-5f, 2.5e-6f}, {&s.PWR, 2.0f, 1.5f},   {&s.R1N, 0.05f, 0.04f},
      {&s.R2N, 0.035f, 0.03f},    {&s.MNDR, 1.2f, 1.5f},  {&s.AA2, 0.1f, 0.11f},
      {&s.AA3, 0.043f, 0.05f},    {&s.AA4, 0.6f, 0.65f},  {&s.THETA, 0.3f, 0.25f},
      {&s.WIDEP, 20.0f, 30.0f},   {&s.KCOND, 0.1f, 0.2f},
  };
  s.YYY.allocate(12);
  s.XXX.allocate(12);
  for (const Values& v : values) v.grid->allocate(7);
  for (std::int32_t n = 1; n <= 7; ++n) {
    s.YYY(n) = rows[n - 1];
    s.XXX(n) = columns[n - 1];
    const std::int32_t k = river_class[n - 1];
    for (const Values& v : values) (*v.grid)(n) = k == 1 ? v.class1 : k == 2 ? v.class2 : 99.0f;
  }
}

std::vector<std::string> file_lines(Fixture& f) {
  f.rt.units.flush_all();
  return test::lines_of(read_file("new_ch_par.r2c"));
}

// The date and time are those of the test's clock.
TEST(ChannelParameters, WritesTheHeaderAndElevenFramesOfTheBasinGrids) {
  Fixture f;
  set_basin(f.s);
  write_file("new_ch_par.r2c", std::string(20000, 'x'));  // a stale, longer file
  write_channel_parameters(f.s, f.rt);
  EXPECT_FALSE(f.rt.units.is_open(unit::shd));
  EXPECT_EQ(read_file("new_ch_par.r2c"), read_file(kData + "/r2c/new_ch_par.r2c"));
  std::string frames;
  for (const std::string k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}) {
    frames += "  frame= " + std::string(12 - k.size(), ' ') + k + " written\n";
  }
  EXPECT_EQ(f.con.shown(), frames + "\n new_ch_par.r2c written\n\n");
  EXPECT_EQ(f.s.DUMMY(2, 3), 0.2f);  // the last frame's values stay
}

// After an extraction and a trim of one column in the west and one row in the south: the counts
// of the kept grids, the window's corner and size, and no zone outside UTM.
TEST(ChannelParameters, CarriesTheKeptWindowAndTheKeptGrids) {
  Fixture f;
  set_basin(f.s);
  f.s.na_new = 5;
  f.s.wcols = 1;
  f.s.srows = 1;
  f.s.COORDSYS = "LATLONG";
  write_channel_parameters(f.s, f.rt);
  const std::vector<std::string> l = file_lines(f);
  ASSERT_EQ(l.size(), 47u + 11 * 2);  // one line less without the zone
  EXPECT_EQ(l[18], ":TotalNumOfGrids               5");
  EXPECT_EQ(l[19], ":numGridsInBasin               4");
  EXPECT_EQ(l[20], ":DebugGridNo                   3");  // na / 2 all the same
  EXPECT_EQ(l[23], ":Projection         LATLONG   ");
  EXPECT_EQ(l[24], ":Ellipsoid          NAD83     ");
  EXPECT_EQ(l[26], ":xOrigin               501000.00000");
  EXPECT_EQ(l[27], ":yOrigin              4801000.00000");
  EXPECT_EQ(l[41], ":xCount                        3");
  EXPECT_EQ(l[42], ":yCount                        2");
  EXPECT_EQ(l[47], "  0.100E-04  0.250E-05  0.000E+00 ");  // row 2 from column 2
  EXPECT_EQ(l[48], "  0.100E-04  0.000E+00  0.000E+00 ");  // row 3
}

// A row of the window wider than 999 cells goes on on the next line.
TEST(ChannelParameters, ARowOfMoreThan999CellsContinuesOnTheNextLine) {
  Fixture f;
  set_basin(f.s);
  f.s.xcount = 1000;
  f.s.ycount = 3;
  f.s.srows = 2;
  f.s.DUMMY.allocate(3, 1000);
  write_channel_parameters(f.s, f.rt);
  const std::vector<std::string> l = file_lines(f);
  ASSERT_EQ(l.size(), 48u + 11 * 2);
  EXPECT_EQ(l[48], "  0.100E-04  0.100E-04" + test::repeated("  0.000E+00", 997));
  EXPECT_EQ(l[49], "  0.000E+00 ");   // the record ends before the next value's field
  EXPECT_EQ(l[50].size(), 999u * 6);  // the Pwr frame
}

// A parameter that is not finite stops the run before it reaches the grid, naming the file and
// the place of the value; the file ends with the row before it.
TEST(ChannelParameters, AValueThatIsNotFiniteStopsTheRunNamingItsPlace) {
  Fixture f;
  set_basin(f.s);
  f.s.AA3(5) = std::numeric_limits<float>::quiet_NaN();
  test::expect_stop([&] { write_channel_parameters(f.s, f.rt); }, Ending::failure,
                    "Program aborted: a value that is not a finite number (NaN) would be written "
                    "to new_ch_par.r2c at line 68, column 24");
  f.rt.units.close_all();
  EXPECT_FALSE(test::contains(read_file("new_ch_par.r2c"), "NaN"));
}

TEST(ChannelParameters, NothingWithoutAParameterFile) {
  Fixture f;
  set_basin(f.s);
  f.s.par_flag = 'n';
  write_channel_parameters(f.s, f.rt);
  EXPECT_FALSE(std::filesystem::exists("new_ch_par.r2c"));
  EXPECT_EQ(f.con.shown(), "");
}

TEST(ChannelParameters, AFileThatCannotBeOpenedStopsTheRun) {
  Fixture f;
  set_basin(f.s);
  std::filesystem::create_directory("new_ch_par.r2c");
  test::expect_stop([&] { write_channel_parameters(f.s, f.rt); }, Ending::failure,
                    " Program ZEL aborted @ 2358\n"
                    "I/O error: cannot open (Is a directory) unit 41, file new_ch_par.r2c");
  EXPECT_EQ(
      f.con.shown(),
      "  Problems opening the new_par.r2c file \n  Possible cause: file open or read only\n\n");
}

// The creation date and time come from one reading of the clock, also in its last millisecond of
// a day.
TEST(ChannelParameters, TheCreationDateIsOneReadingOfTheClock) {
  test::MidnightClock clock;
  Fixture f("", clock);
  set_basin(f.s);
  write_channel_parameters(f.s, f.rt);
  EXPECT_EQ(file_lines(f).at(8), ":CreationDate       2026-12-31  23:59");
}

// A file left read-only by an earlier run cannot be opened for writing: the run stops with the
// open's own message, and the file keeps what it held.
TEST(ChannelParametersDeathTest, AReadOnlyFileStopsTheRunAsOneThatCannotBeOpened) {
  auto run = [] {
    test::become_unprivileged();
    int status = 0;
    {
      Fixture f;
      set_basin(f.s);
      write_file("new_ch_par.r2c", "kept\n");
      ::chmod("new_ch_par.r2c", 0444);
      const Stop stop = test::stop_of([&] { write_channel_parameters(f.s, f.rt); });
      std::fprintf(stderr, "%s|%s|%s", stop.what(), f.con.shown().c_str(),
                   read_file("new_ch_par.r2c").c_str());
      status = stop.exit_status();
    }
    std::_Exit(status);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              "^ Program ZEL aborted @ 2358\n"
              "I/O error: cannot open \\(Permission denied\\) unit 41, file new_ch_par.r2c\\|  "
              "Problems opening the new_par.r2c file \n  "
              "Possible cause: file open or read only\n\n\\|kept\n$");
}

}  // namespace
}  // namespace zel
