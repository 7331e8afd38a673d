// The monthly evapotranspiration of each class. A month the file does not give is 0 for every
// class.
#include "parfile/par_read.h"

namespace zel {

void read_monthly_evap_section(ParRead& p) {
  p.s.par.EVAP.fill(0.0f);
  read_section_and_close(p, Section::monthly_evap, "EndMonthlyEvapParLine - line ");
  check_section(p, Section::monthly_evap);
}

}  // namespace zel
