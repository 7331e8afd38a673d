// Single-value checks with their own repairs: the melt adjustment without limits, the water
// class's PET factor, wilting points, soil porosities (fatal), sublimation factors and tempa3.
// A value that is not a number passes every test.
#include <cstdint>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// Without both limits the adjustment cannot be optimised, so it is switched off, and the user
// confirms on the console.
void check_melt_adjustment(ParRead& p) {
  ParameterSet& par = p.s.par;
  if (!(par.fmadjust > 0.0f) || (par.fmalow != 0.0f && par.fmahigh != 0.0f)) return;
  Console& con = p.rt.console;
  con.write_line(list_line("fmadjust,fmalow,fmahigh/", par.fmadjust, par.fmalow, par.fmahigh));
  show(con, {"fmadjust is set to 0.0", " because there are no limits set in dora.par"});
  par.fmadjust = 0.0f;
  con.write_line("no");
  con.write_line(" hit enter to continue");
  read_fixed(con.input(), "(A)");
}

void warn_water_pet_factor(ParRead& p) {
  const std::int32_t water = p.s.classcount - 1;
  if (water < 1 || !(p.s.par.FPET(water) <= 0.0f)) return;
  Console& con = p.rt.console;
  show(con, {"", "WARNING"});
  con.write_line(list_line("Value for fpet for water class =", p.s.par.FPET(water)));
  show(con, {"This value is multiplied by the pet for water",
             "so for this value there will be no evaporation", "from water bodies",
             "Reasonable values are 0.5-1.0", "Please change the par file accordingly", ""});
}

void raise_wilting_points(ParRead& p) {
  Console& con = p.rt.console;
  for (std::int32_t i = 1; i <= p.s.classcount; ++i) {
    float& pwp = p.s.par.FFCAP(i);
    if (!(pwp <= 0.0f)) continue;
    con.write_line(list_line("pwp(", i, ") Permanent Wilting Point set too low."));
    con.write_line(list_line("pwp(", i, ")  Must be > 0.0"));
    con.write_line(list_line("pwp(", i, ") set to 0.01"));
    con.write_line("");
    pwp = 0.01f;
  }
}

void check_porosities(ParRead& p) {
  for (std::int32_t ii = 1; ii <= p.s.classcount; ++ii) {
    const float spore = p.s.par.SPORE(ii);
    if (!(spore <= 0.0f)) continue;
    Console& con = p.rt.console;
    con.write_line(list_line("spore(", ii, ")=", spore));
    show(con, {" This value can not be .le. 0.0", " Please correct the parameter file", ""});
    stop_run("Program aborted in rdpar at ~1254");
  }
}

// Only factors given as factors; optimisation runs are capped without a word.
void cap_sublimation_factors(ParRead& p) {
  ParameterSet& par = p.s.par;
  if (par.sublimation_mode != 1) return;
  const bool single_run = par.numa == 0 && par.ddsflg == 0;
  for (std::int32_t i = 1; i <= p.s.classcount; ++i) {
    float& factor = par.SUBLIM_FACTOR(i);
    if (!(factor > 0.75f)) continue;
    if (single_run) {
      Console& con = p.rt.console;
      con.write_line(list_line("Warning: sublimation factor for class", i));
      con.write_line(list_line("and is given as ", factor));
      show(con, {"is set too high. Sublim reduced to 0.75"});
    }
    factor = 0.75f;
  }
}

void raise_tempa3(ParRead& p) {
  if (!(p.s.par.tempa3 < 0.0001f)) return;
  p.s.par.tempa3 = 0.001f;
  p.rt.units.write(unit::log, list_checked("WARNING:") +
                                  list_checked("Temp3 <0.0001  set temp3=0.001") + list_checked());
}

}  // namespace

void check_further_values(ParRead& p) {
  if (p.s.iopt == 2) show(p.rt.console, {"param 9"});
  check_melt_adjustment(p);
  warn_water_pet_factor(p);
  raise_wilting_points(p);
  check_porosities(p);
  cap_sublimation_factors(p);
  raise_tempa3(p);
}

}  // namespace zel
