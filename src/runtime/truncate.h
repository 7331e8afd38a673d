// Conversion of a real to a 4-byte integer as the processor's INT does it: toward zero.
#pragma once

#include <cstdint>

namespace zel {

// A value outside the 4-byte integer range, or not a number, gives the most negative integer
// instead of undefined behaviour.
inline std::int32_t truncated_int(float v) {
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

}  // namespace zel
