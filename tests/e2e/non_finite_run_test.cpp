// Whole runs of the zel binary on the 4 x 3 test map with the non-contributing areas, the DEM
// statistics and a sub-basin table, each with one input changed as a careless user might: a
// number that is not finite, or an input that would make one, is refused with a non-zero exit
// status, and no file the run wrote holds NaN or Infinity.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/not_finite_words.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

// A DEM over the map, four points to a cell in the north-west cells; its first row is the south.
const std::string kDem =
    ":Projection UTM\n:xOrigin 500000.0\n:yOrigin 4800000.0\n:xCount 4\n:yCount 4\n"
    ":xDelta 500.0\n:yDelta 500.0\n:endHeader\n"
    "40 41 30 31\n41 42 31 32\n45 46 40 41\n46 47 41 42\n";

using Changes = std::vector<std::pair<std::string, std::string>>;

// One whole run: the texts to replace in each of the three inputs, an optional sub-basin table,
// and what the run must end with. Standard error is compared only as a prefix, so an empty err
// puts no check on it.
struct Case {
  const char* name;
  // Each list holds (from, to) pairs that changed applies, in order, to dora.map, kDem and the nca
  // fixture; an empty list leaves that input as it stands.
  Changes map, dem, nca;  // texts replaced in each input
  // Empty means no SubBasinImpPc.txt is written at all, so the run takes its impervious percentage
  // from the :imperviousArea header line of the map.
  std::string subbasins;  // SubBasinImpPc.txt
  // 0 for a normal end, 1 for the program's own aborts, and 2 in the cases shown where a runtime
  // reader refuses the value ("I/O error: bad real value").
  int status;
  std::string err;  // the start of standard error ("" for a normal end)
  std::string out;  // what the console shows before the stop ("" for nothing asked)
  // Only the older-layout contour case overrides this, so it is the last member and every other
  // case leaves it to the default.
  const char* map_fixture = "ensim_4x3.map";
};

