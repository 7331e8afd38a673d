// The pauses that let a developer follow a run step by step: taken only at debug level 1.
#pragma once

#include <string_view>

#include "model/model_state.h"
#include "runtime/console.h"

namespace zel {

inline void debug_pause(const ModelState& s, Console& console, std::string_view prompt) {
  if (s.iopt == 1) console.pause(prompt);
}

}  // namespace zel
