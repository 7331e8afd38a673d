/*
 * Tests of check_class_roles on a PostReadFixture whose state each test edits first. A negative
 * recession coefficient ends the run, naming only the first class that has one. A missing water
 * class also ends the run, showing the ak and akfs values it found and the class count expected.
 * Each test builds a fresh fixture and changes only the fields it tests. It then compares the
 * console text with the stop text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "parfile/post_read_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;
using test::PostReadFixture;

TEST(ClassRoleChecks, TheFirstNegativeInterflowCoefficientStops) {
  PostReadFixture f;
  // Classes 2 and 4 are both negative, but only class 2 is reported, so the check stops at the
  // first negative value in class order.
  f.s.par.REC(2) = -0.5f;
  f.s.par.REC(4) = -1.0f;
  test::expect_stop([&] { check_class_roles(f.p); }, Ending::failure,
                    "Program aborted in read_par_parser @ 1040");
  EXPECT_EQ(f.con.shown(), lines({" the value for rec can not be less than 0.00",
                                  " class=           2 value= -0.5000000    ",
                                  " Please change the value in the par file", ""}));
}

// Both values are shown whichever failed; a value that is not a number counts as negative.
TEST(ClassRoleChecks, AWaterClassWithoutNegativeInfiltrationCoefficientsStops) {
  {
    // Class 4 of the fixture's five has negative ak and akfs and so counts as water. An akfs of 0
    // takes that role away, and the message shows -1 and 0.
    PostReadFixture f;
    f.s.par.AKFS(4) = 0.0f;
    test::expect_stop([&] { check_class_roles(f.p); }, Ending::failure,
                      "Program aborted in read_par_parser @ 1514");
    EXPECT_EQ(
        f.con.shown(),
        lines({"", " Error:", " Water class not specified", " ak and akfs NOT given a -ve value",
               " ak(           4) value found =  -1.000000    ",
               " akfs(           4) value found =   0.000000    ", " Please correct the par file",
               " No of classed expected =           5", ""}));
  }
  {
    PostReadFixture f;
    // A NaN ak still leaves class 4 as water, and a NaN recession coefficient passes its check:
    // nothing is shown and the run goes on.
    f.s.par.AK(4) = std::numeric_limits<float>::quiet_NaN();
    f.s.par.REC(1) = std::numeric_limits<float>::quiet_NaN();
    check_class_roles(f.p);
    EXPECT_EQ(f.con.shown(), "");
  }
}

// With one class there is no water class at all: the run stops without reading outside the
// coefficients.
TEST(ClassRoleChecks, OneClassHasNoWaterClass) {
  // The first argument is the class count, which the message gives as 1. No per-class value lines
  // are shown, since there is no class to show.
  PostReadFixture f(1, 2);
  test::expect_stop([&] { check_class_roles(f.p); }, Ending::failure,
                    "Program aborted in read_par_parser @ 1514");
  EXPECT_EQ(
      f.con.shown(),
      lines({"", " Error:", " Water class not specified", " ak and akfs NOT given a -ve value",
             " Please correct the par file", " No of classed expected =           1", ""}));
}

}  // namespace
}  // namespace zel
