// How a run ends early: a Stop is thrown from anywhere and caught once in main(), which flushes
// and closes every unit, writes the text to standard error and exits with the status of its kind.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zel {

enum class Ending {
  normal = 0,    // the normal end, and the early normal ending of the run
  failure = 1,   // a stop whose text reports a failure
  io_error = 2,  // a read, write or open failure, or an index outside an array's bounds
};

class Stop : public std::runtime_error {
 public:
  Stop(std::string text, Ending kind) : std::runtime_error(std::move(text)), kind_(kind) {}
  Ending kind() const { return kind_; }
  int exit_status() const { return static_cast<int>(kind_); }

 private:
  Ending kind_;
};

// A stop whose text reports a failure ("Program aborted in zel @ 211").
[[noreturn]] inline void stop_run(std::string text) {
  throw Stop(std::move(text), Ending::failure);
}

// A stop that ends the run as a success ("Normal ending @ 3807").
[[noreturn]] inline void stop_normal(std::string text) {
  throw Stop(std::move(text), Ending::normal);
}

// A failure of the unit layer or an index outside bounds.
[[noreturn]] inline void stop_io(std::string text) {
  throw Stop(std::move(text), Ending::io_error);
}

// A header real that is not a finite number would pass every later comparison and end up in the
// outputs as NaN or Infinity: it stops the run naming its keyword and the header (`where`).
inline void check_header_real(float v, std::string_view keyword, std::string_view where) {
  if (std::isfinite(v)) return;
  stop_run("Program aborted: the value of " + std::string(keyword) + " in " + std::string(where) +
           " is not a finite number");
}

}  // namespace zel
