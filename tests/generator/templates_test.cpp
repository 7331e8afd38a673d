#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::read_file;
using test::StateFixture;

std::string expected(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/templates/" + name);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A UTM grid of 20 x 12 cells of 1000 m, trimmed by 2 columns in the west, 1 in the east, 3 rows
// in the south and 1 in the north: the window is 17 x 8 cells from (502000, 4803000).
void set_trimmed_utm_grid(ModelState& s) {
  s.COORDSYS = "UTM";
  s.datum1 = "NAD83";
  s.zone = "17";
  s.xorigin = 500000.0f;
  s.yorigin = 4800000.0f;
  s.xdelta = s.ydelta = 1000.0f;
  s.xcount = 20;
  s.ycount = 12;
  s.wcols = 2;
  s.ecols = 1;
  s.srows = 3;
  s.nrows = 1;
}

// Three classes and one of them split: four class grids.
TEST(Templates, KzrSpecAndNewPdlByteForByte) {
  StateFixture f("\n");
  set_trimmed_utm_grid(f.s);
  f.s.ntype = 2;
  f.s.nca_classcount = 1;
  write_templates(f.s, f.rt);
  EXPECT_EQ(read_file("kzr_spec.new"), expected("kzr_spec_4_class_grids.new"));
  EXPECT_EQ(read_file("new.pdl"), expected("new_utm_trimmed.pdl"));
  EXPECT_EQ(f.con.shown(),
            " NCA class count           1\nwaiting\n kzr_spec.new  written\n new.pdl  written\n\n");
}

// Degrees carry five decimals in the header, seven digits in the free-form station lines and none
// in the flow-station and reservoir lines; the zone keeps the text that stood before.
TEST(Templates, NewPdlOfALatLongGridByteForByte) {
  StateFixture f("\n");
  f.s.COORDSYS = "LATLONG";
  f.s.datum1 = "WGS84";
  f.s.zone = "unknown";
  f.s.xorigin = -80.5f;
  f.s.yorigin = 45.25f;
  f.s.xdelta = 0.0125f;
  f.s.ydelta = 0.0083333f;
  f.s.xcount = 33;
  f.s.ycount = 21;
  f.s.wcols = 1;
  f.s.nrows = 2;
  write_templates(f.s, f.rt);
  EXPECT_EQ(read_file("new.pdl"), expected("new_latlong.pdl"));
}

// 22 lines and 16 per class grid, the non-contributing twins included; the last class of the
// fifth group is the storage deficit. Past 99 class grids the class number is written whole.
TEST(Templates, KzrSpecHasSixteenLinesPerClassGrid) {
  struct Case {
    int ntype, nca_classcount, class_grids;
  };
  for (const Case c : {Case{7, 0, 8}, Case{7, 2, 10}, Case{0, 0, 1}, Case{98, 3, 102}}) {
    SCOPED_TRACE(testing::Message() << "ntype " << c.ntype << " split " << c.nca_classcount);
    StateFixture f("\n");
    f.s.ntype = c.ntype;
    f.s.nca_classcount = c.nca_classcount;
    write_templates(f.s, f.rt);
    const std::vector<std::string> lines = lines_of(read_file("kzr_spec.new"));
    const int m = c.class_grids;
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(22 + 16 * m));
    EXPECT_EQ(std::stoi(lines[1]), 16 * m + 17);
    for (std::size_t at = 5; at < lines.size(); ++at) {
      EXPECT_EQ(std::stoi(lines[at].substr(1, 4)), static_cast<int>(at) - 4) << lines[at];
      EXPECT_FALSE(contains(lines[at], "*")) << lines[at];
    }
    EXPECT_EQ(lines[5 + 17], "0  18 Depression Storage Class  1");
    const std::size_t deficit = 5 + 17 + 5 * m - 1;
    EXPECT_EQ(lines[deficit].substr(5),
              " Upper Zone Storage Deficit " + std::string(m < 10 ? " " : "") + std::to_string(m));
    if (m > 1) {
      EXPECT_TRUE(contains(lines[deficit - 1], " Upper Zone Storage Class "));
    }
  }
}

TEST(Templates, ClassNumbersPastNinetyNineAreWrittenWhole) {
  StateFixture f("\n");
  f.s.ntype = 98;
  f.s.nca_classcount = 3;  // 102 class grids
  write_templates(f.s, f.rt);
  const std::vector<std::string> lines = lines_of(read_file("kzr_spec.new"));
  EXPECT_EQ(lines[5 + 17 + 98], "0 116 Depression Storage Class 99");
  EXPECT_EQ(lines[5 + 17 + 99], "0 117 Depression Storage Class 100");
  EXPECT_EQ(lines[5 + 17 + 9 * 102 + 101], "01037 Interflow (snow) m^3/s Class102");
}

// A kzr_spec.new that cannot be opened ends the run naming it: its lines go nowhere else (no
// fort.99), and new.pdl is not reached.
TEST(Templates, KzrSpecThatCannotBeOpenedEndsTheRun) {
  StateFixture f("\n");
  set_trimmed_utm_grid(f.s);
  std::filesystem::create_directory("kzr_spec.new");
  test::expect_stop([&] { write_templates(f.s, f.rt); }, Ending::io_error,
                    "I/O error: cannot open (Is a directory) unit 99, file kzr_spec.new");
  EXPECT_FALSE(std::filesystem::exists("fort.99"));
  EXPECT_FALSE(std::filesystem::exists("new.pdl"));
  EXPECT_EQ(f.con.shown(), "  unable to open a new kzr_spec.new file\n");
}

// A coordinate that is not finite stops the run before it reaches new.pdl.
TEST(Templates, NewPdlRefusesACoordinateThatIsNotFinite) {
  StateFixture f("\n");
  set_trimmed_utm_grid(f.s);
  f.s.xdelta = std::numeric_limits<float>::infinity();
  test::expect_stop([&] { write_templates(f.s, f.rt); }, Ending::failure,
                    "Program aborted: a value that is not a finite number (Infinity) would be "
                    "written to new.pdl at line 7, column 21");
  f.rt.units.close_all();
  const std::string pdl = read_file("new.pdl");
  EXPECT_TRUE(pdl.ends_with("\n:Zone               17        \n#\n")) << pdl;
}

TEST(Templates, NewPdlThatCannotBeOpenedStopsTheRun) {
  StateFixture f("\n");
  std::filesystem::create_directory("new.pdl");
  test::expect_stop([&] { write_templates(f.s, f.rt); }, Ending::failure,
                    "program aborted in inpgrd @ 44\n"
                    "I/O error: cannot open (Is a directory) unit 33, file new.pdl");
  EXPECT_TRUE(contains(f.con.shown(), "  problems opening file new.pdl   ios=          " +
                                          std::to_string(EISDIR) + "\n"));
}

}  // namespace
}  // namespace zel
