// Runs code as the program's main() runs the generator, for death tests: a stop closes every
// unit, writes its text to standard error and ends the process with the exit status of its kind.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "runtime/runtime.h"
#include "runtime/stop.h"

namespace zel::test {

[[noreturn]] inline void exit_like_program(Runtime& rt, const std::function<void()>& f) {
  int status = 0;
  try {
    f();
    rt.units.close_all();
  } catch (const Stop& stop) {
    rt.units.close_all();
    std::fprintf(stderr, "%s\n", stop.what());
    status = stop.exit_status();
  }
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace zel::test
