// The class table class_combine.txt (version 1), through a whole run on the 4 x 3 map that has no
// class_combine.csv and so regroups its classes with it.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("class_combine.txt", zel::fuzz::as_text(data, size));
  return 0;
}
