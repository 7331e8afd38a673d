// The local clock, behind an interface that tests can replace with a fixed time.
#pragma once

#include <string>

namespace zel {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string date_ccyymmdd() const;    // "20261214"
  virtual std::string time_hhmmss_sss() const;  // "093554.123"
};

class FixedClock : public Clock {
 public:
  FixedClock(std::string date, std::string time) : date_(std::move(date)), time_(std::move(time)) {}
  std::string date_ccyymmdd() const override { return date_; }
  std::string time_hhmmss_sss() const override { return time_; }

 private:
  std::string date_, time_;
};

}  // namespace zel
