#include <gtest/gtest.h>

#include "support/run_zel.h"

namespace zel {
namespace {

TEST(ExitStatus, ARunThatEndsNormallyExitsWithZero) {
  test::TempDir dir;
  test::RunResult r = test::run_zel("\n\n\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace zel
