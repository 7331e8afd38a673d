/*
 * Checks check_parameters_and_defaults on a fixture whose parameter set has been read.
 * Coefficients out of range are replaced by defaults, with console messages and run log notes.
 * Per-class multipliers out of range stop the run after every class is reported, exponents out of
 * range are only shown, and a zero width/depth ratio stops even a DDS run. The fixture's third
 * argument is console input, one newline for each pause, and whole console and log texts are
 * compared, so spacing and pause lines are checked too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "parfile/post_read_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;
using test::PostReadFixture;

// a7, a9 and a10 all replaced at debug level 2: one pause after a7, one after a9 and a10, the
// trace lines between, and the notes in the run log.
TEST(ParameterChecks, CoefficientsOutOfRangeTakeDefaultsWithTheirPausesAndNotes) {
  // Two newlines: one for the pause after a7 and one for the pause after a9 and a10.
  PostReadFixture f(5, 2, "\n\n");
  f.s.iopt = 2;
  // Each value is just outside its range: 0.995 above 0.99, 0.29 below 0.333 and 3.5 above 3.0.
  f.s.par.a7 = 0.995f;
  f.s.par.a9 = 0.29f;
  f.s.par.a10 = 3.5f;
  check_parameters_and_defaults(f.p);
  // The defaults are 0.5, 0.333 and 1.0.
  EXPECT_EQ(f.s.par.a7, 0.5f);
  EXPECT_EQ(f.s.par.a9, 0.333f);
  EXPECT_EQ(f.s.par.a10, 1.0f);
  EXPECT_EQ(f.con.shown(), lines({
                               "  Value for weighting factor - old vs. new sca value",
                               "  a7 not between 0.5-0.99in the par file",
                               "  a7=0.50 assumed - matches qup8 results",
                               "  Hit enter to accept default & continue",
                               " Program paused in rdpar @ 480",
                               "",
                               "  a9 (heat deficit / swe ratio outside range 0.333 - 5.0",
                               "  a9 = .333 assumed",
                               "  If this default value is unsuitable, please",
                               "  edit the dora.par file and enter proper value",
                               "  between 0.333 and 5.0",
                               "",
                               " in rdpar @ 637",
                               "",
                               "  a10 uz discharge exponent outside range 0.5 - 3.0",
                               "  a10 = 1.0 assumed",
                               "  If this default value is unsuitable, please",
                               "  edit the dora.par file and enter proper value",
                               "  between 0.5 and 3.0",
                               "",
                               "",
                               "  To continue with the default value(s) hit enter",
                               "  To prevent this message from reoccurring, please enter",
                               "  values for a9 and/or a10 in the parameter .par file",
                               "",
                               "  Program paused in rdpar @ 512",
                               " in rdpar @ 660",
                               " in rdpar @ 712",
                           }));
  // The run log gets the notes without the pause lines.
  EXPECT_EQ(f.fort(unit::log), lines({
                                   " ",
                                   " WARNING - in rdpar",
                                   "Value for weighting factor - old vs. new sca value",
                                   "a7 not between 0.5-0.99in the par file",
                                   "a7=0.50 assumed - matches qup8 results",
                                   " ",
                                   "",
                                   "",
                                   " Value for a9 heat deficit to swe outside range",
                                   "     0.333 assumed",
                                   "",
                                   "",
                                   " Value for a10 uz exponent outside range",
                                   "     1.000 assumed",
                               }));
}

// In a DDS run negative a3 and a4 take defaults without a pause; outside DDS they stay.
TEST(ParameterChecks, NegativeA3AndA4InADdsRun) {
  // There is no console input, so the DDS path must not pause.
  PostReadFixture f;
  f.s.par.ddsflg = 1;
  f.s.par.a3 = -1.0f;
  f.s.par.a4 = -1.0f;
  check_parameters_and_defaults(f.p);
  // a4 gets 0.03 even though its message has no assumed line.
  EXPECT_EQ(f.s.par.a3, 0.05f);
  EXPECT_EQ(f.s.par.a4, 0.03f);
  EXPECT_EQ(f.con.shown(),
            lines({" a3 < 0   Must be = or > 0 to use DDS", " Please correct the par file",
                   " a3=0.05 assumed", "", " a4 < 0   Must be = or > 0 to use DDS",
                   " Please correct the par file", ""}));
}

// Each pass tests every class before the one pause and stop.
TEST(ParameterChecks, TwoMultipliersOutOfRangeGiveTwoWarningsAndOneStop) {
  // FRATIO(1) is below 0.01 and FRATIO(3) is above 10.0. Both warnings come before the single
  // abort pause, which the one newline answers.
  PostReadFixture f(5, 2, "\n");
  f.s.par.FRATIO(1) = 0.0005f;
  f.s.par.FRATIO(3) = 12.0f;
  test::expect_stop([&] { check_parameters_and_defaults(f.p); }, Ending::failure,
                    "Program aborted in read_par_parser @ 1204");
  EXPECT_EQ(f.con.shown(), lines({" WARNING:", " fratio for class           1=  0.5000000E-03",
                                  "  out of range 0.01 - 10.0",
                                  " WARNING:", " fratio for class           3=   12.00000    ",
                                  "  out of range 0.01 - 10.0", " Please correct h & fratio values",
                                  "", "Hit enter to abort"}));
}

// Shown with a pause in single runs only; the value stays either way.
TEST(ParameterChecks, AnExponentOutOfRangeIsShownInSingleRunsOnly) {
  {
    // With no run flags set this is a single run, so the message and its pause appear.
    PostReadFixture f(5, 2, "\n");
    f.s.par.PWR_O(2) = 5.0f;
    check_parameters_and_defaults(f.p);
    EXPECT_EQ(f.s.par.PWR_O(2), 5.0f);
    EXPECT_EQ(f.con.shown(),
              lines({"", " The value of pwr for land cover class            2",
                     " is    5.000000     which", " is not in the range of 0.1 - 4.0",
                     " Please check all values", " This msg not printed for DDS & PS runs", "",
                     "Hit enter to continue with this value (@ 607)"}));
  }
  for (const bool dds : {true, false}) {
    PostReadFixture f;
    (dds ? f.s.par.ddsflg : f.s.par.numa) = 1;
    f.s.par.PWR_O(2) = 5.0f;
    check_parameters_and_defaults(f.p);
    EXPECT_EQ(f.s.par.PWR_O(2), 5.0f);
    EXPECT_EQ(f.con.shown(), "");
  }
}

// Setting ddsflg does not skip this check: a ratio of 0 for class 1 still stops the run.
TEST(ParameterChecks, AWidthDepthRatioOfZeroStopsAlsoInDdsRuns) {
  PostReadFixture f;
  f.s.par.ddsflg = 1;
  f.s.par.WIDEP_O(1) = 0.0f;
  test::expect_stop([&] { check_parameters_and_defaults(f.p); }, Ending::failure,
                    "Program aborted in rdpar @ 715");
  EXPECT_EQ(f.con.shown(),
            lines({" Width/depth ratio must be specified when using",
                   " Manning n as the roughness parameter.", " Please fix the par file", ""}));
}

// A value that is not a number passes every test of these checks.
TEST(ParameterChecks, ValuesThatAreNotNumbersPass) {
  PostReadFixture f;
  // Every comparison with NaN is false, so no range test fires and nothing is replaced or shown.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float* v : {&f.s.par.AK(1), &f.s.par.AKFS(5), &f.s.par.FRATIO(2), &f.s.par.FRATIOLOW(2),
                   &f.s.par.a7, &f.s.par.a9, &f.s.par.PWR_O(1), &f.s.par.WIDEP_O(2)}) {
    *v = nan;
  }
  check_parameters_and_defaults(f.p);
  EXPECT_TRUE(std::isnan(f.s.par.a7));
  EXPECT_EQ(f.con.shown(), "");
}

}  // namespace
}  // namespace zel
