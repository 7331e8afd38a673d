// ddsflg_override.txt turns a parameter file made for an optimisation run back into a production
// run. An optimisation run (ddsflg 1) then gets debug level 0, and the coupled wetland class of a
// wetland split the snow and interception values of the uncoupled one.
#include <cstdint>
#include <initializer_list>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

constexpr const char* kOverrideFile = "ddsflg_override.txt";

void read_override_file(ParRead& p) {
  if (!UnitTable::exists(kOverrideFile)) return;
  p.rt.units.open_or_stop(unit::aux, kOverrideFile, FileStatus::unknown);
  read_list(p.rt.units.source(unit::aux), p.s.par.ddsflg);
  show(p.rt.console, {"---------------------------------------------",
                      "DDS_flag set to `0` for normal production run", ""});
  p.rt.units.close(unit::aux, true);
}

// The uncoupled (classcount - 3) and coupled (classcount - 2) wetland classes of a split; with
// fewer than four classes there are no such classes.
void equalise_wetland_classes(ParRead& p) {
  ParameterSet& par = p.s.par;
  const std::int32_t uncoupled = p.s.classcount - 3;
  const std::int32_t coupled = p.s.classcount - 2;
  if (uncoupled < 1) return;
  if (par.NCLASS(coupled).first(7) != "wetland" || par.NCLASS(uncoupled).first(7) != "wetland") {
    return;
  }
  for (Array1<float>* values : {&par.FRATIO, &par.FM, &par.BASE, &par.SUBLIM_RATE}) {
    (*values)(coupled) = (*values)(uncoupled);
  }
  show(p.rt.console, {"fratio, fm, base & subl set equal for wl classes"});
}

}  // namespace

void apply_optimisation_override(ParRead& p) {
  if (p.s.par.ddsflg >= 1) read_override_file(p);
  if (p.s.par.ddsflg != 1) return;
  p.s.iopt = 0;
  equalise_wetland_classes(p);
}

}  // namespace zel
