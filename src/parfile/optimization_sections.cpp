// The optimisation switches and the limits of the API coefficient. The API limits have no check
// of their own: a failed read there is reported by the check of the next section.
#include "parfile/par_read.h"

namespace zel {

void read_optimization_sections(ParRead& p) {
  read_section_and_close(p, Section::optimization, "EndOptimizationParLine - line ");
  check_section(p, Section::optimization);
  read_section_and_close(p, Section::api_limits, "EndAPILimitsLine - line ");
}

}  // namespace zel
