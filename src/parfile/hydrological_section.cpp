// The hydrological parameters: the land-cover class count the file declares (it must be the
// map's), the class names and the values of each class.
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

void read_hydrological_section(ParRead& p) {
  // The file's count is the reader's own: a read starts without one.
  p.s.par.classcount_parfile = 0;
  p.rt.console.write_line(
      list_line("HydrologicalParLine - line ", p.marker(Section::hydrological).open));
  read_section_and_close(p, Section::hydrological, "EndHydrologicalParLine - line ");
  check_section(p, Section::hydrological);
}

// Made whatever the read's status: a line without a readable count leaves the count it had.
void check_land_class_count(ParRead& p, const ParamRow&) {
  const std::int32_t in_file = p.s.par.classcount_parfile;
  if (in_file == p.s.classcount) return;
  Console& con = p.rt.console;
  show(con, {"WARNING:", "no of land cover classes in this par file"});
  con.write_line(list_line("classcount parfile=", in_file));
  show(con, {"does not match", "the number in the shd file"});
  con.write_line(list_line("classcount shd file=", p.s.classcount));
  show(con, {"please check", ""});
  con.pause("Hit enter to abort");
  stop_run("progran aborted in write_par_10 @ 348");
}

// Every name, also after a failed read: those it did not reach show what they held.
void show_class_names(ParRead& p, const ParamRow&) {
  const Array1<Text<10>>& names = p.s.par.NCLASS;
  ListLine line;
  for (std::int64_t j = 1; j <= names.size(); ++j) line << names(j);
  p.rt.console.write_line(line.str());
}

}  // namespace zel
