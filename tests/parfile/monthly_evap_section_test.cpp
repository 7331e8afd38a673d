#include <gtest/gtest.h>

#include <string>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;
using test::ParFixture;

// The table is cleared first: a month without its line, or with its keyword spelt otherwise
// (the keywords are written "Montly"), is 0 for every class.
TEST(MonthlyEvapSection, AMonthWithoutItsLineIsZero) {
  ParFixture f(2, 2);
  f.write_par(lines({
      ":MonthlyEvapotranspirationTable",
      ":Montly_ET_Jan, 1.0, 2.0",
      ":Monthly_ET_Feb, 3.0, 4.0",
      ":EndMonthlyEvapotranspirationTable",
  }));
  ParRead p = f.load();
  f.s.par.EVAP.fill(9.0f);
  read_monthly_evap_section(p);
  EXPECT_EQ(f.s.par.EVAP(1, 1), 1.0f);
  EXPECT_EQ(f.s.par.EVAP(2, 1), 2.0f);
  for (int month = 2; month <= 12; ++month) {
    EXPECT_EQ(f.s.par.EVAP(1, month), 0.0f);
    EXPECT_EQ(f.s.par.EVAP(2, month), 0.0f);
  }
  EXPECT_TRUE(test::contains(f.con.shown(), " EndMonthlyEvapParLine - line            4\n"));
}

}  // namespace
}  // namespace zel
