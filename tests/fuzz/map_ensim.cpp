// The map file in the keyword layout, through a whole run.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("dora.map", zel::fuzz::as_text(data, size));
  return 0;
}
