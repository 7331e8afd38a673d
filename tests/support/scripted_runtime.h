// A runtime whose console is scripted: what the user types is given up front, and what the run
// shows can be read back. Units work on the real (temporary) working folder.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "runtime/clock.h"
#include "runtime/runtime.h"

namespace zel::test {

class ScriptedRuntime {
 public:
  explicit ScriptedRuntime(const std::string& typed = "") : ScriptedRuntime(typed, nullptr) {}
  // The same with the clock `clock` in place of the fixed time.
  ScriptedRuntime(const std::string& typed, const Clock& clock) : ScriptedRuntime(typed, &clock) {}
  ~ScriptedRuntime() {
    rt_.reset();
    std::fclose(in_);
    std::fclose(out_);
  }
  ScriptedRuntime(const ScriptedRuntime&) = delete;
  ScriptedRuntime& operator=(const ScriptedRuntime&) = delete;

  Runtime& rt() { return *rt_; }
  // Everything the run has written on the console so far.
  std::string shown() {
    rt_->console.flush();
    std::string s;
    std::rewind(out_);
    for (int c; (c = std::fgetc(out_)) != EOF;) s.push_back(static_cast<char>(c));
    return s;
  }

 private:
  ScriptedRuntime(const std::string& typed, const Clock* clock)
      : clock_("20240115", "093000.000"), in_(std::tmpfile()), out_(std::tmpfile()) {
    std::fputs(typed.c_str(), in_);
    std::rewind(in_);
    rt_ = std::make_unique<Runtime>(clock != nullptr ? *clock : clock_, in_, out_);
  }

  FixedClock clock_;
  std::FILE* in_;
  std::FILE* out_;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace zel::test
