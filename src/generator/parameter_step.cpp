// The parameter set: its class count and the per-class snow arrays, then the parameter file,
// which is accepted only in the keyword layout (type csv).
#include <algorithm>
#include <cstdint>
#include <string>

#include "generator/debug_pause.h"
#include "generator/phases.h"
#include "gridfile/file_type.h"
#include "model/unit_numbers.h"
#include "parfile/parfile.h"
#include "runtime/console_text.h"
#include "runtime/stop.h"

namespace zel {

namespace {

void allocate_areamelta(ModelState& s) {
  const std::string fail = "Error with allocation of areamelta arrays in zel @ 158";
  const std::int64_t classes = std::max(s.classcount, 0);
  s.par.NSDC.allocate(classes, fail);
  s.par.SNOCAP.allocate(classes, fail);
  s.par.IDUMP.allocate(classes, fail);
}

void read_parameter_file(ModelState& s, Runtime& rt) {
  find_filetype(s, 2);
  if (s.filetype.str() != "csv") {
    show(rt.console, {"", "Old format .par file no longer accepted", ""});
    stop_run("Program aborted in ZEL @ 1975");
  }
  read_par_parser(s, rt, unit::par, 2);
  show(rt.console, {"parameter file read"});
}

}  // namespace

void set_up_parameter_set(ModelState& s, Runtime& rt) {
  s.classcount = s.ntype + 1;
  allocate_areamelta(s);
  debug_pause(s, rt.console, "11");
  if (s.par_flag == 'y') read_parameter_file(s, rt);
}

}  // namespace zel
