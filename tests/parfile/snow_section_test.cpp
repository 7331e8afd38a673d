#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::ParFixture;
using test::section_file;

// A rate is given per day and kept per hour, and then there are no factors; the last
// sublimation line decides how the sublimation is given.
TEST(SnowSection, TheSublimationComesAsAFactorOrAsADailyRate) {
  struct Case {
    std::vector<std::string> body;
    int mode;
    float factor1, factor2, rate1, rate2;
  };
  const Case cases[] = {
      {{":sdcd, 10, 10"}, 0, 7, 7, 7, 7},
      {{":sublim_factor, 0.1, 0.2"}, 1, 0.1f, 0.2f, 7, 7},
      {{":sublim_rate, 24.0, 12.0"}, 2, 0, 0, 1.0f, 0.5f},
      {{":sublim_rate, 24.0, 12.0", ":sublim_factor, 0.1, 0.2"}, 1, 0.1f, 0.2f, 1.0f, 0.5f},
      {{":sublim_factor, 0.1, 0.2", ":sublim_rate, 1.2, 2.4"}, 2, 0, 0, 0.05f, 0.1f},
  };
  for (const Case& c : cases) {
    ParFixture f(2, 2);
    f.write_par(section_file(Section::snow, c.body));
    ParRead p = f.load();
    ParameterSet& par = f.s.par;
    par.SUBLIM_FACTOR.fill(7.0f);
    par.SUBLIM_RATE.fill(7.0f);
    read_snow_section(p);
    EXPECT_EQ(par.sublimation_mode, c.mode) << c.body.front();
    EXPECT_EQ(par.SUBLIM_FACTOR(1), c.factor1) << c.body.front();
    EXPECT_EQ(par.SUBLIM_FACTOR(2), c.factor2) << c.body.front();
    EXPECT_EQ(par.SUBLIM_RATE(1), c.rate1) << c.body.front();
    EXPECT_EQ(par.SUBLIM_RATE(2), c.rate2) << c.body.front();
  }
}

// A short rate line still divides every class, the one it did not reach included.
TEST(SnowSection, AShortRateLineDividesEveryClassAndFailsTheCheck) {
  ParFixture f(2, 2, "\n");
  f.write_par(section_file(Section::snow, {":sublim_rate, 48.0"}));
  ParRead p = f.load();
  f.s.par.SUBLIM_RATE(2) = 12.0f;
  test::expect_stop([&] { read_snow_section(p); }, Ending::failure,
                    "Program aborted in read_par_parser @ 436");
  EXPECT_EQ(f.s.par.sublimation_mode, 2);
  EXPECT_EQ(f.s.par.SUBLIM_RATE(1), 2.0f);
  EXPECT_EQ(f.s.par.SUBLIM_RATE(2), 0.5f);
  EXPECT_TRUE(
      f.con.shown().ends_with(" Passed EndSnowParLine - line            3\n"
                              " error in :SnowParameters\n\n"
                              "hit enter to abort the program\n"))
      << f.con.shown();
}

// The file gives the second point of each depletion curve; the first is (0, 0), also without a
// snow section.
TEST(SnowSection, EveryDepletionCurveStartsAtZero) {
  for (const bool with_section : {true, false}) {
    ParFixture f(2, 2);
    f.write_par(with_section
                    ? section_file(Section::snow, {":sdcd, 100.0, 50.0", ":sdcsca, 1.0, 0.9"})
                    : "");
    ParRead p = f.load();
    ParameterSet& par = f.s.par;
    par.SDCD.fill(3.0f);
    par.SDCSCA.fill(0.5f);
    read_snow_section(p);
    for (int j = 1; j <= 2; ++j) {
      EXPECT_EQ(par.SDCD(1, j), 0.0f);
      EXPECT_EQ(par.SDCSCA(1, j), 0.0f);
    }
    EXPECT_EQ(par.SDCD(2, 2), with_section ? 50.0f : 3.0f);
    EXPECT_EQ(par.SDCSCA(2, 2), with_section ? 0.9f : 0.5f);
  }
}

}  // namespace
}  // namespace zel
