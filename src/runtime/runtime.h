// What the phases and routines do their I/O through: the unit table, the console and the clock.
#pragma once

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/units.h"

namespace zel {

struct Runtime {
  explicit Runtime(const Clock& c) : clock(c) {}
  UnitTable units;
  Console console;
  const Clock& clock;
};

}  // namespace zel
