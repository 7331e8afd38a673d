/*
 * Drives settle_output_window on synthetic grids and checks both the margins it stores in the
 * state and the exact console text it shows. Each case lays the kept grids out as a rectangle in
 * RANK_2D and feeds typed answers through the fixture. It then runs the phase once and compares
 * the stored margins and the console against text rebuilt from kQuestion, proposal and summary.
 * The cases cover proposed margins, nothing to remove, declining answers, margins typed by hand
 * and typed margins that stop the run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "runtime/freeform.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;

// A grid of `ycount` rows and `xcount` columns whose kept grids fill rows `row0`..`row1` and
// columns `col0`..`col1` (none when row0 is 0).
struct Grid {
  std::int32_t ycount, xcount, row0, row1, col0, col1;
};

// Sets the grid size and numbers the kept grids 1, 2, 3 and so on, row by row. RANK_2D gets one
// extra row and column so that indices 1..ycount and 1..xcount fit.
void place_grids(ModelState& s, const Grid& g) {
  s.ycount = g.ycount;
  s.xcount = g.xcount;
  s.RANK_2D.allocate(g.ycount + 1, g.xcount + 1);
  std::int32_t n = 0;
  // The i >= 1 test lets a row0 of 0 mean no kept grid: the loop never starts, so no rank is set.
  for (std::int32_t i = g.row0; i >= 1 && i <= g.row1; ++i)
    for (std::int32_t j = g.col0; j <= g.col1; ++j) s.RANK_2D(i, j) = ++n;
}

struct Margins {
  std::int16_t nrows, srows, wcols, ecols;
  bool operator==(const Margins&) const = default;
};

Margins margins_of(const ModelState& s) {
  return {s.nrows, s.srows, s.wcols, s.ecols};
}

// Lets gtest print a Margins when an EXPECT_EQ on two of them fails.
std::ostream& operator<<(std::ostream& o, const Margins& m) {
  return o << "north " << m.nrows << " south " << m.srows << " west " << m.wcols << " east "
           << m.ecols;
}

const std::string kQuestion = lines({
    " Would you like to remove blank rows & columns  y/n?",
    " Answer `n` if you want to use precit & tmp domain set up",
    " for the whole map file domain",
    " Answer `y` if you have created or will set up the ",
    " the precip & tmp files to match the sub-basin domain",
    "",
});

std::string proposal(const Margins& m) {
  return lines({"", "", " Grid size for the .shd file has been reduced by", "",
                list_line("No. of rows removed north side = ", m.nrows),
                list_line("No. of rows removed south side = ", m.srows),
                list_line("No. of columns removed west side = ", m.wcols),
                list_line("No. of columns removed east side = ", m.ecols), "",
                " Do you wish to proceed with these numbers? y/n",
                " Use  n  if setting up a sub-basin and wish to use",
                " the same domain as the whole shd file and use the",
                " same precip & temperature files "});
}

std::string summary(int xcount, int ycount, int columns, int rows) {
  return lines({list_line("xcount=", xcount), list_line("ycount=", ycount), "",
                list_line("There will now be ", columns, " columns"),
                list_line("                  ", rows, " rows and"),
                " This is done to reduce the size of the output files", ""});
}

// Two blank rows or columns stay on each side; a single one stays too.
TEST(OutputWindow, ProposesTheBlankMarginsLessTwo) {
  // Row 1 is on the south side. In the first case rows 1..5 are blank, so south is 5 - 2 = 3, and
  // the single blank row 10 in the north stays, giving 0. The second case gives north 12 - 6 - 2 =
  // 4, west 4 - 2 = 2 and east 3 - 2 = 1. In the last case, south would be 39999 - 2 but is held
  // at 32767.
  const struct {
    const char* name;
    Grid grid;
    Margins proposed;
  } cases[] = {
      {"five blank rows in the south and one in the north", {10, 6, 6, 9, 1, 6}, {0, 3, 0, 0}},
      {"blank margins on every side", {12, 10, 3, 6, 5, 7}, {4, 0, 2, 1}},
      {"a single kept grid", {7, 7, 4, 4, 4, 4}, {1, 1, 1, 1}},
      {"a blank border wider than a 2-byte margin holds",
       {40000, 1, 40000, 40000, 1, 1},
       {0, 32767, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The first y answers kQuestion and the second accepts the proposal.
    test::StateFixture f("y\ny\n");
    place_grids(f.s, c.grid);
    settle_output_window(f.s, f.rt);
    EXPECT_EQ(margins_of(f.s), c.proposed);
    const Margins& m = c.proposed;
    // The summary gives the columns and rows left after the margins; in the last case that is
    // 40000 - 32767 = 7233 rows.
    EXPECT_EQ(f.con.shown(),
              kQuestion + proposal(m) +
                  summary(c.grid.xcount, c.grid.ycount, c.grid.xcount - m.wcols - m.ecols,
                          c.grid.ycount - m.nrows - m.srows));
  }
}

TEST(OutputWindow, NothingToRemoveAsksNothingMore) {
  const struct {
    const char* name;
    Grid grid;
  } cases[] = {
      {"kept grids touching every edge", {5, 4, 1, 5, 1, 4}},
      {"two blank rows and columns on each side", {9, 8, 3, 7, 3, 6}},
      {"no kept grid at all", {5, 4, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only one answer is typed: when every margin is zero the phase shows no proposal and reads
    // nothing more.
    test::StateFixture f("y\n");
    place_grids(f.s, c.grid);
    settle_output_window(f.s, f.rt);
    EXPECT_EQ(margins_of(f.s), (Margins{0, 0, 0, 0}));
    EXPECT_EQ(f.con.shown(), kQuestion);
  }
}

// Only a lower-case y removes anything; the margins of an earlier answer do not stay.
TEST(OutputWindow, AnyOtherAnswerKeepsTheWholeGrid) {
  for (const char* answer : {"n\n", "Y\n"}) {
    SCOPED_TRACE(answer);
    // The trailing y would accept a proposal, and the expected console shows that none was asked.
    // srows is preset to 7 to show that the phase clears it.
    test::StateFixture f(std::string(answer) + "y\n");
    place_grids(f.s, {10, 6, 6, 9, 2, 3});
    f.s.srows = 7;
    settle_output_window(f.s, f.rt);
    EXPECT_EQ(margins_of(f.s), (Margins{0, 0, 0, 0}));
    EXPECT_EQ(f.con.shown(), kQuestion);
  }
}

TEST(OutputWindow, MarginsEnteredByHandAreTakenAsTheyStand) {
  // The answers are y to the question and n to the proposal, then north 1, south 2, west 3 and
  // east 0. The summary shows 6 - 3 - 0 = 3 columns and 10 - 1 - 2 = 7 rows.
  test::StateFixture f("y\nn\n1\n2\n3\n0\n");
  place_grids(f.s, {10, 6, 6, 9, 1, 6});
  settle_output_window(f.s, f.rt);
  EXPECT_EQ(margins_of(f.s), (Margins{1, 2, 3, 0}));
  EXPECT_EQ(f.con.shown(), kQuestion + proposal({0, 3, 0, 0}) +
                               lines({" Use same numbers as for the whole domain", "",
                                      " How many rows to remove in the north?",
                                      " How many rows to remove in the south?",
                                      " How many columns to remove in the west?",
                                      " How many colums to remove in the east?"}) +
                               summary(6, 10, 3, 7));
}

// Margins that would reach outside the grid or leave no row or column are refused.
TEST(OutputWindow, MarginsThatLeaveNoWindowStopTheRun) {
  // The cases are a negative margin, north plus south equal to ycount 10, and west plus east equal
  // to xcount 6. Each ends the run as a failure with its quoted message.
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {"-1\n0\n0\n0\n", "nrows, the number of rows to remove in the north, is -1"},
      {"0\n0\n0\n-2\n", "ecols, the number of columns to remove in the east, is -2"},
      {"4\n6\n0\n0\n",
       "nrows and srows, the numbers of rows to remove in the north and the south, add up to 10; "
       "they must leave at least one of the 10"},
      {"0\n0\n6\n0\n",
       "wcols and ecols, the numbers of columns to remove in the west and the east, add up to 6; "
       "they must leave at least one of the 6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    test::StateFixture f("y\nn\n" + c.typed);
    place_grids(f.s, {10, 6, 6, 9, 1, 6});
    test::expect_stop([&] { settle_output_window(f.s, f.rt); }, Ending::failure,
                      "Program aborted in zel: " + c.message);
  }
}

}  // namespace
}  // namespace zel
