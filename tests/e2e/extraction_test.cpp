// Runs of the zel binary through the grid checks, the sub-watershed extraction, the output window
// and the parameter-file step.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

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

// Enter at the banner and yes to going on without class_combine.csv; then the answers given,
// each after enough empty lines for the pauses before it (a pause takes any line, an answer
// skips empty ones), and empty lines for the pauses after.
std::string typed(std::initializer_list<std::string> answers) {
  std::string text = "\ny\n";
  for (const std::string& a : answers) text += test::repeated("\n", 20) + a + "\n";
  return text + test::repeated("\n", 40);
}

const std::string kLaterPhases = " zel: the run ends here: its later phases are not built yet\n";

// The chosen grid 5 drains into 9, the outlet of the sub-watershed; the inlet grid 5 drops grid
// 1, the one grid that drains into it.
TEST(ExtractionRun, AnOutletAndAnInletGridCutTheBasin) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt", answers("       1       5", "       1       5"));
  const test::RunResult r = test::run_zel(typed({"n", "n"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.ends_with(list_line("ireach_2d_max=", 1) + "\n" + kLaterPhases)) << r.out;
  EXPECT_TRUE(contains(
      test::read_file("zel_info.txt"),
      lines({" rank", "    4    7    9    0", "    2    5    8    0", "    0    3    6    0",
             " next", "    7    9   10    0", "    7    9    9    0", "    0    8    8    0"})));
}

// Five blank rows in the south, one in the north, three columns in the west and four in the east.
TEST(ExtractionRun, TheBlankMarginsOfTheMapAreProposedAndAccepted) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3_framed.map"));
  test::write_file("zel_responses.txt", answers("       0", "       0"));
  const test::RunResult r = test::run_zel(typed({"n", "y", "y"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(
      contains(r.out, lines({list_line("No. of rows removed north side = ", std::int16_t{0}),
                             list_line("No. of rows removed south side = ", std::int16_t{3}),
                             list_line("No. of columns removed west side = ", std::int16_t{1}),
                             list_line("No. of columns removed east side = ", std::int16_t{2})})))
      << r.out;
  EXPECT_TRUE(contains(r.out, lines({list_line("There will now be ", 8, " columns"),
                                     list_line("                  ", 6, " rows and")})));
  EXPECT_TRUE(r.out.ends_with(kLaterPhases));
}

TEST(ExtractionRun, AnOldFormatParameterFileEndsTheRunWithStatus1) {
  test::TempDir dir;
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("x.par", "an old parameter file\n");
  test::write_file("zel_responses.txt", answers("       0", "       0", "x.par"));
  const test::RunResult r = test::run_zel(typed({"n", "n"}));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted in ZEL @ 1975\n");
  EXPECT_TRUE(r.out.ends_with(lines({"", " Old format .par file no longer accepted", ""})))
      << r.out;
}

}  // namespace
}  // namespace zel
