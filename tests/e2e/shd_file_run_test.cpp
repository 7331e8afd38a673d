// Runs of the zel binary that write the watershed file new_shd.r2c: the drainage areas of a
// generated map, classes split into contributing and non-contributing twins, the question on
// slopes of 0 or below, and the frame header lines left out on request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapgen/mapgen.h"
#include "runtime/freeform.h"
#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/r2c_frames.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::lines_of;
using test::read_file;

using test::kExamples;

// The number after `key` on its header line.
double header_value(const std::string& r2c, const std::string& key) {
  for (const std::string& line : lines_of(r2c)) {
    if (line.starts_with(key + " ")) return std::stod(line.substr(key.size()));
  }
  ADD_FAILURE() << "no header line " << key;
  return 0;
}

// The drainage area of every cell: the own area in the basin of each basin cell added to every
// cell on its flow path down to the outlet, by walking each path; the outlet keeps 0.
std::vector<double> upstream_areas(const mapgen::GeneratedMap& map) {
  std::vector<double> da(map.cell_count(), 0.0);
  const double cell_km2 = map.cell_size * map.cell_size / 1.0e6;
  for (int row = 1; row <= map.ycount; ++row) {
    for (int col = 1; col <= map.xcount; ++col) {
      if (!map.in_basin(row, col)) continue;
      const double own = cell_km2 * map.fraction[map.index(row, col)] / 100.0;
      for (int r = row, c = col; map.in_basin(r, c);) {
        da[map.index(r, c)] += own;
        int to_row = 0, to_col = 0;
        if (!mapgen::downstream_cell(map, r, c, to_row, to_col)) break;
        r = to_row;
        c = to_col;
      }
    }
  }
  return da;
}

// A generated map run as the bundled example runs (its class table and console answers): the
// drainage-area frame of the trimmed window holds, to single precision, the sum of the areas
// upstream of each cell, and 0 at the outlet and outside the basin.
TEST(ShdFileRun, TheDrainageAreasOfAGeneratedMapAddUpTheAreasUpstream) {
  test::TempDir dir;
  mapgen::MapOptions o;
  o.xcount = 48;
  o.ycount = 40;
  o.seed = 23;
  const mapgen::GeneratedMap map = mapgen::generate_map(o);
  test::write_file("dora.map", mapgen::map_file_text(map));
  test::write_file("zel_responses.txt", mapgen::answers_file_text("dora.map", "NK"));
  test::write_file("class_combine.csv", read_file(kExamples + "class_combine.csv"));
  const test::RunResult r = test::run_zel(read_file(kExamples + "console_answers.txt"));
  ASSERT_EQ(r.status, 0) << r.err;

  const std::string shd = read_file("new_shd.r2c");
  const int wcols = static_cast<int>((header_value(shd, ":xOrigin") - map.xorigin) / map.cell_size);
  const int srows = static_cast<int>((header_value(shd, ":yOrigin") - map.yorigin) / map.cell_size);
  const int columns = static_cast<int>(header_value(shd, ":xCount"));
  const std::vector<std::vector<double>> rows = test::frame_values(shd, 3);
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(header_value(shd, ":yCount")));
  const std::vector<double> expected = upstream_areas(map);
  int basin_cells = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ASSERT_EQ(rows[k].size(), static_cast<std::size_t>(columns));
    for (int m = 0; m < columns; ++m) {
      const int row = srows + 1 + static_cast<int>(k), col = wcols + 1 + m;
      const double want = expected[map.index(row, col)];
      basin_cells += map.in_basin(row, col);
      EXPECT_NEAR(rows[k][m], want, 1e-5 * want) << "row " << row << " column " << col;
    }
  }
  EXPECT_EQ(basin_cells, map.basin_cells) << "the window holds the whole basin";
}

