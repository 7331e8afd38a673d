// The parameter-file reader: the steps in their order.
#include "parfile/par_read.h"
#include "parfile/parfile.h"

namespace zel {

void read_par_parser(ModelState& s, Runtime& rt, int un, int fn) {
  allocate_parameter_set(s, rt);
  ParRead p(s, rt, un);
  open_and_load(p, fn);
  read_global_section(p);
  finish_reading(p, fn);
}

}  // namespace zel
