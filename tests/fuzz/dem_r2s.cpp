// The digital elevation model dem.r2s, through a whole run that asks for its statistics.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("dem.r2s", zel::fuzz::as_text(data, size));
  return 0;
}
