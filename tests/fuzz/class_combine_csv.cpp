// The class table class_combine.csv (version 2), through a whole run on the 4 x 3 map that
// regroups its classes with it.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("class_combine.csv", zel::fuzz::as_text(data, size));
  return 0;
}
