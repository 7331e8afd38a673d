#include <gtest/gtest.h>

#include <string>

#include "generator/closing_lines.h"
#include "generator/phases.h"
#include "support/state_fixture.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;
using test::StateFixture;

// The map-error count three times, then the rename notice when the map is clean or three pointers
// to the run log when it is not; the disclaimer and the closing banner end the run.
TEST(ClosingReport, TellsTheMapErrorsThenTheDisclaimerAndBanner) {
  const std::string ending = lines(
      test::joined({{""},
                    test::disclaimer_lines(),
                    {""},
                    test::banner_lines("*     Program ZEL Version 10.10     Aug. 29, 2023      *"),
                    {"", " Please see file zel_info.txt for information re: this run"}}));
  struct Case {
    int errors;
    std::string shown;
  };
  const std::string clean_count = " No. of errors found in the map file =            0";
  const std::string faulty_count = " No. of errors found in the map file =            3";
  const std::string check = "  ********* please check the zel_info.txt file **********";
  for (const Case& c :
       {Case{0,
             lines({"", clean_count, clean_count, clean_count, "", " new_shd.r2c has been written",
                    " Please rename new_shd.r2c or replace the dora_shd.r2c ", ""})},
        Case{3,
             lines({"", faulty_count, faulty_count, faulty_count, "", check, check, check, ""})}}) {
    SCOPED_TRACE(c.errors);
    StateFixture f;
    f.s.no_errors = c.errors;
    write_closing_report(f.s, f.rt);
    EXPECT_EQ(f.con.shown(), c.shown + ending);
  }
}

}  // namespace
}  // namespace zel
