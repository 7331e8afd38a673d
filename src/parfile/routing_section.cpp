// The routing parameters: the river-class count the file declares (it must be the map's), the
// river-class names and the thirteen values of each river class.
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

void read_routing_section(ParRead& p) {
  if (p.s.iopt >= 1) {
    p.rt.console.write_line(list_line("no of lines read in the par file =", p.lines.count()));
  }
  p.rt.console.write_line(list_line("RoutingParLine - line", p.marker(Section::routing).open));
  read_section_and_close(p, Section::routing, "EndRoutingParLine - line");
  check_section(p, Section::routing);
}

void check_river_class_count(ParRead& p, const ParamRow&) {
  const std::int32_t nzel = p.s.par.nzel;
  if (nzel == p.s.nrvr) return;
  Console& con = p.rt.console;
  show(con,
       {"", "No of river classes in the par file does not match", "the number in the shd file"});
  con.write_line(list_line("shd file number =", p.s.nrvr));
  con.write_line(list_line("par file number =", nzel));
  con.write_line("");
  stop_run("Fatal error: program aborted in read_par_parser @ 173");
}

}  // namespace zel
