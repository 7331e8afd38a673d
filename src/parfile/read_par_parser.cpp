// The parameter-file reader: the steps in their order.
#include "parfile/par_read.h"
#include "parfile/parfile.h"

namespace zel {

void read_par_parser(ModelState& s, Runtime& rt, int un, int fn) {
  // Runs first so that every group exists, sized by classcount and nrvr, before the table's
  // locators point their slots at those arrays.
  allocate_parameter_set(s, rt);
  ParRead p(s, rt, un);
  open_and_load(p, fn);
  read_global_section(p);
  // A river-class count that differs from the map's nrvr ends the run here.
  read_routing_section(p);
  read_hydrological_section(p);
  read_snow_section(p);
  read_interception_section(p);
  check_water_ftall(p);
  read_monthly_evap_section(p);
  read_optimization_sections(p);
  read_hydrological_and_global_snow_limits(p);
  read_snow_routing_and_global_limits(p);
  finish_reading(p, fn);
}

}  // namespace zel
