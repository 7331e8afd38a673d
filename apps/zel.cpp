// zel: turns the map file of a watershed set-up into the watershed file new_shd.r2c and its
// companion files. Every ending of the run comes here, where it becomes the exit status.
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "generator/run_generator.h"
#include "runtime/stop.h"

namespace {

// Flushes and closes every unit before the message, so that a stop leaves complete files.
int end_run(zel::Runtime& rt, const char* text, int status) {
  rt.units.close_all();
  rt.console.flush();
  if (text && *text) std::fprintf(stderr, "%s\n", text);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  zel::Clock clock;
  zel::Runtime rt(clock);
  auto state = std::make_unique<zel::ModelState>();
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    zel::run_generator(*state, rt, args);
    return end_run(rt, "", 0);
  } catch (const zel::Stop& stop) {
    return end_run(rt, stop.what(), stop.exit_status());
  } catch (const std::exception& e) {
    std::string text = std::string("Program aborted: internal error: ") + e.what();
    return end_run(rt, text.c_str(), 1);
  }
}
