#include <gtest/gtest.h>

#include <string>

#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "support/par_fixture.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

// A state as the earlier phases leave it, with the parameter file `name` found (or none).
void name_parameter_file(ModelState& s, const std::string& name) {
  s.FLN.allocate(601);
  s.FLN(2) = name;
  s.par_flag = name[0] == 'n' ? 'n' : 'y';
}

TEST(ParameterStep, SizesTheSnowArraysByTheClassCount) {
  for (int ntype : {4, 0, -1}) {
    SCOPED_TRACE(ntype);
    test::StateFixture f;
    name_parameter_file(f.s, "na");
    f.s.ntype = ntype;
    set_up_parameter_set(f.s, f.rt);
    EXPECT_EQ(f.s.classcount, ntype + 1);
    for (const Array1<std::int32_t>* a : {&f.s.par.NSDC, &f.s.par.IDUMP}) {
      EXPECT_TRUE(a->allocated());
      EXPECT_EQ(a->size(), ntype + 1) << a->name();
    }
    EXPECT_EQ(f.s.par.SNOCAP.size(), ntype + 1);
    EXPECT_EQ(f.con.shown(), "");
  }
}

// Only the type csv, as written, is the keyword layout; the type follows the first dot.
TEST(ParameterStep, AParameterFileOfAnotherTypeIsRefused) {
  for (const char* name : {"dora.par", "DORA.CSV", "dora", "../basin/dora.csv", "x.y.csv"}) {
    SCOPED_TRACE(name);
    test::StateFixture f;
    name_parameter_file(f.s, name);
    f.s.ntype = 3;
    const Stop stop = test::stop_of([&] { set_up_parameter_set(f.s, f.rt); });
    EXPECT_STREQ(stop.what(), "Program aborted in ZEL @ 1975");
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_EQ(f.con.shown(), test::lines({"", " Old format .par file no longer accepted", ""}));
    EXPECT_EQ(f.s.par.NSDC.size(), 4);
  }
}

// The realistic file of five classes and two river classes on the basin grids of the reader's
// tests.
TEST(ParameterStep, AKeywordParameterFileIsRead) {
  test::ParFixture f;
  name_parameter_file(f.s, test::kParFile);
  f.write_par(test::five_classes_file());
  f.s.ntype = 4;
  set_up_parameter_set(f.s, f.rt);
  EXPECT_EQ(f.s.filetype.str(), "csv");
  EXPECT_TRUE(f.con.shown().ends_with(" parameter file read\n"));
  EXPECT_FALSE(f.rt.units.is_open(unit::par));
  EXPECT_EQ(f.s.FLZ(2), f.s.par.FLZ_O(2));
}

}  // namespace
}  // namespace zel
