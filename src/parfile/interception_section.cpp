// The monthly interception capacities of each class. Water holds next to nothing: its capacities
// are capped at 1e-6 mm, whatever the file says.
#include "parfile/par_read.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

constexpr float kWaterCapacityCap = 0.000001f;

// A value that is not a number is capped too.
void cap_water_capacities(ModelState& s) {
  const std::int32_t water = water_class(s);
  for (std::int32_t month = 1; month <= 12; ++month) {
    float& h = s.par.H(month, water);
    if (!(h <= kWaterCapacityCap)) h = kWaterCapacityCap;
  }
}

}  // namespace

void read_interception_section(ParRead& p) {
  read_section_lines(p, Section::interception);
  cap_water_capacities(p.s);
  p.rt.console.write_line(
      list_line("EndInterceptionParLine - line ", p.marker(Section::interception).close));
  check_section(p, Section::interception);
}

}  // namespace zel
