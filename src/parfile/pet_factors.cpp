// The monthly PET factors of every class, scaled by the seasonal interception capacity; the
// floor under the capacities; the recharge coefficients (fatal above 1); the lower-zone
// coefficients of the river classes (a warning); and POT, POTFS from the infiltration
// coefficients.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr std::int32_t kMonths = 12;

// A run-log line of a label and the twelve months of class k.
CheckedText monthly_line(std::string_view label, const Array2<float>& table, std::int32_t k) {
  CheckedText out;
  {
    LayoutWriter w("(A5,99F5.2)", out);
    w << label;
    for (std::int32_t m = 1; m <= kMonths; ++m) w << table(m, k);
  }
  return out;
}

// H is raised to at least a11 first. A class with no capacity above 0 has no seasonal shape:
// its factors are FTALL, the limit of a constant capacity, rather than 0/0.
void monthly_pet_factors(ParRead& p, std::int32_t k) {
  ParameterSet& par = p.s.par;
  float hmax = 0.0f;
  for (std::int32_t m = 1; m <= kMonths; ++m) {
    float& h = par.H(m, k);
    if (par.a11 > h) h = par.a11;
    if (h > hmax) hmax = h;
  }
  for (std::int32_t m = 1; m <= kMonths; ++m) {
    par.FPETMO(m, k) = hmax == 0.0f ? par.FTALL(k) : par.FTALL(k) * par.H(m, k) / hmax;
  }
  if (hmax == 0.0f) {
    p.rt.units.write(unit::log, list_checked("Note: class", k,
                                             " has no interception capacity above 0 (h and a11):",
                                             " its monthly PET factors are set to ftall"));
  }
  if (p.s.iopt > 1) {
    p.rt.units.write(unit::log, format_checked("(A5,99F5.2)", "hmax ", hmax) +
                                    monthly_line("h(  )", par.H, k) +
                                    monthly_line("fpetm", par.FPETMO, k));
  }
}

void floor_interception_capacities(ParameterSet& par, std::int32_t classcount) {
  for (std::int32_t k = 1; k <= classcount; ++k) {
    for (std::int32_t m = 1; m <= kMonths; ++m) {
      if (par.H(m, k) < 0.01f) par.H(m, k) = 0.01f;
    }
  }
}

void check_recharge_coefficients(ParRead& p) {
  const ParameterSet& par = p.s.par;
  for (std::int32_t ii = 1; ii <= p.s.classcount; ++ii) {
    if (par.AK2(ii) > 1.0f) {
      p.rt.console.write_line(format("(' AK2(',I5,') =',E12.3)", ii, par.AK2(ii)));
      stop_run(" Please change value for AK2- must be lt 1");
    }
    if (par.AK2FS(ii) > 1.0f) {
      p.rt.console.write_line(format("(' AK2fs(',I5,') =',E12.3)", ii, par.AK2FS(ii)));
      stop_run(" Please change value for AK2fs - must be lt 1");
    }
  }
}

// Over the river classes the file declares (none without a :RiverClasses line).
void warn_lower_zone_coefficients(ParRead& p) {
  const ParameterSet& par = p.s.par;
  for (std::int32_t i = 1; i <= par.nzel; ++i) {
    if (!(par.FLZ_O(i) <= 0.0f)) continue;
    p.rt.console.write_line(
        format("('In read_par,flz_o(',I2,')=',F12.7,' wrong parameter value - change flz(i) to +ve "
               "value')",
               i, par.FLZ_O(i)));
  }
}

float potential(float coefficient) {
  return 100.0f - 250.0f * std::log10(coefficient / 3600.0f);
}

// Classes with a coefficient of 0 or below (the water class) keep their entries.
void set_potentials(ParameterSet& par, std::int32_t classcount) {
  for (std::int32_t ii = 1; ii <= classcount; ++ii) {
    if (par.AK(ii) > 0.0f) par.POT(ii) = potential(par.AK(ii));
    if (par.AKFS(ii) > 0.0f) par.POTFS(ii) = potential(par.AKFS(ii));
  }
}

}  // namespace

void derive_monthly_pet_factors(ParRead& p) {
  ParameterSet& par = p.s.par;
  for (std::int32_t k = 1; k <= p.s.classcount; ++k) monthly_pet_factors(p, k);
  if (p.s.iopt == 2) show(p.rt.console, {"param 10a"});
  floor_interception_capacities(par, p.s.classcount);
  check_recharge_coefficients(p);
  warn_lower_zone_coefficients(p);
  set_potentials(par, p.s.classcount);
}

}  // namespace zel
