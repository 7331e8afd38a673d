// What the user types on the console, through a whole run with no answers file: the dialogue, its
// checks and every later question and pause.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::Files files = zel::fuzz::run_on_4x3();
  files.erase("zel_responses.txt");
  zel::fuzz::run_whole(files, zel::fuzz::as_text(data, size));
  return 0;
}
