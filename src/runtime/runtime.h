// What the phases and routines do their I/O through: the unit table, the console and the clock.
#pragma once

#include <cstdio>

#include "runtime/clock.h"
#include "runtime/console.h"
#include "runtime/units.h"

namespace zel {

struct Runtime {
  explicit Runtime(const Clock& c) : clock(c) {}
  // A console over other files than standard input and output (tests script the user so).
  Runtime(const Clock& c, std::FILE* in, std::FILE* out) : console(in, out), clock(c) {}
  UnitTable units;
  Console console;
  const Clock& clock;
};

}  // namespace zel
