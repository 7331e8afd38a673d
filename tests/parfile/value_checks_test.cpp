/*
 * Each test sets a few parameter values by hand on a PostReadFixture and runs check_further_values
 * once, then checks what the check printed, changed or stopped on. The optional third fixture
 * argument is the text the console reads; with none, any prompt hits end of input. Besides the
 * console, the run log unit is also inspected. Covered are the melt adjustment limits, water-class
 * evaporation, wilting points and porosities, sublimation caps and tempa3.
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

// Without both limits the melt adjustment is switched off after one line of input.
TEST(ValueChecks, AMeltAdjustmentWithoutLimitsIsSwitchedOff) {
  // The one typed line answers the prompt; its text does not matter.
  PostReadFixture f(5, 2, "anything\n");
  // At debug level 2 the output starts with the " param 9" trace line.
  f.s.iopt = 2;
  f.s.par.fmadjust = 0.5f;
  f.s.par.fmalow = 0.8f;
  check_further_values(f.p);
  EXPECT_EQ(f.s.par.fmadjust, 0.0f);
  EXPECT_EQ(
      f.con.shown(),
      lines({" param 9", " fmadjust,fmalow,fmahigh/  0.5000000      0.8000000       0.000000    ",
             " fmadjust is set to 0.0", "  because there are no limits set in dora.par", "no",
             " hit enter to continue"}));
}

TEST(ValueChecks, AMeltAdjustmentWithLimitsOrNoneIsLeftAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float fmadjust, fmalow, fmahigh;
  };
  // Limits set, no adjustment, a NaN limit, a NaN adjustment: none of these reaches the prompt.
  // The fixture has no input, so an empty console also shows that nothing was read.
  for (const Case c : {Case{0.5f, 0.8f, 1.2f}, Case{0.0f, 0.0f, 0.0f}, Case{0.5f, nan, 1.2f},
                       Case{nan, 0.0f, 0.0f}}) {
    PostReadFixture f;
    f.s.par.fmadjust = c.fmadjust;
    f.s.par.fmalow = c.fmalow;
    f.s.par.fmahigh = c.fmahigh;
    check_further_values(f.p);
    EXPECT_EQ(f.con.shown(), "");
  }
}

// The one line read there ends the run like any console read when standard input has ended.
TEST(ValueChecks, EndOfInputAtTheMeltAdjustmentPromptIsAReadError) {
  PostReadFixture f;
  f.s.par.fmadjust = 0.5f;
  // No typed input here, so the prompt's read meets end of input.
  test::expect_stop([&] { check_further_values(f.p); }, Ending::io_error, "standard input");
}

TEST(ValueChecks, AWaterClassWithoutEvaporationIsWarnedAbout) {
  PostReadFixture f;
  // Class 4 is the water class; a zero is only warned about and left as it is.
  f.s.par.FPET(4) = 0.0f;
  check_further_values(f.p);
  EXPECT_EQ(f.s.par.FPET(4), 0.0f);
  EXPECT_EQ(
      f.con.shown(),
      lines({"", " WARNING", " Value for fpet for water class =   0.000000    ",
             " This value is multiplied by the pet for water",
             " so for this value there will be no evaporation", " from water bodies",
             " Reasonable values are 0.5-1.0", " Please change the par file accordingly", ""}));
}

TEST(ValueChecks, WiltingPointsAreRaisedAndPorositiesMustBePositive) {
  PostReadFixture f(5, 2);
  f.s.par.FFCAP(2) = -1.0f;
  f.s.par.SPORE(3) = 0.0f;
  f.s.par.SPORE(4) = -1.0f;
  // The wilting point is raised before the porosity stop. Classes 3 and 4 both fail, but only
  // class 3 is reported, so the first failing class ends the run.
  test::expect_stop([&] { check_further_values(f.p); }, Ending::failure,
                    "Program aborted in rdpar at ~1254");
  EXPECT_EQ(f.s.par.FFCAP(2), 0.01f);
  EXPECT_EQ(f.s.par.FFCAP(1), 0.1f);
  EXPECT_EQ(f.con.shown(),
            lines({" pwp(           2) Permanent Wilting Point set too low.",
                   " pwp(           2)  Must be > 0.0", " pwp(           2) set to 0.01", "",
                   " spore(           3)=   0.000000    ", "  This value can not be .le. 0.0",
                   "  Please correct the parameter file", ""}));
}

// Factors above 0.75 are capped; the warning only in single runs.
TEST(ValueChecks, SublimationFactorsAreCapped) {
  // A ddsflg of 0 is a single run and prints the warning; 1 caps silently. Exactly 0.75 is left
  // uncapped.
  for (const std::int32_t dds : {0, 1}) {
    PostReadFixture f;
    f.s.par.sublimation_mode = 1;
    f.s.par.ddsflg = dds;
    f.s.par.SUBLIM_FACTOR(4) = 0.9f;
    f.s.par.SUBLIM_FACTOR(2) = 0.75f;
    check_further_values(f.p);
    EXPECT_EQ(f.s.par.SUBLIM_FACTOR(4), 0.75f);
    EXPECT_EQ(f.s.par.SUBLIM_FACTOR(2), 0.75f);
    EXPECT_EQ(f.con.shown(), dds ? ""
                                 : lines({" Warning: sublimation factor for class           4",
                                          " and is given as   0.9000000    ",
                                          " is set too high. Sublim reduced to 0.75"}));
  }
}

TEST(ValueChecks, ATinyTempa3IsRaisedWithANoteInTheRunLog) {
  PostReadFixture f;
  // 5e-5 is below 0.0001, so it is raised to 0.001. The note goes to the log unit, not the
  // console.
  f.s.par.tempa3 = 5e-5f;
  check_further_values(f.p);
  EXPECT_EQ(f.s.par.tempa3, 0.001f);
  EXPECT_EQ(f.fort(unit::log), lines({" WARNING:", " Temp3 <0.0001  set temp3=0.001", ""}));
}

}  // namespace
}  // namespace zel
