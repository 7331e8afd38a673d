/*
 * Reads the system clock once, turns it into local calendar time with milliseconds, and formats
 * the date and the time from that same reading, so both always belong together.
 */
#include "runtime/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace zel {

namespace {

struct LocalTime {
  std::tm tm;
  int millis;
};

LocalTime now() {
  auto t = std::chrono::system_clock::now();
  std::time_t secs = std::chrono::system_clock::to_time_t(t);
  // Only the part past the whole second is kept: 1234 ms gives 234, printed as ".234".
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()) % 1000;
  LocalTime lt{};
  localtime_r(&secs, &lt.tm);
  lt.millis = static_cast<int>(ms.count());
  return lt;
}

}  // namespace

ClockReading Clock::read() const {
  const LocalTime t = now();
  char ccyymmdd[32], hhmmss[32];
  std::snprintf(ccyymmdd, sizeof ccyymmdd, "%04d%02d%02d", t.tm.tm_year + 1900, t.tm.tm_mon + 1,
                t.tm.tm_mday);
  std::snprintf(hhmmss, sizeof hhmmss, "%02d%02d%02d.%03d", t.tm.tm_hour, t.tm.tm_min, t.tm.tm_sec,
                t.millis);
  return {ccyymmdd, hhmmss};
}

}  // namespace zel
