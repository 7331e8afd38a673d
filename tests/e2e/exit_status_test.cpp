// The exit status and the message on standard error of every kind of ending, one small set-up
// each: the table of endings that the README gives, line by line. Scripts that drive zel rely on
// it to tell a good run from a failed one.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "mapgen/mapgen.h"
#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/readme.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::map_fixture_with;
using test::read_file;
using test::write_file;

// The 4 x 3 test map with its class table and answers (the whole basin, no parameter file). The
// console gets "n" at every pause and question.
struct SmallSetUp {
  std::string map = test::map_fixture("ensim_4x3.map");
  std::vector<std::pair<int, std::string>> answers = {{5, "no_outlets_&_locations        0"}};
  bool class_table = true;
};

void write_small(const SmallSetUp& set_up) {
  write_file("dora.map", set_up.map);
  write_file("zel_responses.txt", test::answers_file(set_up.answers));
  if (set_up.class_table) {
    write_file("class_combine.csv",
               "classes_of_the_test_map,2\nmap class,new class,old,new,name\n"
               "forest,forest,1,1,forest\nwater,water,2,2,water\n"
               "impervious,impervious,3,3,impervious\n");
  }
}

const std::string kSmallTyped = test::repeated("n\n", 100);

std::string with_line(const std::string& file, const std::string& key, const std::string& line) {
  std::vector<std::string> all = test::lines_of(read_file(file));
  for (std::string& l : all)
    if (l.starts_with(key)) l = line;
  return test::lines(all);
}

// The answers of the small set-up that read nca.r2s (half its share subtracted) and dem.r2s.
const std::vector<std::pair<int, std::string>> kNcaAnswers = {
    {5, "no_outlets_&_locations        0"},
    {10, "adjust_frac_y|n               y"},
    {11, "nca_choice_1|2                1"},
    {12, "%_to_use(choice_1)              50.0000000"}};
const std::vector<std::pair<int, std::string>> kDemAnswers = {
    {5, "no_outlets_&_locations        0"}, {14, "create_max|mean.r2c_y~n       y"}};

// A DEM over the 4 x 3 test map, after a header whose lines `header` completes.
std::string small_dem(const std::string& header) {
  return ":Projection UTM\n:xOrigin 500000.0\n:yOrigin 4800000.0\n" + header +
         ":xDelta 500.0\n:yDelta 500.0\n:endHeader\n"
         "40 41 30 31\n41 42 31 32\n45 46 40 41\n46 47 41 42\n";
}

using LineChanges = std::vector<std::pair<std::string, std::string>>;

// Each line of `file` that starts with a key of `changes` replaced by that key's line.
void change_lines(const std::string& file, const LineChanges& changes) {
  for (const auto& [key, line] : changes) write_file(file, with_line(file, key, line));
}

// The small set-up that reads nca.r2s: the pixel grid over the test map, with `changes`.
void write_small_with_nca(const LineChanges& changes) {
  write_small({.answers = kNcaAnswers});
  write_file("nca.r2s", read_file(std::string(ZEL_TEST_DATA) + "/nca/map_4x3_pixels_8x6.r2s"));
  change_lines("nca.r2s", changes);
}

// The small set-up that reads dem.r2s: small_dem(`header`), with `changes`.
void write_small_with_dem(const std::string& header, const LineChanges& changes = {}) {
  write_small({.answers = kDemAnswers});
  write_file("dem.r2s", small_dem(header));
  change_lines("dem.r2s", changes);
}

// The example set-up with a parameter file made for an optimisation run (ddsflg 1), which reads
// ddsflg_override.txt when there is one.
void write_example_for_optimisation() {
  test::write_example_inputs();
  write_file("dora_par.csv", with_line("dora_par.csv", ":ddsflg,", ":ddsflg,      1,"));
}

