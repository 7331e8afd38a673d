// The snow parameters. The sublimation comes either as a factor or as a daily rate; the reader
// keeps a rate per hour and notes which of the two the file gave. The file gives the second
// point of each depletion curve; the first is always (0, 0).
#include "parfile/par_read.h"
#include "runtime/freeform.h"

namespace zel {

void read_snow_section(ParRead& p) {
  read_section_and_close(p, Section::snow, "Passed EndSnowParLine - line ");
  check_section(p, Section::snow);
  ParameterSet& par = p.s.par;
  for (std::int32_t j = 1; j <= p.s.classcount; ++j) {
    par.SDCSCA(1, j) = 0.0f;
    par.SDCD(1, j) = 0.0f;
  }
}

void take_sublimation_factor(ParRead& p, const ParamRow&) {
  p.s.par.sublimation_mode = 1;
}

// Every class is divided, also those a failed read did not reach.
void take_sublimation_rate(ParRead& p, const ParamRow&) {
  ParameterSet& par = p.s.par;
  par.sublimation_mode = 2;
  for (std::int32_t j = 1; j <= p.s.classcount; ++j) {
    par.SUBLIM_RATE(j) = par.SUBLIM_RATE(j) / 24.0f;
    par.SUBLIM_FACTOR(j) = 0.0f;
  }
}

}  // namespace zel
