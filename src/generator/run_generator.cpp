#include "generator/run_generator.h"

#include "runtime/freeform.h"

namespace zel {

void run_generator(ModelState& s, Runtime& rt, const std::vector<std::string>& args) {
  (void)s;
  (void)args;
  rt.console.write_line(list_line("zel: no phase of the run is built yet"));
}

}  // namespace zel