struct Ending {
  const char* line;              // the ending, as the README's table has it (several cases may
                                 // stand for one line, one after the other)
  std::function<void()> set_up;  // writes the inputs into the working folder
  std::string typed;             // standard input
  int status;
  std::string err;                // standard error
  std::string shell_prefix = "";  // run before zel, e.g. a memory limit
};

std::vector<Ending> endings() {
  return {
      {"the normal end", [] { write_small({}); }, kSmallTyped, 0, ""},
      {"the early end with two or more outlet grids",
       [] {
         write_small({.answers = {{5, "no_outlets_&_locations        2       5       8"}}});
       },
       kSmallTyped, 0, "Normal ending @ 3807\n"},
      {"the map file named in the answers is missing",
       [] {
         write_small({.answers = {{2, "map_file_name                 missing.map"}}});
       },
       kSmallTyped, 1, "Program aborted @ 212\n"},
      {"no class table, and `n` to going on without one",
       [] { write_small({.class_table = false}); }, "\nn\n", 1, "Program aborted in zel @ 211\n"},
      {"a map header that cannot be used",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map",
                                              {{":Projection UTM", ":Projection UTM17"}})});
       },
       kSmallTyped, 1, "Program aborted @ 407\n"},
      {"a map header that cannot be used",
       [] {
         write_small(
             {.map = map_fixture_with("ensim_4x3.map", {{":xDelta 1000.0", ":xDelta nan"}})});
       },
       kSmallTyped, 1,
       "Program aborted: the value of :xDelta in dora.map is not a finite number\n"},
      // Each value finite, but the far edge of the grid, where next.xyz would end, is not.
      {"a map header that cannot be used",
       [] {
         write_small(
             {.map = map_fixture_with("ensim_4x3.map", {{":xOrigin 500000.0", ":xOrigin 3.4e38"},
                                                        {":xDelta 1000.0", ":xDelta 1e36"}})});
       },
       kSmallTyped, 1,
       "Program aborted: :xOrigin + :xCount x :xDelta in the header of dora.map places the far "
       "edge of the grid beyond single precision\n"},
      {"a value in the map's blocks that cannot be read",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{"45 40 30 0", "45 4O 30 0"}})});
       },
       kSmallTyped, 1, " Program aborted\n"},
      {"map values whose products overflow",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map",
                                              {{":elevConversion 1.0", ":elevConversion 1e10"},
                                               {"45 40 30 0", "45 1e30 30 0"}})});
       },
       kSmallTyped, 1,
       "Program aborted: :elevConversion times the elevation of the cell at row 2, column 2 of "
       "dora.map is not a finite number\n"},
      {"map values whose products overflow",
       [] {
         write_small(
             {.map = map_fixture_with("ensim_4x3.map", {{":xDelta 1000.0", ":xDelta 1e-23"},
                                                        {":yDelta 1000.0", ":yDelta 1e-23"}})});
       },
       kSmallTyped, 1,
       "Program aborted: :xDelta and :yDelta of dora.map give the cell at row 1, column 1 an area "
       "of zero or less\n"},
      {"map values whose products overflow",
       [] {
         write_small({.map = map_fixture_with(
                          "ensim_4x3.map", {{":contourInterval 10.0", ":contourInterval 3e38"}})});
       },
       kSmallTyped, 1,
       "Program aborted: :contourInterval times the contour crossings of the cell at row 3, column "
       "1 of dora.map gives an internal slope that is not a finite number\n"},
      {"a header impervious percentage above 100",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map",
                                              {{":imperviousArea 5.0", ":imperviousArea 1000"}})});
       },
       kSmallTyped, 1,
       "Program aborted: :imperviousArea in the header of dora.map gives an impervious percentage "
       "above 100\n"},
      {"a side file that cannot be used",
       [] {
         write_small({});
         write_file("SubBasinImpPc.txt", "title\n1 20\n2 2e9\n");
       },
       kSmallTyped, 1,
       "Program aborted: SubBasinImpPc.txt data line 2 gives sub-basin 2 an impervious percentage "
       "outside 0..100\n"},
      {"a side file that cannot be used",
       [] {
         write_small_with_nca({{":xDelta", ":xDelta nan"}});
       },
       kSmallTyped, 1, "Program aborted: the value of :xDelta in nca.r2s is not a finite number\n"},
      {"a side file that cannot be used",
       [] {
         write_small_with_nca({{":xOrigin", ":xOrigin 3.4e38"}, {":xDelta", ":xDelta 1e36"}});
       },
       kSmallTyped, 1,
       "Program aborted: :xOrigin + :xCount x :xDelta in the header of nca.r2s places the far edge "
       "of the grid beyond single precision\n"},
      {"a side file that cannot be used",
       [] {
         write_small_with_dem(":xCount 4\n:yCount 4\n",
                              {{":yOrigin", ":yOrigin 3.4e38"}, {":yDelta", ":yDelta 1e36"}});
       },
       kSmallTyped, 1,
       "Program aborted: :yOrigin + :yCount x :yDelta in the header of dem.r2s places the far edge "
       "of the grid beyond single precision\n"},
      // A cell size of 0 lays every DEM point into one column of the map.
      {"a side file that cannot be used",
       [] {
         write_small_with_dem(":xCount 4\n:yCount 4\n", {{":xDelta", ":xDelta 0"}});
       },
       kSmallTyped, 1,
       "Program aborted: :xDelta in the header of dem.r2s is missing, zero or negative\n"},
      {"a side file that cannot be used",
       [] {
         write_small_with_nca({{":yDelta", ":yDelta -500.0"}});
       },
       kSmallTyped, 1,
       "Program aborted: :yDelta in the header of nca.r2s is missing, zero or negative\n"},
      // An origin of 0 is a coordinate: a missing one is told apart from it.
      {"an origin not given",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{":yOrigin 4800000.0\n", ""}})});
       },
       kSmallTyped, 1, "Program aborted: :yOrigin in the map header is missing\n"},
      {"an origin not given",
       [] {
         write_small({.map = map_fixture_with("older_4x3.map", {{":xOrigin 500000.0\n", ""}})});
       },
       kSmallTyped, 1, "Program aborted: :xOrigin in the map header is missing\n"},
      {"an origin not given",
       [] {
         write_small_with_nca({{":xOrigin", ":xOrigin,,"}});
       },
       kSmallTyped, 1, "Program aborted: :xOrigin in the header of nca.r2s is missing\n"},
      {"an origin not given",
       [] {
         write_small_with_dem(":xCount 4\n:yCount 4\n", {{":yOrigin", "#"}});
       },
       kSmallTyped, 1, "Program aborted: :yOrigin in the header of dem.r2s is missing\n"},
      {"`dem.r2s` or `nca.r2s` none of whose points falls in a cell of the map",
       [] {
         write_small_with_dem(":xCount 4\n:yCount 4\n",
                              {{":xOrigin", ":xOrigin 0.0"}, {":yOrigin", ":yOrigin 0.0"}});
       },
       kSmallTyped, 1,
       "Program aborted: no point of dem.r2s falls in a cell of the map: the grid covers x 0 to "
       "2000 "
       "and y 0 to 2000, the map x 500000 to 504000 and y 4800000 to 4803000\n"},
      // Degrees over a map in metres.
      {"`dem.r2s` or `nca.r2s` none of whose points falls in a cell of the map",
       [] {
         write_small_with_nca({{":xOrigin", ":xOrigin -80.5"},
                               {":yOrigin", ":yOrigin 43.25"},
                               {":xDelta", ":xDelta 0.001"},
                               {":yDelta", ":yDelta 0.001"}});
       },
       kSmallTyped, 1,
       "Program aborted: no point of nca.r2s falls in a cell of the map: the grid covers x -80.5 "
       "to "
       "-80.492 and y 43.25 to 43.256, the map x 500000 to 504000 and y 4800000 to 4803000\n"},
      {"a line of a grid that holds values past the end of its row",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{"50 45 40 0", "50 45 40 0 0"}})});
       },
       kSmallTyped, 1,
       "Program aborted: line 19 of dora.map holds values past the end of its row (:xCount 4)\n"},
      {"a line of a grid that holds values past the end of its row",
       [] {
         write_small({.map = map_fixture_with("older_4x3.map",
                                              {{"  50  45  40   0", "  50  45  40   0   0"}})});
       },
       kSmallTyped, 1,
       "Program aborted: line 17 of dora.map holds values past the end of its row (:xCount 4)\n"},
      {"a line of a grid that holds values past the end of its row",
       [] {
         write_small_with_dem(":xCount 4\n:yCount 4\n", {{"41 42 31 32", "41 42 31 32 33"}});
       },
       kSmallTyped, 1,
       "Program aborted: line 10 of dem.r2s holds values past the end of its row (:xCount 4)\n"},
      {"a line of a grid that holds values past the end of its row",
       [] {
         write_small_with_nca({{":xCount", ":xCount 6"}});
       },
       kSmallTyped, 1,
       "Program aborted: line 26 of nca.r2s holds values past the end of its row (:xCount 6)\n"},
      {"values after the last row of `dem.r2s` or `nca.r2s`",
       [] { write_small_with_dem(":xCount 4\n:yCount 3\n"); }, kSmallTyped, 1,
       "Program aborted: line 12 of dem.r2s holds values after its last row (:yCount 3)\n"},
      {"values after the last row of `dem.r2s` or `nca.r2s`",
       [] {
         write_small_with_nca({{":yCount", ":yCount 5"}});
       },
       kSmallTyped, 1,
       "Program aborted: line 31 of nca.r2s holds values after its last row (:yCount 5)\n"},
      {"an input whose name is one of the files the run writes",
       [] {
         write_small({.answers = {{2, "map_file_name                 new_shd.r2c"},
                                  {5, "no_outlets_&_locations        0"}}});
         std::filesystem::rename("dora.map", "new_shd.r2c");
       },
       kSmallTyped, 1,
       "Program aborted: the map file new_shd.r2c is the file new_shd.r2c that this run writes; "
       "please give it another name\n"},
      // A second receiving cell at the north-east corner, higher than basin grids and draining
      // into one of them.
      {"a drainage the run cannot follow",
       [] {
         write_small({.map = map_fixture_with(
                          "ensim_4x3.map",
                          {{"elevation\n50 45 40 0\n", "elevation\n50 45 40 35\n"},
                           {"drainage direction\n3 3 4 0\n", "drainage direction\n3 3 4 5\n"}})});
       },
       kSmallTyped, 1, "Program aborted in ZEL @ 3836\n"},
      // A no-data value of an integer grid in the north-west corner, outside the basin.
      {"a river class above the number of cells of the map",
       [] {
         test::write_example_inputs();
         std::string map = read_file("dora.map");
         map.replace(map.find("River class\n0 "), 14, "River class\n2147483647 ");
         write_file("dora.map", map);
       },
       test::example_console_answers(), 1,
       "Program aborted: river class 2147483647 at row 60, column 1 of dora.map is above the "
       "number of cells of the map (4200): no parameter file is read for so many river classes\n"},
      {"the parameter file",
       [] {
         test::write_example_inputs();
         write_file("dora_par.csv", with_line("dora_par.csv", ":flz,",
                                              ":flz,                1.000E-06,abc,   5.000E-06,"));
       },
       test::example_console_answers(), 1, "Program aborted in read_par_parser @ 356\n"},
      {"a file with a stop of its own cannot be opened",
       [] {
         test::write_example_inputs();
         std::filesystem::create_directory("new_shd.r2c");
       },
       test::example_console_answers(), 1,
       " Program ZEL aborted @ 1966\n"
       "I/O error: cannot open (Is a directory) unit 41, file new_shd.r2c\n"},
      // Row 2, column 3 drains into the outlet beside row 1, column 3: the tributary search meets
      // the outlet of the map.
      {"the tributary search of the river profiles fails",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map",
                                              {{"drainage direction\n3 3 4 0\n3 3 4 0\n",
                                                "drainage direction\n3 3 4 0\n3 3 3 0\n"}})});
       },
       kSmallTyped, 1, "Program ended in zel @ 2953\n"},
      // Each input finite, but the slope from an elevation of 3e38 over a millimetre is not.
      {"a value that is not a finite number on its way into a file",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{":xDelta 1000.0\n:yDelta 1000.0",
                                                                 ":xDelta 0.001\n:yDelta 0.001"},
                                                                {"50 45 40 0", "50 45 3e38 0"}})});
       },
       kSmallTyped, 1,
       "Program aborted: a value that is not a finite number (Infinity) would be written to "
       "new_format.shd at line 34, column 41\n"},
      // A grid of a million cells in 60 MB of address space: the first group of grids fails.
      {"memory for the grids cannot be had",
       [] {
         mapgen::MapOptions o;
         o.xcount = 1000;
         o.ycount = 1000;
         ASSERT_TRUE(mapgen::write_map_file(mapgen::generate_map(o), "dora.map"));
         write_file("zel_responses.txt", mapgen::answers_file_text("dora.map", "NK"));
         write_file("class_combine.csv", test::example_file("class_combine.csv"));
       },
       test::example_console_answers(), 1, "**Allocation failed for area17 in zela l303**\n",
       "ulimit -v 60000; "},
      {"a value that cannot be read",
       [] {
         write_small({.answers = {{5, "no_outlets_&_locations        0"},
                                  {9, "min_allowed_slope             abc"}}});
       },
       kSmallTyped, 2,
       "I/O error: bad real value 'abc' while reading unit 99, file zel_responses.txt\n"},
      {"a value that cannot be read",
       [] {
         write_small(
             {.map = map_fixture_with("ensim_4x3.map", {{":xDelta 1000.0", ":xDelta abc"}})});
       },
       kSmallTyped, 2, "I/O error: bad real value 'abc' while reading unit 31, file dora.map\n"},
      {"a value that cannot be read",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{":xCount 4", ":xCount 12.5"}})});
       },
       kSmallTyped, 2,
       "I/O error: bad integer value '12.5' while reading unit 31, file dora.map\n"},
      {"a value that cannot be read",
       [] {
         write_small_with_nca({{":xCount", ":xCount 12.5"}});
       },
       kSmallTyped, 2,
       "I/O error: bad integer value '12.5' while reading unit 200, file nca.r2s\n"},
      {"a value that cannot be read", [] { write_small_with_dem(":xCount 12.5\n:yCount 4\n"); },
       kSmallTyped, 2, "I/O error: bad integer value '12.5' while reading unit 99, file dem.r2s\n"},
      {"a value that cannot be read",
       [] {
         write_example_for_optimisation();
         write_file("ddsflg_override.txt", "abc\n");
       },
       test::example_console_answers(), 2,
       "I/O error: bad integer value 'abc' while reading unit 99, file ddsflg_override.txt\n"},
      {"a header keyword with no value on its line",
       [] {
         write_small({.map = map_fixture_with("ensim_4x3.map", {{":xDelta 1000.0", ":xDelta"}})});
       },
       kSmallTyped, 2,
       "I/O error: no value for :xDelta in line 11 while reading unit 31, file dora.map\n"},
      {"a header keyword with no value on its line",
       [] { write_small_with_dem(":xCount 4\n:yCount\n"); }, kSmallTyped, 2,
       "I/O error: no value for :yCount in line 5 while reading unit 99, file dem.r2s\n"},
      {"a header keyword with no value on its line",
       [] {
         write_small_with_nca({{":xDelta", ":xDelta"}});
       },
       kSmallTyped, 2,
       "I/O error: no value for :xDelta in line 22 while reading unit 200, file nca.r2s\n"},
      {"the end of standard input while `zel` waits for a line", [] { write_small({}); }, "\n", 2,
       "I/O error: end of file while reading unit 5, file standard input (waiting for Enter)\n"},
      {"any other file the run writes cannot be opened",
       [] {
         test::write_example_inputs();
         std::filesystem::create_directory("kzr_spec.new");
       },
       test::example_console_answers(), 2,
       "I/O error: cannot open (Is a directory) unit 99, file kzr_spec.new\n"},
      {"a write that fails",
       [] {
         test::write_example_inputs();
         std::filesystem::create_symlink("/dev/full", "kzr_spec.new");
       },
       test::example_console_answers(), 2,
       "I/O error: write failed (No space left on device) unit 99, file kzr_spec.new\n"},
      // Beyond a file-size limit of 700 KiB the watershed file fails first; the run log, closed
      // after it, has been cut short too.
      {"a write that fails", [] { test::write_example_inputs(); }, test::example_console_answers(),
       2,
       "I/O error: write failed (File too large) unit 41, file new_shd.r2c\n"
       "I/O error: write failed (File too large) unit 51, file zel_info.txt\n",
       "ulimit -f 700; "},
  };
}

