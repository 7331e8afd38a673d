// A run made ready for the map phases, in a temporary working folder: the model state holds what
// the start-up and answers phases leave (map file dora.map, no par file, no chosen outlet), the
// console is scripted, and the map fixtures of tests/data/maps can be put in place.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "model/model_state.h"
#include "runtime/stop.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel::test {

inline std::string map_fixture(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/maps/" + name);
}

// `text` with its one occurrence of `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "not in the map: " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

class MapRun {
 public:
  // Every console answer is "n": pauses take any line, and the ranking's question is refused.
  explicit MapRun(const std::string& map_text, const std::string& typed = repeated("n\n", 200))
      : console_(typed), s_(std::make_unique<ModelState>()) {
    write_file("dora.map", map_text);
    s_->FLN.allocate(601);
    s_->FLN(2) = "na";
    s_->FN1 = "dora.map";
    s_->COORDSYS = s_->datum1 = s_->zone = "unknown";
    s_->LASTGRID.allocate(100);
  }

  ModelState& s() { return *s_; }
  Runtime& rt() { return console_.rt(); }
  std::string shown() { return console_.shown(); }
  // A file of the working folder as it stands, the units' buffers written out first.
  std::string file(const std::string& name) {
    rt().units.flush_all();
    return read_file(name);
  }

  static std::string repeated(const std::string& text, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += text;
    return r;
  }

 private:
  TempDir dir_;  // first made, last removed: the units close before it goes
  ScriptedRuntime console_;
  std::unique_ptr<ModelState> s_;
};

// Runs `f`, which must stop the run; returns the stop.
inline Stop stop_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Stop& stop) {
    return stop;
  }
  ADD_FAILURE() << "the run did not stop";
  return Stop("", Ending::normal);
}

}  // namespace zel::test
