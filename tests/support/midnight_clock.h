// A clock read in the last millisecond of a year: its first reading falls on 31 December 2026
// at 23:59:59.999, every later one on 1 January 2027 at 00:00:00.000. A stamp put together from
// two readings shows the new year's 00:00 under the old year's date.
#pragma once

#include "runtime/clock.h"

namespace zel::test {

class MidnightClock : public Clock {
 public:
  ClockReading read() const override {
    return readings_++ == 0 ? ClockReading{"20261231", "235959.999"}
                            : ClockReading{"20270101", "000000.000"};
  }

 private:
  mutable int readings_ = 0;
};

}  // namespace zel::test