TEST(ExitStatus, EachEndingGivesItsStatusAndMessage) {
  for (const Ending& e : endings()) {
    SCOPED_TRACE(std::string(e.line) + ": " + e.err);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves far more address space than any limit that fails an allocation.
    if (e.shell_prefix.starts_with("ulimit -v")) continue;
#endif
    test::TempDir dir;
    e.set_up();
    const test::RunResult r = test::run_zel(e.typed, "", e.shell_prefix);
    EXPECT_EQ(r.status, e.status) << r.err;
    EXPECT_EQ(r.err, e.err);
    if (e.status == 0) {
      EXPECT_TRUE(std::filesystem::exists("new_shd.r2c"));
    }
  }
}

// Every line of the README's table of endings has its set-up above, and no set-up stands for a
// line the table no longer has.
TEST(ExitStatus, TheReadmeTableListsTheseEndings) {
  const std::vector<std::string> rows = test::readme_table("| status | ending |");
  ASSERT_FALSE(rows.empty());
  // The cases of one line stand together, in the order of the table.
  std::size_t row = 0;
  const std::vector<Ending> all = endings();
  for (std::size_t k = 0; k < all.size(); ++k) {
    if (k > 0 && std::string_view(all[k].line) != all[k - 1].line) ++row;
    ASSERT_LT(row, rows.size()) << all[k].line;
    const std::string status = "| " + std::to_string(all[k].status) + " | ";
    EXPECT_TRUE(rows[row].starts_with(status + all[k].line)) << rows[row] << "\n" << all[k].line;
  }
  EXPECT_EQ(row + 1, rows.size()) << "lines of the table without a case:\n"
                                  << test::lines({rows.begin() + row + 1, rows.end()});
}

TEST(ExitStatus, StandardInputEndingInTheDialogueExitsWithTwoAndNeverHangs) {
  test::TempDir dir;
  test::write_file("class_combine.csv", "");
  test::write_file("zel_test_stdin.txt", "\ndora.map\nna\n");
  // Under timeout, so that a run waiting for input it will never get fails instead of hanging.
  const std::string cmd = std::string("timeout 60 '") + ZEL_BINARY +
                          "' < zel_test_stdin.txt > zel_test_stdout.txt 2> zel_test_stderr.txt";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string err = test::read_file("zel_test_stderr.txt");
  EXPECT_NE(err.find("standard input"), std::string::npos) << err;
  EXPECT_NE(test::read_file("zel_test_stdout.txt").find(" Enter your name or initials\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zel
