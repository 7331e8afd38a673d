// The answers file zel_responses.txt, through a whole run.
#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  zel::fuzz::run_with_file("zel_responses.txt", zel::fuzz::as_text(data, size));
  return 0;
}
