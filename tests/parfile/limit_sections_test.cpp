#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::five_classes_file;
using test::lines;
using test::ParFixture;

constexpr test::SectionStep kLastSection = read_snow_routing_and_global_limits;

// Without the global limits section, four steps become -1.0 and a warning says so; nothing else
// of that section runs, the smoothing-distance check included.
TEST(LimitSections, AFileWithoutGlobalLimitsGetsStepsOfMinusOne) {
  ParFixture f;
  f.write_par(five_classes_file({{":GlobalParLimits", "#"}, {":smoothdist", ":smoothdist, 30"}}));
  f.read_through(kLastSection);
  const ParameterSet& par = f.s.par;
  for (const float dlt : {par.rlapsedlt, par.tlapsedlt, par.radinfldlt, par.smoothdisdlt}) {
    EXPECT_EQ(dlt, -1.0f);
  }
  for (const float bound : {par.rlapselow, par.rlapsehgh, par.tlapselow, par.tlapsehgh,
                            par.radinfllow, par.radinflhgh, par.smoothdislow, par.smoothdishgh}) {
    EXPECT_EQ(bound, 0.0f);
  }
  EXPECT_TRUE(
      f.con.shown().ends_with(" EndRoutingParLimitsLine - line          218\n"
                              " WARNING:\n"
                              " New section of GlobalParLimits not found\n"
                              " in the par file.\n"
                              " rlapsedlt,tlapsedlt,radinfldlt & smoothdist\n"
                              " set - -1.0  <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<\n"
                              "\n"))
      << f.con.shown();
}

// A smoothing distance above half the radius of influence (50 km here) is told; a single run
// then waits, an optimisation run does not.
TEST(LimitSections, ASmoothingDistanceAboveHalfTheRadiusIsTold) {
  const std::string warning =
      " EndGlobalParLimitsLine - line          184\n"
      "\n"
      " WARNING: smoothing dist > radius of influence/2\n"
      " Likely will lead to problems in DORNAV.exe\n"
      " and VESHTAL.exe\n"
      " with no data written to file & program hanging\n"
      " Program continues with ddsflg = 1\n";
  struct Case {
    std::string smoothdist;
    std::string ddsflg;
    std::string shown;  // what the console ends with
  };
  const Case cases[] = {
      {"25.0", "0", " EndGlobalParLimitsLine - line          184\n"},
      {"30.0", "0", warning + "Pls fix par file (Ctrl C) or hit enter to continue\n"},
      {"30.0", "1", warning},
  };
  for (const Case& c : cases) {
    ParFixture f(5, 2, "\n");
    f.write_par(five_classes_file(
        {{":smoothdist", ":smoothdist, " + c.smoothdist}, {":ddsflg", ":ddsflg, " + c.ddsflg}}));
    f.read_through(kLastSection);
    EXPECT_TRUE(f.con.shown().ends_with(c.shown)) << f.con.shown();
    EXPECT_EQ(f.s.par.ddsflg, std::stoi(c.ddsflg));
  }
}

// The limits of a sublimation rate are kept per hour, as the rate is; the step is not divided.
TEST(LimitSections, SublimationRateLimitsAreKeptPerHour) {
  for (const bool rate : {true, false}) {
    ParFixture f;
    f.write_par(five_classes_file({
        {":sublim_factor", rate ? ":sublim_rate, 2.4, 2.4, 2.4, 2.4, 2.4"
                                : ":sublim_factor, 0.1, 0.1, 0.1, 0.1, 0.1"},
        {":subdlt", ":subdlt, 24, 24, 24, 24, 24"},
        {":sublow", ":sublow, 24, 24, 24, 24, 24"},
        {":subhgh", ":subhgh, 48, 48, 48, 48, 48"},
    }));
    f.read_through(kLastSection);
    const ParameterSet& par = f.s.par;
    EXPECT_EQ(par.sublimation_mode, rate ? 2 : 1);
    for (int j = 1; j <= 5; ++j) {
      EXPECT_EQ(par.SUBDLT(j), 24.0f);
      EXPECT_EQ(par.SUBLOW(j), rate ? 1.0f : 24.0f);
      EXPECT_EQ(par.SUBHGH(j), rate ? 2.0f : 48.0f);
      EXPECT_EQ(par.SUBLIM_RATE(j), rate ? 0.1f : 0.0f);
    }
  }
}

// The API limits have no check of their own: a failed line there is named at once and stops the
// run at the check of the hydrological limits, also when lines that read cleanly follow it there.
TEST(LimitSections, AFailedApiLimitIsToldByTheNextCheck) {
  for (const bool good_line_after : {false, true}) {
    SCOPED_TRACE(good_line_after ? "a good line after" : "the last line");
    ParFixture f(5, 2, "\n\n");  // the water class's tall-vegetation factor is 0: one pause
    std::vector<std::string> text = {
        ":APILimits", ":a5low, 0.9", ":a5hgh, high", ":EndAPILimits", ":HydrologicalParLimits",
    };
    if (good_line_after) text.push_back(":akdlt, 1, 1, 1, 1, 1");
    text.push_back(":EndHydrologicalParLimits");
    f.write_par(lines(text));
    test::expect_stop([&] { f.read_through(read_hydrological_and_global_snow_limits); },
                      Ending::failure, "Program aborted in read_par_parser @ 685");
    EXPECT_TRUE(f.con.shown().ends_with(std::string(" Warning: bad or missing value in line 3 of "
                                                    "the par file (:a5hgh): the values before it "
                                                    "are kept\n"
                                                    " EndAPILimitsLine - line            4\n"
                                                    " EndHydrologicalParLimitsLine - line"
                                                    "            ") +
                                        (good_line_after ? "7" : "6") +
                                        "\n error in HydrologicalParLimits\n\n"
                                        "hit enter to abort the program\n"))
        << f.con.shown();
    EXPECT_EQ(f.s.par.a5low, 0.9f);
    EXPECT_EQ(f.s.par.a5hgh, 0.0f);
    EXPECT_EQ(f.s.par.AKDLT(5), good_line_after ? 1.0f : 0.0f);
  }
}

// ":ak2scdlt" and ":ak2schgh" are second keywords for the step and upper limit of AK2FS: the
// later line decides.
TEST(LimitSections, TheSecondKeywordsOfAk2fsLimitsShareTheirMember) {
  ParFixture f;
  f.write_par(five_classes_file({
      {":ak2fsdlt", ":ak2scdlt, 0.2, 0.2, 0.2, 0.2, 0.2"},
      {":ak2fslow", ":ak2fsdlt, 0.3, 0.3, 0.3, 0.3, 0.3"},
      {":ak2fshgh", ":ak2schgh, 0.7, 0.7, 0.7, 0.7, 0.7"},
  }));
  f.read_through(kLastSection);
  EXPECT_EQ(f.s.par.AK2FSDLT(3), 0.3f);
  EXPECT_EQ(f.s.par.AK2FSLOW(3), 0.0f);
  EXPECT_EQ(f.s.par.AK2FSHGH(3), 0.7f);
}

}  // namespace
}  // namespace zel
