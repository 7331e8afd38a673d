/*
 * check_water_ftall looks at the tall-vegetation factor of class 4 only. A value at or outside 0.1
 * and 1.5 prints the error and waits for enter, and the value is kept. NaN fails both comparisons
 * and is not reported. Printing the trace line depends on the debug level.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/stops.h"

namespace zel {
namespace {

using test::ParFixture;

// The tall-vegetation factor of water (class 4 of 5) is told and waited on outside (0.1, 1.5),
// and kept.
TEST(WaterFtallCheck, AValueOutsideTheRangeIsToldAndWaitedOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string told_before =
      "\n"
      " Error:\n"
      " ftall for the water class has an inappropriate value\n"
      " It should be 0.1 < ftall(water) < 1.5\n"
      "\n";
  const std::string told_after =
      " You`re allowed to go on assuming you \n"
      " are just testing things\n"
      "In read_par_parser @ 850 - hit enter to continue\n";
  struct Case {
    float ftall;
    std::string value;  // as shown; empty: nothing is told
  };
  const Case cases[] = {
      {0.1f, "  0.1000000    "},
      {0.11f, ""},
      {1.5f, "   1.500000    "},
      {1.49f, ""},
      {0.0f, "   0.000000    "},
      {-1.0f, "  -1.000000    "},
      {nan, ""},
  };
  for (const Case& c : cases) {
    // The "\n" is the enter the prompt waits on.
    ParFixture f(5, 2, "\n");
    allocate_parameter_set(f.s, f.rt);
    f.s.par.FTALL(4) = c.ftall;
    f.s.par.FTALL(5) = 5.0f;  // the impervious class is not looked at
    ParRead p(f.s, f.rt, 32);
    check_water_ftall(p);
    const std::string told =
        c.value.empty() ? "" : told_before + " Your value =" + c.value + "\n" + told_after;
    EXPECT_EQ(f.con.shown(), told) << c.ftall;
    // NaN never compares equal, so the kept value is only checked for numbers.
    if (!std::isnan(c.ftall)) {
      EXPECT_EQ(f.s.par.FTALL(4), c.ftall);
    }
  }
}

TEST(WaterFtallCheck, DebugLevelTwoLeavesATraceLine) {
  for (const int level : {1, 2, 3}) {
    ParFixture f;
    allocate_parameter_set(f.s, f.rt);
    f.s.par.FTALL(4) = 1.0f;
    f.s.iopt = level;
    ParRead p(f.s, f.rt, 32);
    check_water_ftall(p);
    // Levels 1 and 3 print nothing, so the trace needs exactly level 2.
    EXPECT_EQ(f.con.shown(), level == 2 ? " param 10a\n" : "");
  }
}

}  // namespace
}  // namespace zel
