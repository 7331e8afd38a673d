/*
 * Tests of the steps that follow the par file's sections: the copy of the thirteen per-river-class
 * routing parameters into per-grid arrays, the closing of the par file, the latitude terms, and
 * the checks that either stop the run or replace a value. river_parameters() pairs each grid
 * array, a member pointer into ModelState, with its per-class source, a member pointer into
 * ParameterSet. The tests walk that table with .* instead of naming each array. Most tests edit a
 * PostReadFixture's state and then call finish(), which runs these end-of-reading steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "parfile/post_read_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::PostReadFixture;

// The per-grid arrays and their per-class sources, by name.
TEST(EndOfReading, ThirteenRoutingParametersGoToTheGrids) {
  ModelState s;
  std::vector<std::string> names;
  for (const RiverParameter& r : river_parameters()) {
    const std::string grid = (s.*r.grid).name();
    // Each per-class array is named as its grid plus "_O", and the expected list below fixes the
    // order of the table.
    EXPECT_EQ((s.par.*r.by_class).name(), grid + "_O");
    names.push_back(grid);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"FLZ", "PWR", "R1N", "R2N", "MNDR", "AA2", "AA3",
                                             "AA4", "THETA", "WIDEP", "KCOND", "POOL", "RLAKE"}));
}

// Every parameter of river class k a value of its own; every grid's entry -7.
void distinct_river_values(ModelState& s) {
  // v counts across the whole table, so no two per-class values match. With two river classes,
  // FLZ_O gets 1 and 2, PWR_O gets 3 and 4, and so on. A copy from the wrong class or the wrong
  // array therefore shows up.
  float v = 1.0f;
  for (const RiverParameter& r : river_parameters()) {
    for (std::int32_t k = 1; k <= s.nrvr; ++k) (s.par.*r.by_class)(k) = v++;
    (s.*r.grid).fill(-7.0f);
  }
}

// Grids 1..8 of the fixture take river classes 1, 2, 1, 2 ...; grid 9 is the outlet.
TEST(EndOfReading, EveryBasinGridTakesTheValuesOfItsRiverClass) {
  PostReadFixture f;
  distinct_river_values(f.s);
  // Class-2 grids of FLZ expect -0.5 while FLZ_O(2) ends as 1.0e-31. This shows the grids are
  // filled before the per-class value is replaced.
  f.s.par.FLZ_O(2) = -0.5f;  // repaired later, in the per-class values only
  f.finish();
  for (const RiverParameter& r : river_parameters()) {
    const Array1<float>& grid = f.s.*r.grid;
    const Array1<float>& by_class = f.s.par.*r.by_class;
    for (std::int32_t n = 1; n <= 8; ++n) {
      // Odd grid numbers take river class 1 and even ones class 2, matching the fixture's basin
      // layout.
      const std::int32_t k = n % 2 == 1 ? 1 : 2;
      // r.grid is compared as a member pointer to pick out the FLZ entry of the table.
      const float want = r.grid == &AreaTalveron::FLZ && k == 2 ? -0.5f : by_class(k);
      EXPECT_EQ(grid(n), want) << grid.name() << "(" << n << ")";
    }
    EXPECT_EQ(grid(9), -7.0f) << grid.name() << ": the outlet keeps its entry";
  }
  EXPECT_EQ(f.s.par.FLZ_O(2), 1.0e-31f);
}

TEST(EndOfReading, NoBasinGridLeavesTheGridsAsTheyWere) {
  PostReadFixture f;
  distinct_river_values(f.s);
  // With naa at 0 there are no basin grids, so nothing is copied and every grid keeps -7.
  f.s.naa = 0;
  f.finish();
  for (const RiverParameter& r : river_parameters()) EXPECT_EQ((f.s.*r.grid)(1), -7.0f);
}

// The copy would take the values of no class, or of another array, for such a grid.
TEST(EndOfReading, ABasinGridOutsideTheRiverClassesStopsBeforeAnyCopy) {
  // 0, 3 and -1 all lie outside 1..2, the fixture's river classes. The stop names the grid, its
  // row and column, and the class found.
  for (const std::int32_t river_class : {0, 3, -1}) {
    PostReadFixture f;
    distinct_river_values(f.s);
    f.s.IBN(4) = river_class;  // row 2, column 1
    test::expect_stop([&] { f.finish(); }, Ending::failure,
                      "grid 4 (row 2, column 1) has river class " + std::to_string(river_class) +
                          ", not one of the 2 river classes");
    // FLZ(1) comes before the bad grid 4 and is still -7, so every grid is checked before any
    // value is copied.
    EXPECT_EQ(f.s.FLZ(1), -7.0f);
  }
}

// The reader returns after the steps that follow the sections: the file closed, the latitude
// terms of the file's method (4) set and the closing line written.
TEST(EndOfReading, ReadingARealisticFileEndsWithTheClosingLine) {
  test::ParFixture f;
  f.write_par(test::read_file(test::kFiveClassesFile));
  f.read();
  EXPECT_FALSE(f.rt.units.is_open(unit::par));
  ASSERT_EQ(f.s.par.SINLAT.size(), 9);
  // The tolerance of 1e-4 leaves room for the half-row offset that method 4 adds to the origin
  // latitude of 49.25. The 3.1416 value for pi matches the one the reader uses.
  EXPECT_NEAR(f.s.par.SINLAT(1), std::sin(49.25 * 3.1416 / 180.0), 1e-4);
  // Buffered unit output must be written out before fort.63 is read back from disk.
  f.rt.units.flush_all();
  EXPECT_EQ(test::read_file("fort.63"), " Finished read_par_parser before return @ 9989\n");
}

TEST(EndOfReading, TheFileIsClosedAndNamedAtDebugLevelOneAndAbove) {
  for (const std::int32_t iopt : {0, 1, 2}) {
    PostReadFixture f;
    f.write_par("# a file\n");
    f.rt.units.open(unit::par, test::kParFile, FileStatus::old_file);
    f.s.iopt = iopt;
    // The unit is closed at every debug level, but only iopt 1 or above reports it on the console.
    close_par_file(f.p, 2);
    EXPECT_FALSE(f.rt.units.is_open(unit::par));
    // The unit number fills a 12-column field, and fit pads the file name to 50 columns before
    // "read".
    const std::string said = " Closed unit=          32\n " + fit(test::kParFile, 50) + "read\n";
    EXPECT_EQ(f.con.shown(), iopt >= 1 ? said : "") << "iopt " << iopt;
  }
}

// Each fatal finding of the checks, with what the console shows before it and its stop text.
TEST(EndOfReading, EveryFatalFindingStopsWithItsText) {
  // Each case changes one value, and finish must then fail with a stop text containing stop and a
  // console containing shown.
  struct Case {
    std::function<void(ModelState&)> set;
    std::string shown;
    std::string stop;
  };
  const Case cases[] = {
      {[](ModelState& s) { s.par.AK(3) = 0.0f; }, " ak(           3)<= 0.0", "@ 1195"},
      {[](ModelState& s) { s.par.AK(5) = 0.0f; }, " ak(           5)<= 0.0", "@ 1199"},
      {[](ModelState& s) { s.par.AKFS(1) = -2.0f; }, " akfs(           1)<= 0.0", "@ 1201"},
      {[](ModelState& s) { s.par.AKFS(5) = 0.0f; }, " akfs(           5)<= 0.0", "@ 1205"},
      {[](ModelState& s) { s.par.FRATIO(2) = 0.0009f; },
       " fratio for class           2=", "Program aborted in read_par_parser @ 1204"},
      {[](ModelState& s) { s.par.FRATIOHGH(1) = 10.000001f; },
       " fratiohgh for class           1 above range", "Program aborted in read_par_parser @ 1219"},
      {[](ModelState& s) { s.par.FRATIOLOW(4) = 0.0099f; },
       " fratiolow for class           4 below range", "Program aborted in read_par_parser @ 1234"},
      {[](ModelState& s) { s.par.WIDEP_O(2) = 0.0f; }, " Please fix the par file",
       "Program aborted in rdpar @ 715"},
      {[](ModelState& s) { s.par.REC(3) = -0.5f; },
       " class=           3 value=", "Program aborted in read_par_parser @ 1040"},
      {[](ModelState& s) { s.par.AKFS(4) = 0.0f; }, " Water class not specified",
       "Program aborted in read_par_parser @ 1514"},
      {[](ModelState& s) { s.par.SPORE(2) = 0.0f; },
       " spore(           2)=", "Program aborted in rdpar at ~1254"},
      {[](ModelState& s) { s.par.AK2(2) = 1.01f; }, " AK2(    2) =   0.101E+01",
       " Please change value for AK2- must be lt 1"},
      {[](ModelState& s) { s.par.AK2FS(1) = 2.0f; }, " AK2fs(    1) =   0.200E+01",
       " Please change value for AK2fs - must be lt 1"},
      {[](ModelState& s) {
         // Both fields are set because the latitude stop needs method 2 and a zero latitude
         // together.
         s.par.flgevp2 = 2.0f;
         s.par.lat = 0.0f;
       },
       " You have lat = 0.0  and flgevp2 = 2.0", "Program aborted in read_par_parser @ L1713"},
  };
  for (const Case& c : cases) {
    // Every case gets a fresh fixture of five classes and two river classes, with one line of
    // console input.
    PostReadFixture f(5, 2, "\n");
    c.set(f.s);
    // stop_of hands back the stop, so its kind is checked and its text is matched only in part
    // with contains.
    const Stop stop = test::stop_of([&] { f.finish(); });
    EXPECT_EQ(stop.kind(), Ending::failure) << c.stop;
    EXPECT_TRUE(contains(stop.what(), c.stop)) << stop.what();
    EXPECT_TRUE(contains(f.con.shown(), c.shown)) << f.con.shown();
  }
}

// Each value the checks replace, and values on the edge of a test that stay.
TEST(EndOfReading, RepairedValuesAndValuesThatPass) {
  // value returns a reference into the fixture's state, so the same accessor sets given before
  // finish and reads the result after it. also sets any flag a repair depends on, and does nothing
  // by default.
  struct Case {
    std::string what;
    std::function<float&(ModelState&)> value;
    float given;
    float after;
    std::function<void(ModelState&)> also = [](ModelState&) {};
  };
  // a7 of 0.995 becomes 0.5 while 0.99 stays, and a9 of 0.29 becomes 0.333 while 0.31 stays. a3
  // and a4 are replaced only when ddsflg is 1, and SUBLIM_FACTOR only in sublimation mode 1.
  const Case cases[] = {
      {"a7", [](ModelState& s) -> float& { return s.par.a7; }, 0.995f, 0.5f},
      {"a7 in range", [](ModelState& s) -> float& { return s.par.a7; }, 0.99f, 0.99f},
      {"a9", [](ModelState& s) -> float& { return s.par.a9; }, 0.29f, 0.333f},
      {"a9 above 0.3", [](ModelState& s) -> float& { return s.par.a9; }, 0.31f, 0.31f},
      {"a10", [](ModelState& s) -> float& { return s.par.a10; }, 3.5f, 1.0f},
      {"a3 in DDS", [](ModelState& s) -> float& { return s.par.a3; }, -1.0f, 0.05f,
       [](ModelState& s) { s.par.ddsflg = 1; }},
      {"a3 outside DDS", [](ModelState& s) -> float& { return s.par.a3; }, -1.0f, -1.0f},
      {"a4 in DDS", [](ModelState& s) -> float& { return s.par.a4; }, -1.0f, 0.03f,
       [](ModelState& s) { s.par.ddsflg = 1; }},
      {"FLZ_O", [](ModelState& s) -> float& { return s.par.FLZ_O(1); }, -2.0f, 1.0e-31f},
      {"FLZ_O zero", [](ModelState& s) -> float& { return s.par.FLZ_O(1); }, 0.0f, 0.0f},
      {"PWR_O out of range", [](ModelState& s) -> float& { return s.par.PWR_O(2); }, 5.0f, 5.0f},
      {"FRATIO below 0.01", [](ModelState& s) -> float& { return s.par.FRATIO(1); }, 0.005f,
       0.005f},
      {"FRATIO 10", [](ModelState& s) -> float& { return s.par.FRATIO(1); }, 10.0f, 10.0f},
      {"fmadjust without limits", [](ModelState& s) -> float& { return s.par.fmadjust; }, 0.5f,
       0.0f, [](ModelState& s) { s.par.fmalow = 0.8f; }},
      {"FFCAP", [](ModelState& s) -> float& { return s.par.FFCAP(2); }, -1.0f, 0.01f},
      {"SUBLIM_FACTOR", [](ModelState& s) -> float& { return s.par.SUBLIM_FACTOR(4); }, 0.9f, 0.75f,
       [](ModelState& s) { s.par.sublimation_mode = 1; }},
      {"SUBLIM_FACTOR as a rate", [](ModelState& s) -> float& { return s.par.SUBLIM_FACTOR(4); },
       0.9f, 0.9f, [](ModelState& s) { s.par.sublimation_mode = 2; }},
      {"tempa3", [](ModelState& s) -> float& { return s.par.tempa3; }, 5e-5f, 0.001f},
      {"tempa3 at the bound", [](ModelState& s) -> float& { return s.par.tempa3; }, 0.0001f,
       0.0001f},
      {"H below 0.01", [](ModelState& s) -> float& { return s.par.H(7, 3); }, 5e-3f, 0.01f},
  };
  for (const Case& c : cases) {
    PostReadFixture f(5, 2, "\n\n\n");
    // also runs before the value is set, so a flag is in place before finish runs the checks that
    // read it.
    c.also(f.s);
    c.value(f.s) = c.given;
    f.finish();
    EXPECT_EQ(c.value(f.s), c.after) << c.what;
  }
}

}  // namespace
}  // namespace zel
