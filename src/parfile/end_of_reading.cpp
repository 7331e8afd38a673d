// The end of reading: the steps that follow the last section, in their order; the closing of the
// file, and the routing parameters of every basin grid taken from its river class.
#include <cstdint>
#include <string>

#include "parfile/par_read.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr RiverParameter kRiverParameters[] = {
    {&AreaTalveron::FLZ, &ParameterSet::FLZ_O},     {&AreaTalveron::PWR, &ParameterSet::PWR_O},
    {&AreaTalveron::R1N, &ParameterSet::R1N_O},     {&AreaTalveron::R2N, &ParameterSet::R2N_O},
    {&AreaTalveron::MNDR, &ParameterSet::MNDR_O},   {&AreaTalveron::AA2, &ParameterSet::AA2_O},
    {&AreaTalveron::AA3, &ParameterSet::AA3_O},     {&AreaTalveron::AA4, &ParameterSet::AA4_O},
    {&AreaTalveron::THETA, &ParameterSet::THETA_O}, {&AreaTalveron::WIDEP, &ParameterSet::WIDEP_O},
    {&AreaTalveron::KCOND, &ParameterSet::KCOND_O}, {&AreaTalveron::POOL, &ParameterSet::POOL_O},
    {&AreaTalveron::RLAKE, &ParameterSet::RLAKE_O},
};

// A basin grid whose river class has no values would take another grid's memory or none.
void check_river_classes(const ModelState& s) {
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    const std::int32_t k = s.IBN(n);
    if (k >= 1 && k <= s.nrvr) continue;
    stop_run("Program aborted in read_par_parser: grid " + std::to_string(n) + " (row " +
             std::to_string(s.YYY(n)) + ", column " + std::to_string(s.XXX(n)) +
             ") has river class " + std::to_string(k) + ", not one of the " +
             std::to_string(s.nrvr) + " river classes");
  }
}

}  // namespace

std::span<const RiverParameter> river_parameters() {
  return kRiverParameters;
}

void finish_reading(ParRead& p, int fn) {
  close_par_file(p, fn);
  copy_river_parameters_to_grids(p);
  check_parameters_and_defaults(p);
  normalise_class_names(p);
  check_class_roles(p);
  check_further_values(p);
  derive_monthly_pet_factors(p);
  apply_optimisation_override(p);
  set_latitude_terms(p);
}

void close_par_file(ParRead& p, int fn) {
  p.rt.units.close(p.unit, true);
  if (p.s.iopt < 1) return;
  p.rt.console.write_line(list_line("Closed unit=", p.unit));
  p.rt.console.write_line(list_line(p.s.FLN(fn).first(50), "read"));
}

// The per-grid values keep what the file gave: later repairs change the per-class values only.
void copy_river_parameters_to_grids(ParRead& p) {
  ModelState& s = p.s;
  check_river_classes(s);
  for (const RiverParameter& r : river_parameters()) {
    Array1<float>& grid = s.*r.grid;
    const Array1<float>& by_class = s.par.*r.by_class;
    for (std::int32_t n = 1; n <= s.naa; ++n) grid(n) = by_class(s.IBN(n));
  }
}

}  // namespace zel
