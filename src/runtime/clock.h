// The local clock, behind an interface that tests can replace with a fixed time.
#pragma once

#include <string>

namespace zel {

// One reading of the clock: a date and a time that belong together, also across midnight.
struct ClockReading {
  std::string date;  // "20261214" (CCYYMMDD)
  std::string time;  // "093554.123" (hhmmss.sss)
};

class Clock {
 public:
  virtual ~Clock() = default;
  // A stamp is made from one reading: a date and a time read apart can straddle midnight.
  virtual ClockReading read() const;
};

class FixedClock : public Clock {
 public:
  FixedClock(std::string date, std::string time) : date_(std::move(date)), time_(std::move(time)) {}
  ClockReading read() const override { return {date_, time_}; }

 private:
  std::string date_, time_;
};

}  // namespace zel
