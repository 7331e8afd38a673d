// The water class, the one before the impervious class (the last).
#include <string>

#include "parfile/par_read.h"
#include "runtime/stop.h"

namespace zel {

std::int32_t water_class(const ModelState& s) {
  if (s.classcount < 2) {
    stop_run("Program aborted in read_par_parser: classcount = " + std::to_string(s.classcount) +
             ", but the water class is class classcount - 1 and the impervious class is class "
             "classcount: the map needs at least 2 land-cover classes");
  }
  return s.classcount - 1;
}

}  // namespace zel
