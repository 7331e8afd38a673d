/*
 * Tests normalise_class_names, which rewrites recognised spellings of glacier, wetland and water
 * in NCLASS as one lower-case form. It also sets glacier_class to the last class whose name is a
 * glacier.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parfile/post_read_fixture.h"

namespace zel {
namespace {

using test::PostReadFixture;

// Each name in class 1 of five; what it becomes and whether it is the glacier class.
TEST(ClassNames, TheSpellingsOfGlacierWetlandAndWaterTakeOneForm) {
  // Recognised: no leading space or one, in upper case, lower case or capitalised, with any ending
  // after the word (Glaciers2, Waterbody). Mixed case and two leading spaces stay unchanged, as
  // does the empty name.
  struct Case {
    std::string given, becomes;
    bool glacier;
  };
  const Case cases[] = {
      {"GLACIER", "glacier", true},      {"glacier", "glacier", true},
      {"Glacier", "glacier", true},      {" glacier", "glacier", true},
      {" GLACIER", "glacier", true},     {" Glacier", "glacier", true},
      {"Glaciers2", "glacier", true},    {"WETLAND", "wetland", false},
      {"wetland", "wetland", false},     {"Wetlands", "wetland", false},
      {" wetland", "wetland", false},    {" WETLAND", "wetland", false},
      {" Wetland", "wetland", false},    {"WATER", "water", false},
      {"Waterbody", "water", false},     {"water", "water", false},
      {" water", "water", false},        {" WATER", "water", false},
      {" Water", "water", false},        {"GlAcier", "GlAcier", false},
      {"  glacier", "  glacier", false}, {"forest", "forest", false},
      {"wATER", "wATER", false},         {"", "", false},
  };
  for (const Case& c : cases) {
    PostReadFixture f;
    f.s.par.NCLASS(1) = c.given;
    normalise_class_names(f.p);
    // Names are held in ten columns, so the expected name is padded to match.
    EXPECT_EQ(f.s.par.NCLASS(1).str(), fit(c.becomes, 10)) << "'" << c.given << "'";
    EXPECT_EQ(f.s.par.glacier_class, c.glacier ? 1 : 0) << "'" << c.given << "'";
  }
}

TEST(ClassNames, TheLastGlacierClassIsTheGlacierClass) {
  PostReadFixture f;
  const std::vector<std::string> names = {"forest", "Glacier", "crops", "WATER", "GLACIER"};
  for (std::size_t i = 0; i < names.size(); ++i) f.s.par.NCLASS(i + 1) = names[i];
  // Starting at 3, which is not a glacier, shows that the search sets glacier_class from the names
  // rather than keeping the earlier value.
  f.s.par.glacier_class = 3;
  normalise_class_names(f.p);
  EXPECT_EQ(f.s.par.glacier_class, 5);
  EXPECT_EQ(f.s.par.NCLASS(2).trimmed(), "glacier");
  EXPECT_EQ(f.s.par.NCLASS(4).trimmed(), "water");
}

}  // namespace
}  // namespace zel
