/*
 * Checks apply_optimisation_override on a fixture that has already been through reading. With
 * ddsflg nonzero, it takes the leading integer of ddsflg_override.txt as the new ddsflg and prints
 * a notice. When ddsflg ends as 1, it sets iopt to 0 and gives the coupled wetland class the
 * uncoupled class's FRATIO, FM, BASE and SUBLIM_RATE. set_wetland_split gives classes 2 and 3
 * different values so that a copy shows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "parfile/post_read_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::PostReadFixture;

const std::string kOverrideLines =
    " ---------------------------------------------\n"
    " DDS_flag set to `0` for normal production run\n"
    "\n";
const std::string kEqualised = " fratio, fm, base & subl set equal for wl classes\n";

// Classes 2 and 3 of five are the uncoupled and the coupled wetland class of a split, each with
// values of its own.
void set_wetland_split(ModelState& s) {
  s.par.NCLASS(2) = "wetland";
  s.par.NCLASS(3) = "wetland";
  for (Array1<float>* a :
       {&s.par.FRATIO, &s.par.FM, &s.par.BASE, &s.par.SUBLIM_RATE, &s.par.SUBLIM_FACTOR}) {
    (*a)(2) = 2.0f;
    (*a)(3) = 3.0f;
  }
}

TEST(OptimisationOverride, TheOverrideFileTheDebugLevelAndTheWetlandClasses) {
  struct Case {
    std::int32_t ddsflg;
    std::optional<std::string> file;  // ddsflg_override.txt
    std::int32_t ddsflg_after, iopt_after;
    bool equalised;
    std::string shown;
  };
  // A missing file leaves ddsflg as it was, and "1 and the rest" shows that only the leading
  // integer is read. iopt becomes 0 and the classes are equalised only where ddsflg ends as 1.
  const Case cases[] = {
      {0, "1\n", 0, 2, false, ""},  // not looked for outside an optimisation run
      {1, std::nullopt, 1, 0, true, kEqualised},
      {1, "0\n", 0, 2, false, kOverrideLines},
      {1, "1 and the rest\n", 1, 0, true, kOverrideLines + kEqualised},
      {1, "2\n", 2, 2, false, kOverrideLines},
  };
  for (const Case& c : cases) {
    PostReadFixture f;
    set_wetland_split(f.s);
    f.s.iopt = 2;
    f.s.par.ddsflg = c.ddsflg;
    if (c.file) test::write_file("ddsflg_override.txt", *c.file);
    apply_optimisation_override(f.p);
    const std::string what =
        "ddsflg " + std::to_string(c.ddsflg) + ", file " + c.file.value_or("-");
    EXPECT_EQ(f.s.par.ddsflg, c.ddsflg_after) << what;
    EXPECT_EQ(f.s.iopt, c.iopt_after) << what;
    EXPECT_EQ(f.con.shown(), c.shown) << what;
    // The override file's unit is closed again in every case.
    EXPECT_FALSE(f.rt.units.is_open(unit::aux));
    const ParameterSet& p = f.s.par;
    for (const Array1<float>* a : {&p.FRATIO, &p.FM, &p.BASE, &p.SUBLIM_RATE}) {
      EXPECT_EQ((*a)(3), c.equalised ? 2.0f : 3.0f) << a->name() << ", " << what;
    }
    // SUBLIM_FACTOR is never part of the copy.
    EXPECT_EQ(p.SUBLIM_FACTOR(3), 3.0f);
  }
}

// Both classes of the split must be named wetland; with class 3 a forest, nothing is copied or
// shown.
TEST(OptimisationOverride, OnlyTwoWetlandClassesAreMadeEqual) {
  {
    PostReadFixture f;
    set_wetland_split(f.s);
    f.s.par.NCLASS(3) = "forest";
    f.s.par.ddsflg = 1;
    apply_optimisation_override(f.p);
    EXPECT_EQ(f.s.par.FM(3), 3.0f);
    EXPECT_EQ(f.con.shown(), "");
  }
  {
    // Fewer than four classes have no split wetland: nothing is compared or copied.
    PostReadFixture f(3, 2);
    f.s.par.NCLASS(1) = "wetland";
    f.s.par.ddsflg = 1;
    apply_optimisation_override(f.p);
    EXPECT_EQ(f.s.iopt, 0);
    EXPECT_EQ(f.con.shown(), "");
  }
}

// Text without a leading integer, or no text at all, stops the run with an io_error naming unit 99
// and the file.
TEST(OptimisationOverride, AnOverrideFileWithoutAnIntegerIsAReadError) {
  for (const std::string text : {"x\n", ""}) {
    PostReadFixture f;
    f.s.par.ddsflg = 1;
    test::write_file("ddsflg_override.txt", text);
    test::expect_stop([&] { apply_optimisation_override(f.p); }, Ending::io_error,
                      "unit 99, file ddsflg_override.txt");
  }
}

}  // namespace
}  // namespace zel
