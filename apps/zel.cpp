// zel: turns the map file of a watershed set-up into the watershed file new_shd.r2c and its
// companion files. Every ending of the run comes here, where it becomes the exit status.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "generator/run_generator.h"

int main(int argc, char** argv) {
  // Beyond a file-size limit a write is to fail (EFBIG) and be reported by the unit that made it,
  // instead of the signal ending the run silently with a file cut short.
  std::signal(SIGXFSZ, SIG_IGN);
  zel::Clock clock;
  zel::Runtime rt(clock);
  auto state = std::make_unique<zel::ModelState>();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zel::RunEnding ending = zel::run_to_end(*state, rt, args);
  if (!ending.text.empty()) std::fprintf(stderr, "%s\n", ending.text.c_str());
  return ending.status;
}
