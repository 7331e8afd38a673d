// A model state and a runtime whose console is scripted, in a fresh working folder.
#pragma once

#include <string>

#include "model/model_state.h"
#include "runtime/runtime.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel::test {

struct StateFixture {
  // `typed` is what the user types on the console.
  explicit StateFixture(const std::string& typed = "") : con(typed) {}
  StateFixture(const std::string& typed, const Clock& clock) : con(typed, clock) {}
  TempDir dir;  // first made, last removed: the units close before it goes
  ScriptedRuntime con;
  Runtime& rt = con.rt();
  ModelState s;
};

}  // namespace zel::test
