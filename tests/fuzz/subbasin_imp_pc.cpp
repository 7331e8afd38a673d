// The impervious percentages per sub-basin, SubBasinImpPc.txt, through a whole run on the 4 x 3
// map, whose river classes 1 and 2 are its sub-basins.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("SubBasinImpPc.txt", zel::fuzz::as_text(data, size));
  return 0;
}
