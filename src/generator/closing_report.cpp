// The closing report of a run: the number of map errors that the linking of the grids found, the
// rename notice or the pointer to the run log, the disclaimer and the banner.
#include <string>

#include "generator/closing_texts.h"
#include "generator/phases.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

void write_closing_report(const ModelState& s, Runtime& rt) {
  rt.console.write_line("");
  const std::string errors = list_line("No. of errors found in the map file = ", s.no_errors);
  for (int k = 0; k < 3; ++k) rt.console.write_line(errors);
  rt.console.write_line("");
  if (s.no_errors != 0) {
    for (int k = 0; k < 3; ++k) {
      show(rt.console, {" ********* please check the zel_info.txt file **********"});
    }
    rt.console.write_line("");
  } else {
    show(rt.console, {"new_shd.r2c has been written",
                      "Please rename new_shd.r2c or replace the dora_shd.r2c ", ""});
  }
  rt.console.write_line("");
  show_disclaimer(rt.console);
  rt.console.write_line("");
  show_version_banner(rt.console, "*     Program ZEL Version 10.10     Aug. 29, 2023      *");
  show(rt.console, {"", "Please see file zel_info.txt for information re: this run"});
}

}  // namespace zel