// Forest and water split by nca.r2s, whose pixels leave these non-contributing shares (rows from
// the north): 0 0.25 0.5 0 / 0.75 1 0 0 / 0 0.5 0.25 0. Each split class is followed by its
// "nca_" twin, in the header and in the frames: class x (1 - share), then class x share. The lake
// cell (row 2, column 2) has its forest moved to water.
TEST(ShdFileRun, SplitClassesAreFollowedByTheirNonContributingTwins) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("nca.r2s",
                   read_file(std::string(ZEL_TEST_DATA) + "/nca/map_4x3_pixels_8x6.r2s"));
  test::write_file("zel_responses.txt",
                   test::answers_file({{5, "no_outlets_&_locations        0"},
                                       {10, "adjust_frac_y|n               y"},
                                       {11, "nca_choice_1|2                2"},
                                       {13, "nca_classes(1-3)(choice_2)    2"}}));
  const test::RunResult r = test::run_zel(test::typed_answers({"n", "n"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string shd = read_file("new_shd.r2c");
  EXPECT_TRUE(contains(shd, ":ClassCount                    5\n"));
  EXPECT_TRUE(contains(shd, "#effective nca %          100.00000\n"));
  EXPECT_TRUE(contains(
      shd,
      lines({":AttributeName 20 FetchN      ", ":AttributeName 21 forest              ",
             ":AttributeName 22 nca_forest              ", ":AttributeName 23 water               ",
             ":AttributeName 24 nca_water               ", ":AttributeName 25 impervious          ",
             "#" + std::string(39, ' ')})));
  EXPECT_TRUE(shd.ends_with(lines({
      "#    21 forest              ",
      "    0.695    0.298    0.371    0.000 ",
      "    0.199    0.000    0.595    0.000 ",
      "    0.895    0.596    0.347    0.000 ",
      "# nca_forest              ",
      "    0.000    0.298    0.124    0.000 ",
      "    0.596    0.000    0.000    0.000 ",
      "    0.000    0.199    0.347    0.000 ",
      "#    23 water               ",
      "    0.300    0.200    0.375    0.000 ",
      "    0.050    0.000    0.400    0.000 ",
      "    0.100    0.150    0.150    0.000 ",
      "# nca_water               ",
      "    0.000    0.200    0.125    0.000 ",
      "    0.150    0.995    0.000    0.000 ",
      "    0.000    0.050    0.150    0.000 ",
      "#    25 impervious          ",
      "    0.005    0.005    0.005    0.000 ",
      "    0.005    0.005    0.005    0.000 ",
      "    0.005    0.005    0.005    0.000 ",
  }))) << shd;
  // The twins' header lines are shown on the console too.
  EXPECT_TRUE(
      contains(r.out, lines({"# nca_forest              ", "  frame=           22 written"})));
  EXPECT_TRUE(contains(r.out, lines({"# nca_water               ", "  frame=           24 written",
                                     " end of writing split classes"})));
  // 16 lines for each of the 5 class grids, twins included, after 22 others.
  const std::vector<std::string> kzr = lines_of(read_file("kzr_spec.new"));
  EXPECT_EQ(kzr.size(), 22u + 16u * 5u);
  EXPECT_EQ(kzr.at(1), "   97 AttributeCount");
  EXPECT_EQ(kzr.back(), "0  97 Heat deficit mm (snow) Class  5");
}

// The 4 x 3 test map with the cell of row 2, column 3 draining north, uphill: its link is set to
// the next rank with the slope's sign changed (-0.0001), and the run asks what to do with it.
TEST(ShdFileRun, TheSlopeQuestionIsAnsweredOnTheConsole) {
  struct Case {
    std::string answer, slope_row;
    bool replaced;
  };
  const std::string question = lines(
      {"", " -ve slopes found", " You must fix the drainage directions &/or elevations",
       " to fix the problem. However, you can allow zel.exe to", " set these as the min. slope",
       " Would you like to proceed this way", " and accept responsibility  y/n"});
  const std::string replaced = lines(
      {"", " -ve slopes eliminated", list_line("min slope = ", 0.0001f), "Hit enter to continue"});
  for (const Case& c : {Case{"y", "  0.0106067  0.0141423  0.0001000  0.0000000 ", true},
                        Case{"n", "  0.0106067  0.0141423 -0.0001000  0.0000000 ", false}}) {
    SCOPED_TRACE(c.answer);
    test::TempDir dir;
    test::write_file(
        "dora.map",
        test::map_fixture_with("ensim_4x3.map", {{"drainage direction\n3 3 4 0\n3 3 4 0\n",
                                                  "drainage direction\n3 3 4 0\n3 3 8 0\n"}}));
    test::write_file("zel_responses.txt",
                     test::answers_file({{5, "no_outlets_&_locations        0"}}));
    const test::RunResult r = test::run_zel(test::typed_answers({"n", "n", c.answer}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(
        r.out, question + (c.replaced ? replaced : "") + "  frame=            5 written\n"))
        << r.out;
    EXPECT_TRUE(contains(
        read_file("new_shd.r2c"),
        lines({"#     5 ChnlSlope           ", "  0.0100000  0.0100000  0.0100000  0.0000000 ",
               c.slope_row, "  0.0070711  0.0106067  0.0100000  0.0000000 "})));
  }
}

// The first argument n: the same file without any frame header line (23 frames here).
TEST(ShdFileRun, TheArgumentNLeavesOutTheFrameHeaderLines) {
  auto watershed_file = [](const std::string& args) {
    test::TempDir dir;
    test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
    test::write_file("zel_responses.txt",
                     test::answers_file({{5, "no_outlets_&_locations        0"}}));
    const test::RunResult r = test::run_zel(test::typed_answers({"n", "n"}), args);
    EXPECT_EQ(r.status, 0) << r.err;
    return test::without_clock_stamps(read_file("new_shd.r2c"));
  };
  const std::string with_headers = watershed_file("");
  const std::string header = with_headers.substr(0, with_headers.find(":EndHeader"));
  std::string without;
  int frame_headers = 0;
  for (const std::string& line : lines_of(with_headers.substr(header.size()))) {
    if (line.starts_with("#")) {
      ++frame_headers;
    } else {
      without += line + "\n";
    }
  }
  EXPECT_EQ(frame_headers, 23);
  EXPECT_EQ(watershed_file("n"), header + without);
}

}  // namespace
}  // namespace zel
