#include "drainage/non_ca.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "drainage/drainage.h"
#include "runtime/runtime.h"
#include "support/state_fixture.h"
#include "support/stops.h"

namespace zel {
namespace {

using test::expect_stop;
using test::read_file;
using test::write_file;

const std::string kFixture = std::string(ZEL_TEST_DATA) + "/nca/basin_2x2_pixels_4x4.r2s";

// A basin of 2 x 2 cells of 100 m with its lower-left corner at the origin.
void set_basin(ModelState& s) {
  s.FLN.allocate(601);
  s.COORDSYS = "UTM";
  s.xorigin = 0;
  s.yorigin = 0;
  s.xdelta = 100;
  s.ydelta = 100;
  s.xcount = 2;
  s.ycount = 2;
  s.nca_flag = true;
}

// `typed` is what the user types on the console.
struct Fixture : test::StateFixture {
  explicit Fixture(const std::string& typed) : StateFixture(typed) { set_basin(s); }
};

// nca.r2s with the given projection lines (line 13 on) before the common geometry lines, and a
// 4 x 4 pixel grid of 50 m over the basin.
std::string nca_file(const std::string& projection_lines) {
  std::string text;
  for (int n = 1; n <= 12; ++n) text += n == 4 ? "\n" : "#\n";  // an empty line among them
  text += projection_lines;
  text += "#\n:xOrigin 0.0\n:yOrigin 0.0\n\n:xCount 4\n:yCount 4\n:xDelta 50.0\n:yDelta 50.0\n";
  text += ":EndHeader\n-9999 1 0 0\n1 0 1 0\n1 1 1 0\n0 0 0 0\n";
  return text;
}

void expect_shares(const ModelState& s) {
  ASSERT_EQ(s.NCA.rows(), 2);
  ASSERT_EQ(s.NCA.cols(), 2);
  EXPECT_EQ(s.NCA(1, 1), 1.0f);   // one pixel, a no-data code
  EXPECT_EQ(s.NCA(1, 2), 0.5f);   // one 1 and one 0
  EXPECT_EQ(s.NCA(2, 1), 0.0f);   // two 1s
  EXPECT_EQ(s.NCA(2, 2), 0.25f);  // one 0 among four
}

// Pixels are placed by their north-east corners: with the basin's origin and two pixels to a cell
// side, cell (1,1) gets one pixel, the rest of row 1 and column 1 two, the other cells four, and
// the last pixel row and column, whose corners lie beyond the basin, none.
TEST(NonCa, GivesEachCellTheShareOfItsPixelsThatAreNot1) {
  Fixture f("\n");
  std::filesystem::copy_file(kFixture, "nca.r2s");
  non_ca(f.s, f.rt);
  f.rt.units.flush_all();

  expect_shares(f.s);
  EXPECT_TRUE(f.s.nca_flag);
  EXPECT_EQ(f.s.FLN(200).trimmed(), "nca.r2s");
  EXPECT_EQ(read_file("nca.xyz"),
            "    50.00000       50.00000       1.000000    \n"
            "    150.0000       50.00000      0.5000000    \n"
            "    50.00000       150.0000       0.000000    \n"
            "    150.0000       150.0000      0.2500000    \n");
  EXPECT_EQ(read_file("fort.51"), "    class   col  row   total   # in class\n");
  EXPECT_FALSE(f.rt.units.is_open(200));

  const std::string shown = f.con.shown();
  for (const char* line : {
           " nca() allocated for           2           2\nin non_ca  @ 84\n",
           " :Projection                   UTM       \n",
           " :Zone                                   17\n",
           " :xDelta                          50.00000    \n",
           "  reading the nca file \n",
           " eastlimit   200.0000    \n",
           "  writing the nca.xyz file \n\n  done computing non contributing areas\n",
       }) {
    EXPECT_NE(shown.find(line), std::string::npos) << line;
  }
}

TEST(NonCa, AMissingFileSwitchesTheAreasOffAfterTheBanner) {
  Fixture f("");  // no Enter: a pause would end the run
  non_ca(f.s, f.rt);

  EXPECT_FALSE(f.s.nca_flag);
  EXPECT_FALSE(f.s.NCA.allocated());
  EXPECT_FALSE(std::filesystem::exists("nca.xyz"));
  const std::string empty = " *                                                      *\n";
  EXPECT_EQ(f.con.shown(), " ********************************************************\n" + empty +
                               " *                  TALVERON                            *\n" +
                               empty +
                               " *           Subroutine non_ca   June 9, 2011           *\n"
                               " *               Revised  Jan. 21, 2015                 *\n" +
                               empty + empty +
                               " ********************************************************\n"
                               "\n");
}

// The projection on line 13 decides how many lines stand before the origin.
TEST(NonCa, ReadsTheHeaderLayoutOfEachProjection) {
  for (const std::string lines : {
           ":Projection UTM\n:Ellipsoid WGS84\n:Zone 17\n",
           ":Projection LatLong\n:Ellipsoid WGS84\n",
           ":Projection LATLONG\n:Ellipsoid WGS84\n",
           ":Projection CARTESIAN\n",
       }) {
    SCOPED_TRACE(lines);
    Fixture f("\n");
    write_file("nca.r2s", nca_file(lines));
    non_ca(f.s, f.rt);
    expect_shares(f.s);
  }
}

// Only the whole word names a projection: a word that merely begins with one is refused, and of
// the mixed-case words only LatLong is known here.
TEST(NonCa, RefusesAnUnknownProjection) {
  for (const std::string word :
       {"latlong", "utm", "Cartesian", "GEOGRAPHIC", "UTM83", "LATLONGX", "CARTESIAN1"}) {
    SCOPED_TRACE(word);
    Fixture f("\n");
    write_file("nca.r2s", nca_file(":Projection " + word + "\n:Ellipsoid WGS84\n:Zone 17\n"));
    expect_stop([&] { non_ca(f.s, f.rt); }, Ending::failure, "Program aborted in non_ca@ 89");
    EXPECT_NE(f.con.shown().find("  Valid format (UTM, CARTESIAN, or LATLONG) not found\n"
                                 " coordsys found=" +
                                 fit(word, 10) + "\n"),
              std::string::npos);
  }
}

TEST(NonCa, StopsOnAFileItCannotUse) {
  struct Case {
    const char* what;
    std::string file;
    Ending kind;
    std::string text;
  };
  std::string no_end = nca_file(":Projection CARTESIAN\n");
  no_end.replace(no_end.find(":EndHeader"), 10, ":endHeader");
  std::string short_row = nca_file(":Projection CARTESIAN\n");
  short_row.resize(short_row.size() - 5);  // the last row cut to its first two values
  // A header that declares more pixels than the file has bytes is refused before any row is
  // allocated or read (a row of 2147483647 pixels would take 8 GB).
  std::string wide = nca_file(":Projection CARTESIAN\n");
  wide.replace(wide.find(":xCount 4"), 9, ":xCount 2147483647");
  std::string tall = nca_file(":Projection CARTESIAN\n");
  tall.replace(tall.find(":yCount 4"), 9, ":yCount 2147483647");
  const std::string size = std::to_string(tall.size());
  // A geometry value that is not a finite number would lay every pixel off the map.
  auto with_value = [](const std::string& from, const std::string& to) {
    std::string file = nca_file(":Projection CARTESIAN\n");
    file.replace(file.find(from), from.size(), to);
    return file;
  };
  const auto not_finite = [](const std::string& keyword) {
    return "Program aborted: the value of " + keyword + " in nca.r2s is not a finite number";
  };
  const auto missing = [](const std::string& keyword) {
    return "Program aborted: " + keyword + " in the header of nca.r2s is missing, zero or negative";
  };
  const std::vector<Case> cases = {
      {"origin not a number", with_value(":xOrigin 0.0", ":xOrigin nan"), Ending::failure,
       not_finite(":xOrigin")},
      {"northing infinite", with_value(":yOrigin 0.0", ":yOrigin -inf"), Ending::failure,
       not_finite(":yOrigin")},
      {"width beyond single precision", with_value(":xDelta 50.0", ":xDelta 1e39"), Ending::failure,
       not_finite(":xDelta")},
      {"height infinite", with_value(":yDelta 50.0", ":yDelta inf"), Ending::failure,
       not_finite(":yDelta")},
      // Each value finite, but their far edge is not.
      {"far edge beyond single precision", with_value(":xDelta 50.0", ":xDelta 1e38"),
       Ending::failure,
       "Program aborted: :xOrigin + :xCount x :xDelta in the header of nca.r2s places the far edge "
       "of the grid beyond single precision"},
      {"header end in another case", no_end, Ending::io_error, "unit 200, file nca.r2s"},
      {"more columns than bytes", wide, Ending::failure,
       "Program aborted in non_ca: :xCount of nca.r2s declares 2147483647 x 4 pixels, more than "
       "its " +
           size + " bytes can hold"},
      {"more pixels than bytes", tall, Ending::failure,
       "Program aborted in non_ca: :yCount of nca.r2s declares 4 x 2147483647 pixels, more than "
       "its " +
           size + " bytes can hold"},
      // A count or cell size missing (a null value), zero or negative describes no grid: the
      // shares would pile into a few cells. The rule is the map header's.
      {"no pixel columns", with_value(":xCount 4", ":xCount 0"), Ending::failure,
       missing(":xCount")},
      {"rows negative", with_value(":yCount 4", ":yCount -4"), Ending::failure, missing(":yCount")},
      {"width missing", with_value(":xDelta 50.0", ":xDelta,,"), Ending::failure,
       missing(":xDelta")},
      {"width zero", with_value(":xDelta 50.0", ":xDelta 0"), Ending::failure, missing(":xDelta")},
      {"height negative", with_value(":yDelta 50.0", ":yDelta -500.0"), Ending::failure,
       missing(":yDelta")},
      {"short last row", short_row, Ending::io_error, "unit 200, file nca.r2s"},
      // An origin of 0 is a coordinate of its own: a null value is no origin.
      {"origin a null value", with_value(":xOrigin 0.0", ":xOrigin,,"), Ending::failure,
       "Program aborted: :xOrigin in the header of nca.r2s is missing"},
      // Values that would land in other cells than the header says.
      {"a row longer than the count", with_value("1 0 1 0\n", "1 0 1 0 1\n"), Ending::failure,
       "Program aborted: line 24 of nca.r2s holds values past the end of its row (:xCount 4)"},
      {"rows beyond the count", nca_file(":Projection CARTESIAN\n") + "\n1 1 1 1\n",
       Ending::failure,
       "Program aborted: line 28 of nca.r2s holds values after its last row (:yCount 4)"},
      {"a grid beside the map", with_value(":xOrigin 0.0", ":xOrigin 200.0"), Ending::failure,
       "Program aborted: no point of nca.r2s falls in a cell of the map: the grid covers x 200 to "
       "400 and y 0 to 200, the map x 0 to 200 and y 0 to 200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f("\n");
    write_file("nca.r2s", c.file);
    expect_stop([&] { non_ca(f.s, f.rt); }, c.kind, c.text);
  }
}

// The lines after the last row may be blank, and a file of several attributes holds a grid for
// each after the first; a grid that covers part of the map gives shares to the cells it covers.
TEST(NonCa, TakesWhatMayFollowTheLastRowAndAGridOverPartOfTheMap) {
  std::string two_attributes = nca_file(":Projection CARTESIAN\n") + "1 1 1 1\n";
  two_attributes.replace(0, 4, ":AttributeName 1 nca\n:AttributeName 2 other\n");
  std::string part = nca_file(":Projection CARTESIAN\n");
  part.replace(part.find(":xOrigin 0.0"), 12, ":xOrigin 100.0");
  for (const std::string& file :
       {nca_file(":Projection CARTESIAN\n") + "\n  \n", two_attributes, part}) {
    SCOPED_TRACE(file);
    Fixture f("\n");
    write_file("nca.r2s", file);
    non_ca(f.s, f.rt);
    if (file == part) {
      EXPECT_EQ(f.s.NCA(1, 1), 0.0f);  // no pixel west of x 100
      EXPECT_EQ(f.s.NCA(1, 2), 1.0f);  // the pixel (1, 1), a no-data code
      continue;
    }
    expect_shares(f.s);
  }
}

// A value stands on its keyword's line: a line that ends before it is named with the keyword its
// position stands for and its number in the file, blank lines counted, and the next line is never
// taken as the value. Blank lines before a keyword line are passed over as before.
TEST(NonCa, AKeywordTakesItsValueFromItsOwnLineOnly) {
  const std::string utm = ":Projection UTM\n:Ellipsoid WGS84\n:Zone 17\n";
  const struct {
    const char* what;
    std::string projection_lines;
    std::string from, to;
    const char* stop;  // nullptr when the header reads
  } cases[] = {
      {"keyword alone", utm, ":xDelta 50.0", ":xDelta", "no value for :xDelta in line 22"},
      {"value on the next line", utm, ":xDelta 50.0", ":xDelta\n50.0",
       "no value for :xDelta in line 22"},
      {"an integer keyword", utm, ":xCount 4", ":xCount", "no value for :xCount in line 20"},
      // Were the read to go on, the projection would take the next line's keyword.
      {"the projection", ":Projection\n:Ellipsoid WGS84\n:Zone 17\n", "", "",
       "no value for :Projection in line 13"},
      {"a text keyword", utm, ":Zone 17", ":Zone", "no value for :Zone in line 15"},
      {"after a blank line", utm, ":xDelta 50.0\n:yDelta 50.0", "\n:xDelta 50.0\n:yDelta",
       "no value for :yDelta in line 24"},
      {"a blank line before a keyword line", utm, ":xDelta 50.0", "\n  \n:xDelta 50.0", nullptr},
      {"a comma after the keyword", utm, ":xDelta 50.0", ":xDelta,50.0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string file = nca_file(c.projection_lines);
    if (!c.from.empty()) file.replace(file.find(c.from), c.from.size(), c.to);
    Fixture f("\n");
    write_file("nca.r2s", file);
    if (c.stop == nullptr) {
      non_ca(f.s, f.rt);
      expect_shares(f.s);
      continue;
    }
    expect_stop([&] { non_ca(f.s, f.rt); }, Ending::io_error,
                "I/O error: " + std::string(c.stop) + " while reading unit 200, file nca.r2s");
  }
}

TEST(NonCa, StopsWhenTheFileCannotBeOpened) {
  Fixture f("");
  std::filesystem::create_directory("nca.r2s");
  expect_stop([&] { non_ca(f.s, f.rt); }, Ending::failure, "Program aborted in non_da @ 49");
  EXPECT_NE(f.con.shown().find(" problems opening file= nca.r2s" + std::string(33, ' ') + "\n\n"),
            std::string::npos);
}

// Where a pixel corner lands: truncation toward zero keeps a corner less than one cell west or
// south of the basin in the first column or row, while a corner a whole cell outside, or one
// that is not a finite number, is passed over.
TEST(NonCa, CountsAPixelOnlyInACellOfTheBasin) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float corner_x, corner_y;  // of the pixel (1, 1), whose size is 1 m
    int row, col;              // the cell counted, 0 when none
  };
  const std::vector<Case> cases = {
      {-99.0f, 50.0f, 1, 1},  {-100.0f, 50.0f, 0, 0}, {50.0f, -99.5f, 1, 1}, {50.0f, -100.0f, 0, 0},
      {100.0f, 100.0f, 2, 2}, {199.5f, 50.0f, 1, 2},  {200.0f, 50.0f, 0, 0}, {3.0e9f, 50.0f, 0, 0},
      {-3.0e9f, 50.0f, 0, 0}, {inf, 50.0f, 0, 0},     {50.0f, -inf, 0, 0},   {nan, 50.0f, 0, 0},
  };
  ModelState s;
  set_basin(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.corner_x << ", " << c.corner_y);
    PixelCounts counts;
    counts.NUL_COUNT.allocate(2, 2);
    counts.HIT_COUNT.allocate(2, 2);
    const PixelGrid pixels{c.corner_x - 1.0f, c.corner_y - 1.0f, 1.0f, 1.0f, 1, 1};
    const std::vector<std::int32_t> row = {5};
    EXPECT_EQ(count_pixel_row(s, pixels, 1, row, counts), c.row == 0 ? 0 : 1);
    for (int j = 1; j <= 2; ++j) {
      for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(counts.NUL_COUNT(j, i), (j == c.row && i == c.col) ? 1.0f : 0.0f);
      }
    }
  }
}

}  // namespace
}  // namespace zel
