// Signs that the classes' roles rest on: no class may have a negative interflow coefficient, and
// the water class (classcount - 1) is the one with negative infiltration coefficients.
#include <cstdint>

#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

void check_interflow_coefficients(ParRead& p) {
  const ParameterSet& par = p.s.par;
  for (std::int32_t i = 1; i <= p.s.classcount; ++i) {
    if (!(par.REC(i) < 0.0f)) continue;
    Console& con = p.rt.console;
    show(con, {"the value for rec can not be less than 0.00"});
    con.write_line(list_line("class=", i, " value=", par.REC(i)));
    show(con, {"Please change the value in the par file", ""});
    stop_run("Program aborted in read_par_parser @ 1040");
  }
}

// A value that is not a number counts as negative. With fewer than two classes there is no water
// class, which the message says; there are then no values to show.
void check_water_class(ParRead& p) {
  const ParameterSet& par = p.s.par;
  const std::int32_t water = p.s.classcount - 1;
  const bool exists = water >= 1;
  if (exists && !(par.AK(water) >= 0.0f) && !(par.AKFS(water) >= 0.0f)) return;
  Console& con = p.rt.console;
  show(con, {"", "Error:", "Water class not specified", "ak and akfs NOT given a -ve value"});
  if (exists) {
    con.write_line(list_line("ak(", water, ") value found =", par.AK(water)));
    con.write_line(list_line("akfs(", water, ") value found =", par.AKFS(water)));
  }
  show(con, {"Please correct the par file"});
  con.write_line(list_line("No of classed expected =", p.s.classcount));
  show(con, {""});
  stop_run("Program aborted in read_par_parser @ 1514");
}

}  // namespace

void check_class_roles(ParRead& p) {
  check_interflow_coefficients(p);
  check_water_class(p);
}

}  // namespace zel
