// The tall-vegetation factor of the water class: a value outside (0.1, 1.5) is told and waited
// on, then kept.
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

void check_water_ftall(ParRead& p) {
  const float f = p.s.par.FTALL(water_class(p.s));
  Console& con = p.rt.console;
  if (f <= 0.1f || f >= 1.5f) {
    show(con, {"", "Error:", "ftall for the water class has an inappropriate value",
               "It should be 0.1 < ftall(water) < 1.5", ""});
    con.write_line(list_line("Your value =", f));
    show(con, {"You`re allowed to go on assuming you ", "are just testing things"});
    con.pause("In read_par_parser @ 850 - hit enter to continue");
  }
  if (p.s.iopt == 2) show(con, {"param 10a"});
}

}  // namespace zel
