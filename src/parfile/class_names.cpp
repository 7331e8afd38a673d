// The land classes that later steps find by name (glacier, wetland, water) in one lower-case
// form each, and the number of the glacier class.
#include <cstdint>
#include <string_view>

#include "parfile/par_read.h"

namespace zel {

namespace {

// The spellings taken for each name, in the order they are tried; each is compared over its own
// length, so whatever follows it in the name is dropped.
struct NameForms {
  std::string_view normal;
  std::string_view spellings[6];
};

constexpr NameForms kGlacier = {
    "glacier", {"GLACIER", "glacier", "Glacier", " glacier", " GLACIER", " Glacier"}};
constexpr NameForms kWetland = {
    "wetland", {"WETLAND", "wetland", "Wetland", " wetland", " WETLAND", " Wetland"}};
constexpr NameForms kWater = {"water", {"WATER", "water", "Water", " water", " WATER", " Water"}};

void normalise(Text<10>& name, const NameForms& forms) {
  for (std::string_view spelling : forms.spellings) {
    if (name.view().starts_with(spelling)) name = forms.normal;
  }
}

}  // namespace

void normalise_class_names(ParRead& p) {
  ParameterSet& par = p.s.par;
  par.glacier_class = 0;
  for (std::int32_t i = 1; i <= p.s.classcount; ++i) {
    Text<10>& name = par.NCLASS(i);
    normalise(name, kGlacier);
    if (name.view().starts_with("glacier")) par.glacier_class = i;
    normalise(name, kWetland);
    normalise(name, kWater);
  }
}

}  // namespace zel
