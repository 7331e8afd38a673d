// Runs of the zel binary through the grid checks, the sub-watershed extraction, the output window
// and the parameter-file step, on to the end of the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "generator/closing_lines.h"
#include "runtime/freeform.h"
#include "support/answers_file.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::lines;

// The answers file with the outlet and inlet lines and the parameter file given.
std::string answers(const std::string& outlets, const std::string& inlets,
                    const std::string& par = "na") {
  return lines(test::with_lines(test::answers_file_lines(),
                                {{3, "par_file_name                 " + par},
                                 {5, "no_outlets_&_locations       " + outlets},
                                 {6, "no_inlets_&_locations        " + inlets}}));
}

using test::typed_answers;

// The console's last lines when a run ends normally.
const std::string kNormalEnd = lines(test::clean_closing_report_lines());

// The chosen grid 5 drains into 9, the outlet of the sub-watershed; the inlet grid 5 drops grid
// 1, the one grid that drains into it. The run goes on to its normal end, and the main river ends
// at the outlet of the sub-watershed (row 1, column 3), a chainage of 0.
TEST(ExtractionRun, AnOutletAndAnInletGridCutTheBasin) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1       5", "       1       5"));
  const test::RunResult r = test::run_zel(typed_answers({"n", "n"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(kNormalEnd)) << r.out;
  EXPECT_TRUE(contains(
      test::read_file("zel_info.txt"),
      lines({" rank", "    4    7    9    0", "    2    5    8    0", "    0    3    6    0",
             " next", "    7    9   10    0", "    7    9    9    0", "    0    8    8    0"})));
  EXPECT_TRUE(
      contains(test::read_file("new_format.shd"),
               lines({":TotalNumOfGrids               8", ":numGridsInBasin               7"})));
  EXPECT_TRUE(test::read_file("profil01.dat")
                  .ends_with(list_line(502500.0f, 4800500.0f, 1, 0.0f, 20.0f) + "\n"));
}

// Five blank rows in the south, one in the north, three columns in the west and four in the east;
// the watershed file covers the window that is left.
TEST(ExtractionRun, TheBlankMarginsOfTheMapAreProposedAndAccepted) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3_framed.map"));
  test::write_file("zel_responses.txt", answers("       0", "       0"));
  const test::RunResult r = test::run_zel(typed_answers({"n", "y", "y"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      contains(r.out, lines({list_line("No. of rows removed north side = ", std::int16_t{0}),
                             list_line("No. of rows removed south side = ", std::int16_t{3}),
                             list_line("No. of columns removed west side = ", std::int16_t{1}),
                             list_line("No. of columns removed east side = ", std::int16_t{2})})))
      << r.out;
  EXPECT_TRUE(contains(r.out, lines({list_line("There will now be ", 8, " columns"),
                                     list_line("                  ", 6, " rows and")})));
  EXPECT_TRUE(
      contains(test::read_file("new_shd.r2c"),
               lines({":xCount                        8", ":yCount                        6"})));
  EXPECT_TRUE(r.out.ends_with(kNormalEnd)) << r.out;
}

TEST(ExtractionRun, AnOldFormatParameterFileEndsTheRunWithStatus1) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("x.par", "an old parameter file\n");
  test::write_file("zel_responses.txt", answers("       0", "       0", "x.par"));
  const test::RunResult r = test::run_zel(typed_answers({"n", "n"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted in ZEL @ 1975\n");
  EXPECT_TRUE(r.out.ends_with(lines({"", " Old format .par file no longer accepted", ""})))
      << r.out;
}

}  // namespace
}  // namespace zel
