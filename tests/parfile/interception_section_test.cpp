#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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

// Water (the class before the last) holds at most 1e-6 mm in any month; values at or below that
// stay as they are.
TEST(InterceptionSection, TheWaterClassCapacitiesAreCapped) {
  ParFixture f(3, 2);
  f.write_par(section_file(
      Section::interception,
      {
          ":IntCap_Jan, 0.5, 0.5, 0.5", ":IntCap_Feb, 0.5, 0.0, 0.5", ":IntCap_Mar, 0.5, -1.0, 0.5",
          ":IntCap_Apr, 0.5, 1e-7, 0.5", ":IntCap_May, 0.5, 1e-6, 0.5",
          ":IntCap_January_again, 0.7, 2.0, 0.7",  // read as the January row
      }));
  ParRead p = f.load();
  ParameterSet& par = f.s.par;
  par.H(6, 2) = std::numeric_limits<float>::quiet_NaN();
  par.H(7, 2) = 3.0f;  // no line for July: what the row held is capped all the same
  read_interception_section(p);
  const float expected[] = {1e-6f, 0.0f, -1.0f, 1e-7f, 1e-6f, 1e-6f, 1e-6f, 0.0f};
  for (int month = 1; month <= 8; ++month) EXPECT_EQ(par.H(month, 2), expected[month - 1]);
  EXPECT_EQ(par.H(1, 1), 0.7f);
  EXPECT_EQ(par.H(1, 3), 0.7f);
  EXPECT_EQ(par.H(2, 3), 0.5f);
}

TEST(InterceptionSection, AShortLastLineIsCappedThenStopsTheRun) {
  ParFixture f(3, 2, "\n");
  f.write_par(section_file(Section::interception, {":IntCap_Mar, 0.5, 0.5"}));
  ParRead p = f.load();
  test::expect_stop([&] { read_interception_section(p); }, Ending::failure,
                    "Program aborted in read_par_parser @ 509");
  EXPECT_EQ(f.s.par.H(3, 2), 1e-6f);
  EXPECT_TRUE(
      f.con.shown().ends_with(" EndInterceptionParLine - line            3\n"
                              " error in :InterceptionParameterTable\n\n"
                              "hit enter to abort the program\n"))
      << f.con.shown();
}

// A map of one land-cover class has no water class: the run ends at its first use, naming the
// class count.
TEST(InterceptionSection, OneLandClassHasNoWaterClass) {
  ParFixture f(1, 2);
  f.write_par(section_file(Section::interception, {":IntCap_Jan, 0.5"}));
  const Stop stop = test::stop_of([&] { f.read_through(read_interception_section); });
  EXPECT_EQ(stop.kind(), Ending::failure);
  EXPECT_TRUE(test::contains(stop.what(), "classcount = 1")) << stop.what();
  EXPECT_EQ(f.s.par.H(1, 1), 0.5f);
}

}  // namespace
}  // namespace zel
