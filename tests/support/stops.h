// Runs of a piece of code that may end the run early, and the Stop it ends with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "runtime/stop.h"

namespace zel::test {

// Runs `f` and returns the stop it ended the run with, if any.
inline std::optional<Stop> caught_stop(const std::function<void()>& f) {
  try {
    f();
  } catch (const Stop& stop) {
    return stop;
  }
  return std::nullopt;
}

// Runs `f`, which must stop the run; returns the stop.
inline Stop stop_of(const std::function<void()>& f) {
  if (std::optional<Stop> stop = caught_stop(f)) return *stop;
  ADD_FAILURE() << "the run did not stop";
  return Stop("", Ending::normal);
}

// Runs `f`, which must stop the run with `kind` and a text that holds `text`.
inline void expect_stop(const std::function<void()>& f, Ending kind, const std::string& text) {
  const std::optional<Stop> stop = caught_stop(f);
  ASSERT_TRUE(stop) << "no stop, expected: " << text;
  EXPECT_EQ(stop->kind(), kind);
  EXPECT_NE(std::string(stop->what()).find(text), std::string::npos) << stop->what();
}

}  // namespace zel::test
