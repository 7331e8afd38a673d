// The global parameters: debug level, channel type, tracer choice, the coefficients a1 .. a12,
// the snow-melt multipliers, lapse rates, distribution distances, evaporation terms, latitude
// and the five channel factors. A ":iopt" line replaces the debug level at once.
#include "parfile/par_read.h"
#include "runtime/freeform.h"

namespace zel {

void read_global_section(ParRead& p) {
  p.rt.console.write_line(list_line("EndGlobalParLine - line", p.marker(Section::global).close));
  read_section_lines(p, Section::global);
  check_section(p, Section::global);
}

}  // namespace zel