// Replaces only the first occurrence of each `from`, pair by pair, so a later pair sees the text
// the earlier ones made. A two-line `from` such as ":xDelta 1000.0\n:yDelta 1000.0" must match
// both lines together.
std::string changed(std::string text, const Changes& changes) {
  for (const auto& [from, to] : changes) {
    const std::size_t at = text.find(from);
    // A missing `from` fails the test but the text is kept as it was, so the run still goes ahead
    // and its outcome is still checked.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

// The answers: the map dora.map, no parameter file, the whole basin, the non-contributing areas
// at half their share, and the DEM statistics.
std::string answers() {
  // Each pair gives an answers-file line by its number and its new text: the whole basin (0
  // outlets), the non-contributing areas by choice 1 at 50 %, and the DEM max and mean grids.
  return test::answers_file({{5, "no_outlets_&_locations        0"},
                             {10, "adjust_frac_y|n               y"},
                             {11, "nca_choice_1|2                1"},
                             {12, "%_to_use(choice_1)              50.0000000"},
                             {14, "create_max|mean.r2c_y~n       y"}});
}

// The first case runs the inputs unchanged and must end with status 0, so a stop in any later case
// comes from its one change.
TEST(NonFiniteRun, ANumberThatIsNotFiniteIsRefusedAndNeverWritten) {
  // No newline at the end; the pole case adds it. With :yOrigin 89.99 and :yDelta 0.01, the first
  // row already ends at 90.00 and the next row lies beyond the pole.
  const std::string pole =
      "Program aborted: :yOrigin, :yDelta and :yCount in the map header put rows of the grid at "
      "or beyond a pole (latitude -90 or 90)";
  // Single precision ends near 3.4e38, so 1e39 cannot be read and sums or products past it are
  // refused: 1e10 × 1e30 = 1e40, 1e20 × 1e20 = 1e40, 3e38 + 3e38 = 6e38, 2e37 × 20 crossings =
  // 4e38. Going the other way, 1e-23 × 1e-23 = 1e-46 falls below the smallest float and gives an
  // area of 0. An :imperviousArea of 1000 is refused only when no SubBasinImpPc.txt replaces it.
  const std::vector<Case> cases = {
      {"the inputs as they stand", {}, {}, {}, "title\n1 20\n2 50\n", 0, "", ""},
      {"an elevation beyond single precision",
       {{"45 40 30 0", "45 1e39 30 0"}},
       {},
       {},
       "",
       1,
       " Program aborted\n",
       " Problems reading the elevations on line           2\n"},
      {"an in-basin percentage that is not a number",
       {{"fraction in basin\n50 100 100 0\n100 100 100 0",
         "fraction in basin\n50 100 100 0\n100 100 nan 0"}},
       {},
       {},
       "",
       1,
       " Program aborted\n",
       " Problems reading the fractions in row           2\n"},
      {"an infinite class percentage",
       {{"80 70 60 0", "80 inf 60 0"}},
       {},
       {},
       "",
       1,
       " Program aborted\n",
       " Problems reading the class % on line           3\n"},
      {"an elevation whose conversion overflows",
       {{":elevConversion 1.0", ":elevConversion 1e10"}, {"45 40 30 0", "45 1e30 30 0"}},
       {},
       {},
       "",
       1,
       "Program aborted: :elevConversion times the elevation of the cell at row 2, column 2 of "
       "dora.map is not a finite number\n",
       ""},
      {"an in-basin percentage whose area overflows",
       {{"fraction in basin\n50 100 100 0\n100 100 100 0",
         "fraction in basin\n50 100 100 0\n100 100 1e37 0"}},
       {},
       {},
       "",
       1,
       "Program aborted: :xDelta, :yDelta and the fraction block of dora.map give the cell at row "
       "2, column 3 an area that is not a finite number\n",
       ""},
      {"cell sides whose product overflows",
       {{":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 1e20\n:yDelta 1e20"}},
       {},
       {},
       "",
       1,
       "Program aborted: :xDelta, :yDelta and the fraction block of dora.map give the cell at row "
       "1, column 1 an area that is not a finite number\n",
       ""},
      {"a DEM value beyond single precision",
       {},
       {{"41 42 31 32", "41 1e39 31 32"}},
       {},
       "",
       2,
       "I/O error: bad real value '1e39' while reading unit 99, file dem.r2s\n",
       ""},
      {"a DEM value that is infinite",
       {},
       {{"40 41 30 31", "inf 41 30 31"}},
       {},
       "",
       2,
       "I/O error: bad real value 'inf' while reading unit 99, file dem.r2s\n",
       ""},
      {"two DEM points whose sum overflows",
       {},
       {{"45 46 40 41", "3e38 3e38 40 41"}},
       {},
       "",
       1,
       "Program aborted: the elevations of dem.r2s in the cell at row 2, column 1 give a mean or "
       "largest value that is not a finite number\n",
       ""},
      {"a non-contributing value beyond the integer range",
       {},
       {},
       {{"1 1 0 0 0 1 1 1", "1 1e39 0 0 0 1 1 1"}},
       "",
       2,
       "I/O error: bad integer value '1e39' while reading unit 200, file nca.r2s\n",
       ""},
      {"a lat-long grid past the north pole",
       {{":Projection UTM", ":Projection LATLONG"},
        {":yOrigin 4800000.0", ":yOrigin 89.99"},
        {":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 0.01\n:yDelta 0.01"}},
       {},
       {},
       "",
       1,
       pole + "\n",
       ""},
      {"a contour interval whose internal slope overflows",
       {{":contourInterval 10.0", ":contourInterval 3e38"}},
       {},
       {},
       "",
       1,
       "Program aborted: :contourInterval times the contour crossings of the cell at row 3, "
       "column 1 of dora.map gives an internal slope that is not a finite number\n",
       ""},
      {"a contour interval whose internal slope overflows in the older layout",
       {{":contourInterval 10.0", ":contourInterval 2e37"},
        {"contours\n 2 1 1 0", "contours\n20 1 1 0"}},
       {},
       {},
       "",
       1,
       "Program aborted: :contourInterval times the contour crossings of the cell at row 3, "
       "column 1 of dora.map gives an internal slope that is not a finite number\n",
       "",
       "older_4x3.map"},
      {"cell sides whose product underflows",
       {{":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 1e-23\n:yDelta 1e-23"}},
       {},
       {},
       "",
       1,
       "Program aborted: :xDelta and :yDelta of dora.map give the cell at row 1, column 1 an area "
       "of zero or less\n",
       ""},
      {"a lat-long grid of cells whose area underflows",
       {{":Projection UTM", ":Projection LATLONG"},
        {":yOrigin 4800000.0", ":yOrigin 45.0"},
        {":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 1e-30\n:yDelta 1e-30"}},
       {},
       {},
       "",
       1,
       "Program aborted: :xDelta and :yDelta of dora.map give the cell at row 1, column 1 an area "
       "of zero or less\n",
       ""},
      {"a header impervious percentage above 100",
       {{":imperviousArea 5.0", ":imperviousArea 1000"}},
       {},
       {},
       "",
       1,
       "Program aborted: :imperviousArea in the header of dora.map gives an impervious percentage "
       "above 100\n",
       ""},
      {"a header impervious percentage above 100 that SubBasinImpPc.txt replaces",
       {{":imperviousArea 5.0", ":imperviousArea 1000"}},
       {},
       {},
       "title\n1 20\n2 50\n",
       0,
       "",
       ""},
      {"a non-contributing grid whose cell width is not a number",
       {},
       {},
       {{":xDelta                  500.0", ":xDelta                  nan"}},
       "",
       1,
       "Program aborted: the value of :xDelta in nca.r2s is not a finite number\n",
       ""},
      {"a non-contributing grid whose cell height is infinite",
       {},
       {},
       {{":yDelta                  500.0", ":yDelta                  -inf"}},
       "",
       1,
       "Program aborted: the value of :yDelta in nca.r2s is not a finite number\n",
       ""},
      {"a non-contributing grid whose origin is beyond single precision",
       {},
       {},
       {{":xOrigin                 499750.0", ":xOrigin                 1e39"}},
       "",
       1,
       "Program aborted: the value of :xOrigin in nca.r2s is not a finite number\n",
       ""},
      {"a non-contributing grid whose northing is infinite",
       {},
       {},
       {{":yOrigin                 4799750.0", ":yOrigin                 inf"}},
       "",
       1,
       "Program aborted: the value of :yOrigin in nca.r2s is not a finite number\n",
       ""},
      {"a sub-basin percentage above 100",
       {},
       {},
       {},
       "title\n1 20\n2 2e9\n",
       1,
       "Program aborted: SubBasinImpPc.txt data line 2 gives sub-basin 2 an impervious percentage "
       "outside 0..100\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    // All four inputs are written in every case, so the nca and DEM readers always run, even when
    // only the map is changed.
    const std::vector<std::pair<std::string, std::string>> inputs = {
        {"dora.map", changed(test::map_fixture(c.map_fixture), c.map)},
        {"dem.r2s", changed(kDem, c.dem)},
        {"nca.r2s",
         changed(test::read_file(std::string(ZEL_TEST_DATA) + "/nca/map_4x3_pixels_8x6.r2s"),
                 c.nca)},
        {"zel_responses.txt", answers()}};
    for (const auto& [name, text] : inputs) test::write_file(name, text);
    // Written only for the cases that give a table; without it the header percentage counts.
    if (!c.subbasins.empty()) test::write_file("SubBasinImpPc.txt", c.subbasins);
    // Enter at the banner, y to go on without class_combine.csv, then n to every later prompt.
    const test::RunResult r = test::run_zel("\ny\n" + test::repeated("n\n", 200));
    EXPECT_EQ(r.status, c.status) << r.err;
    // A prefix check: a stop may add lines after the message, and an empty err accepts any
    // standard error.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
    // The stop message is the last thing on the console, so its tail is what a failure shows.
    EXPECT_TRUE(test::contains(r.out, c.out)) << r.out.substr(r.out.size() - 300);
    // Checked in every case, including the refused ones, so each stop must come before a
    // non-finite value reaches any file.
    EXPECT_EQ(test::file_with_not_finite(), "");
  }
}

// A value that reaches both tables in one record (a channel slope that overflows on cells of a
// millimetre) stops the run once, naming the table written first; the other table is cut before
// it in silence. The fields of asterisks named are those the tables hold as written: the record
// cut away takes its own with it.
TEST(NonFiniteRun, AValueThatReachesBothTablesStopsTheRunOnce) {
  // One map change and the exact standard error it must give, warnings included.
  struct Once {
    const char* name;
    Changes map;
    std::string err;
  };
  // Cells 1 mm across with one elevation of 3e38: the drop over that distance gives a slope near
  // 3e41, beyond single precision, so it becomes Infinity.
  const Changes steep = {{":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 0.001\n:yDelta 0.001"},
                         {"50 45 40 0", "50 45 3e38 0"}};
  // new_format.shd is written first, so only it is named; old_format.shd is cut before the same
  // record and nothing is said about it.
  const std::string stop =
      "Program aborted: a value that is not a finite number (Infinity) would be written to "
      "new_format.shd at line 34, column 41\n";
  // A :contourInterval of 1e9 is too wide for a header field of both tables. Its warnings follow
  // the stop line because those header fields were written before the cut.
  const std::vector<Once> cases = {
      {"a slope that overflows", steep, stop},
      {"with header fields of asterisks",
       {steep[0], steep[1], {":contourInterval 10.0", ":contourInterval 1e9"}},
       stop +
           "Warning: new_format.shd holds 1 field of asterisks, a value too wide for its field, at "
           "line 21, column 21, for the value 1000000000\n"
           "Warning: old_format.shd holds 1 field of asterisks, a value too wide for its field, at "
           "line 2, column 11, for the value 1000000000\n"},
  };
  for (const Once& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file("dora.map", changed(test::map_fixture("ensim_4x3.map"), c.map));
    // Only the outlet line is changed: no non-contributing areas and no DEM statistics, so the
    // slope reaches only the two tables.
    test::write_file("zel_responses.txt",
                     test::answers_file({{5, "no_outlets_&_locations        0"}}));
    const test::RunResult r = test::run_zel("\ny\n" + test::repeated("n\n", 200));
    EXPECT_EQ(r.status, 1) << r.err;
    // Compared whole: the stop line must appear once, followed by nothing but the asterisk
    // warnings.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(test::file_with_not_finite(), "");
  }
}

// Finite values too wide for their fields fill them with asterisks, as the layouts give it, and the
// run goes on; standard error then names each file that other programs read and that holds such
// fields, with their count and the first place and its value. The run log keeps its asterisks
// without a word.
TEST(NonFiniteRun, FieldsOfAsterisksInTheFilesThatProgramsReadAreNamedAtTheEnd) {
  // A run that must end normally; err is the exact standard error, one warning line per file that
  // holds asterisks.
  struct Asterisks {
    const char* name;
    Changes map, dem;
    std::string err;
    const char* map_fixture = "ensim_4x3.map";
    // Set false only for the 5 cm case, where nca.r2s is then not written.
    bool nca = true;  // no pixel corner of nca.r2s falls in a cell of a map a few cm across
  };
  // The warnings come in a fixed order: new_format.shd, old_format.shd, new_shd.r2c, then
  // elv_max.r2c or fort.40. A DEM point of 100000 reaches only the largest-value grid, since only
  // the max grid is named. In the older layout, fort.40 is named too, since its keyword copy holds
  // the 1e8 interval and the 9e5 elevation.
  const std::vector<Asterisks> cases = {
      {"cells of five centimetres, whose slopes are steep",
       {{":xDelta 1000.0\n:yDelta 1000.0", ":xDelta 0.05\n:yDelta 0.05"}},
       {},
       "Warning: new_format.shd holds 9 fields of asterisks, values too wide for their fields; the "
       "first at line 34, column 41, for the value 141.42271\n"
       "Warning: old_format.shd holds 9 fields of asterisks, values too wide for their fields; the "
       "first at line 5, column 36, for the value 141.42271\n"
       "Warning: new_shd.r2c holds 18 fields of asterisks, values too wide for their fields; the "
       "first at line 81, column 2, for the value 200\n",
       "ensim_4x3.map",
       false},
      {"elevations converted to very large numbers",
       {{":elevConversion 1.0", ":elevConversion 100000"}},
       {},
       "Warning: new_format.shd holds 19 fields of asterisks, values too wide for their fields; "
       "the first at line 34, column 41, for the value 707.1136\n"
       "Warning: old_format.shd holds 19 fields of asterisks, values too wide for their fields; "
       "the first at line 5, column 36, for the value 707.1136\n"
       "Warning: new_shd.r2c holds 19 fields of asterisks, values too wide for their fields; the "
       "first at line 81, column 2, for the value 1000\n"},
      {"a contour interval too wide for the headers",
       {{":contourInterval 10.0", ":contourInterval 1e8"}},
       {},
       "Warning: new_format.shd holds 10 fields of asterisks, values too wide for their fields; "
       "the first at line 21, column 21, for the value 100000000\n"
       "Warning: old_format.shd holds 1 field of asterisks, a value too wide for its field, at "
       "line 2, column 11, for the value 100000000\n"
       "Warning: new_shd.r2c holds 10 fields of asterisks, values too wide for their fields; the "
       "first at line 14, column 21, for the value 100000000\n"},
      {"a DEM that reaches 100000",
       {},
       {{"46 47 41 42", "46 100000 41 42"}},
       "Warning: elv_max.r2c holds 1 field of asterisks, a value too wide for its field, at line "
       "37, column 2, for the value 100000\n"},
      {"a header value and an elevation too wide for the keyword copy of an older-layout map",
       {{":contourInterval 10.0", ":contourInterval 1e8"},
        {"  45  40  30   0", "  45 9e5  30   0"}},
       {},
       "Warning: new_format.shd holds 11 fields of asterisks, values too wide for their fields; "
       "the first at line 18, column 21, for the value 100000000\n"
       "Warning: old_format.shd holds 3 fields of asterisks, values too wide for their fields; "
       "the first at line 2, column 11, for the value 100000000\n"
       "Warning: new_shd.r2c holds 11 fields of asterisks, values too wide for their fields; the "
       "first at line 14, column 21, for the value 100000000\n"
       "Warning: fort.40 holds 2 fields of asterisks, values too wide for their fields; the first "
       "at line 14, column 21, for the value 100000000\n",
       "older_4x3.map"},
  };
  for (const Asterisks& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file("dora.map", changed(test::map_fixture(c.map_fixture), c.map));
    test::write_file("dem.r2s", changed(kDem, c.dem));
    // With no nca.r2s, the run goes on without the non-contributing shares for that map.
    if (c.nca) {
      test::write_file("nca.r2s",
                       test::read_file(std::string(ZEL_TEST_DATA) + "/nca/map_4x3_pixels_8x6.r2s"));
    }
    test::write_file("zel_responses.txt", answers());
    const test::RunResult r = test::run_zel("\ny\n" + test::repeated("n\n", 200));
    EXPECT_EQ(r.status, 0) << r.err;
    // An exact comparison, so the count, first place and value of each warning are all part of the
    // test.
    EXPECT_EQ(r.err, c.err);
  }

  // A river parameter of the parameter file too wide for the channel-parameter grid.
  test::TempDir dir;
  // The bundled example inputs, with only the :r2n value of dora_par.csv raised from 0.045 to
  // 10.0.
  test::write_example_inputs();
  test::write_file(
      "dora_par.csv",
      changed(test::example_file("dora_par.csv"),
              {{":r2n,                    0.045,", ":r2n,                    10.0,"}}));
  const test::RunResult r = test::run_zel(test::example_console_answers());
  EXPECT_EQ(r.status, 0) << r.err;
  // Only new_ch_par.r2c is named: the raised value reaches no other file that programs read.
  EXPECT_EQ(r.err,
            "Warning: new_ch_par.r2c holds 2078 fields of asterisks, values too wide for their "
            "fields; the first at line 204, column 62, for the value 10\n");
}

}  // namespace
}  // namespace zel
