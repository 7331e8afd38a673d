// The optimisation limits (step, lower and upper limit) of the hydrological, global snow, snow,
// routing and global parameters. A file without global limits gets a step of -1.0 for each of
// them; a file with them has its smoothing distance compared with the radius of influence.
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

// Limits of a sublimation rate are kept per hour, as the rate is.
void hourly_sublimation_limits(ModelState& s) {
  ParameterSet& par = s.par;
  if (par.sublimation_mode != 2) return;
  for (std::int32_t j = 1; j <= s.classcount; ++j) {
    par.SUBLOW(j) = par.SUBLOW(j) / 24.0f;
    par.SUBHGH(j) = par.SUBHGH(j) / 24.0f;
  }
}

void mark_missing_global_limits(ParRead& p) {
  ParameterSet& par = p.s.par;
  par.rlapsedlt = -1.0f;
  par.tlapsedlt = -1.0f;
  par.radinfldlt = -1.0f;
  par.smoothdisdlt = -1.0f;
  show(p.rt.console, {"WARNING:", "New section of GlobalParLimits not found", "in the par file.",
                      "rlapsedlt,tlapsedlt,radinfldlt & smoothdist",
                      "set - -1.0  <<<<<<<<<<<<<<<<<<<<<<<<<<<<<<", ""});
}

// A smoothing distance above half the radius of influence upsets the programs that use them.
// An optimisation run goes on without waiting.
void check_smoothing_distance(ParRead& p) {
  const ParameterSet& par = p.s.par;
  if (!(par.smoothdist > 0.5f * par.radiusinflce)) return;
  show(p.rt.console,
       {"", "WARNING: smoothing dist > radius of influence/2",
        "Likely will lead to problems in DORNAV.exe", "and VESHTAL.exe",
        "with no data written to file & program hanging", "Program continues with ddsflg = 1"});
  if (par.ddsflg == 0) p.rt.console.pause("Pls fix par file (Ctrl C) or hit enter to continue");
}

void read_global_limits(ParRead& p) {
  if (p.marker(Section::global_limits).open <= 0) {
    mark_missing_global_limits(p);
    return;
  }
  read_section_and_close(p, Section::global_limits, "EndGlobalParLimitsLine - line ");
  check_section(p, Section::global_limits);
  check_smoothing_distance(p);
}

}  // namespace

void read_hydrological_and_global_snow_limits(ParRead& p) {
  read_section_and_close(p, Section::hydrological_limits, "EndHydrologicalParLimitsLine - line ");
  check_section(p, Section::hydrological_limits);
  read_section_and_close(p, Section::global_snow_limits, "EndGlobalSnowParLimitsLine - line ");
  check_section(p, Section::global_snow_limits);
}

void read_snow_routing_and_global_limits(ParRead& p) {
  read_section_and_close(p, Section::snow_limits, "EndSnowParLimitsLine - line ");
  check_section(p, Section::snow_limits);
  hourly_sublimation_limits(p.s);
  read_section_and_close(p, Section::routing_limits, "EndRoutingParLimitsLine - line ");
  check_section(p, Section::routing_limits);
  read_global_limits(p);
}

}  // namespace zel
