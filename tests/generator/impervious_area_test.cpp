#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/class_fixture.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::cell_classes;
using test::lines;
using test::map_with_classes;
using test::MapRun;
using test::stop_of;
using test::write_file;

using Classes = std::vector<float>;

// Forest, water and impervious; the north-east cell, outside the basin and in no sub-basin
// (river class 0), has impervious area too.
std::string map_with_impervious(const std::string& header_percent) {
  return map_with_classes({{"forest", {"80 70 60 0", "70 60 50 0", "60 50 40 0"}},
                           {"water", {"10 20 30 90", "20 30 40 0", "30 40 50 0"}},
                           {"impervious", {"10 10 10 10", "10 10 10 0", "10 10 10 0"}}},
                          header_percent);
}

void run_impervious(MapRun& run) {
  test::read_and_regroup(run);
  move_impervious_area(run.s(), run.rt());
}

// Worked by hand, in single precision: sub-basin 1 is 20% impervious, so the north-west cell
// (forest 80, impervious 10) gets 80 + 10 x 0.8 and keeps 10 x 0.2; sub-basin 2 is 50%
// impervious, so row 2, column 2 (forest 60, impervious 10) gets 65 and keeps 5. The header
// percentage is not used.
TEST(ImperviousArea, SubBasinImpPcMovesThePerviousShareOfEachSubBasin) {
  MapRun run(map_with_impervious("5.0"));
  write_file("SubBasinImpPc.txt", "sub-basin  impervious %\n1 20.0\n2 50.0\n");
  run_impervious(run);
  const ModelState& s = run.s();
  const float imperv1 = 20.0f * 0.01f, perv1 = 1.0f - imperv1;
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 1, 3),
            (Classes{80.0f + 10.0f * perv1, 10, 10.0f * imperv1}));
  EXPECT_FLOAT_EQ(s.ACLASS_READ(3, 1, 1), 88.0f);
  EXPECT_FLOAT_EQ(s.ACLASS_READ(3, 1, 3), 2.0f);
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 2, 2, 3), (Classes{65, 30, 5}));
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 4, 3), (Classes{0, 90, 10}));  // sub-basin 0
  EXPECT_EQ(s.aimpr, 5.0f);
  EXPECT_EQ(s.IMPERV(1), imperv1);
  EXPECT_EQ(s.PERVIOUS(2), 0.5f);
  // Two data lines show "Found" with 1: the count of lines read less one.
  EXPECT_NE(
      run.shown().find(lines({list_line(1, imperv1, perv1), list_line(2, 0.5f, 0.5f),
                              list_line("Found ", 1, " impervious area entries"), "PAUSE 99999"})),
      std::string::npos)
      << run.shown();
}

// A sub-basin without an entry (here sub-basin 2: its line carries another number) is reported
// once, and its cells lose their impervious class.
TEST(ImperviousArea, ASubBasinWithoutAnEntryIsReportedOnceAndLosesItsImperviousClass) {
  MapRun run(map_with_impervious("0.0"));
  write_file("SubBasinImpPc.txt", "title\n1 20.0\n7 50.0\n");
  run_impervious(run);
  EXPECT_EQ(cell_classes(run.s().ACLASS_READ, 2, 2, 3), (Classes{60, 30, 0}));
  const std::string warning = list_line("Warning: SubBasinImpPc.txt has no entry for sub-basin", 2,
                                        ": its cells lose their impervious class");
  const std::string shown = run.shown();
  ASSERT_NE(shown.find(warning), std::string::npos) << shown;
  EXPECT_EQ(shown.find(warning, shown.find(warning) + 1), std::string::npos);
  EXPECT_EQ(shown.find("sub-basin           1"), std::string::npos);
}

// Without SubBasinImpPc.txt the header's 5% gives the north-west cell 80 + 10 x 0.95 and leaves
// 10 x 0.05 impervious, in every cell, and aimpr becomes a fraction.
TEST(ImperviousArea, TheHeaderPercentageMovesThePerviousShareOfEveryCell) {
  MapRun run(map_with_impervious("5.0"));
  run_impervious(run);
  const ModelState& s = run.s();
  const float imperv = 5.0f * 0.01f;
  EXPECT_EQ(s.aimpr, imperv);
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 1, 3),
            (Classes{80.0f + 10.0f * (1.0f - imperv), 10, 10.0f * imperv}));
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 4, 3),
            (Classes{10.0f * (1.0f - imperv), 90, 10.0f * imperv}));
  EXPECT_NE(run.shown().find(
                lines({" Note:    impervious area > 0 in the header",
                       list_line(95, "% of the impervious class (urban)"),
                       list_line("has been subtracted from class", 3), " and added to class 1",
                       " Class 1 should be a land cover compatible with",
                       " the pervious areas in urban areas (eg. grass)", ""})),
            std::string::npos)
      << run.shown();
}

TEST(ImperviousArea, ANonPositiveHeaderPercentageLeavesTheClasses) {
  MapRun run(map_with_impervious("0.0"));
  run_impervious(run);
  EXPECT_EQ(cell_classes(run.s().ACLASS_READ, 3, 1, 3), (Classes{80, 10, 10}));
  EXPECT_EQ(run.shown().find("impervious area > 0"), std::string::npos);
}

// Above 100 the header percentage would keep more impervious area than the class holds and take
// the excess from class 1. SubBasinImpPc.txt replaces the header's percentage, whatever it is.
TEST(ImperviousArea, AHeaderPercentageAbove100StopsTheRunWhereItWouldBeApplied) {
  const struct {
    const char* percent;
    bool subbasin_table;
    bool refused;
  } cases[] = {
      {"100.5", false, true}, {"1e38", false, true}, {"100", false, false}, {"1000", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    MapRun run(map_with_impervious(c.percent));
    if (c.subbasin_table) write_file("SubBasinImpPc.txt", "title\n1 20.0\n2 50.0\n");
    if (!c.refused) {
      run_impervious(run);
      EXPECT_EQ(cell_classes(run.s().ACLASS_READ, 3, 4, 3), (Classes{0, 90, 10}));
      continue;
    }
    Stop stop = stop_of([&] { run_impervious(run); });
    EXPECT_EQ(std::string(stop.what()),
              "Program aborted: :imperviousArea in the header of dora.map gives an impervious "
              "percentage above 100");
    EXPECT_EQ(stop.exit_status(), 1);
  }
}

// IMPERV and PERVIOUS hold 99 sub-basins: a longer table, or a cell of a sub-basin beyond them,
// stops the run instead of writing outside them.
TEST(ImperviousArea, SubBasinsBeyondTheTableStopTheRun) {
  std::string long_table = "title\n";
  for (int k = 1; k <= 100; ++k) long_table += std::to_string(k) + " 10.0\n";
  std::string map = map_with_impervious("0.0");
  std::string big_subbasin = test::replaced(map, "river class\n1 1 1 0", "river class\n1 1 1 120");
  struct Case {
    std::string map, table, message;
  };
  const std::vector<Case> cases = {
      {map, long_table,
       "Program aborted: SubBasinImpPc.txt has more than 99 sub-basin lines (its data line 100 "
       "gives sub-basin 100)"},
      {big_subbasin, "title\n1 20.0\n2 50.0\n",
       "Program aborted: the cell at row 3, column 4 is in sub-basin 120, but SubBasinImpPc.txt "
       "can give at most 99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MapRun run(c.map);
    write_file("SubBasinImpPc.txt", c.table);
    Stop stop = stop_of([&] { run_impervious(run); });
    EXPECT_EQ(stop.what(), c.message);
    EXPECT_EQ(stop.exit_status(), 1);
  }
}

// "nan", "inf" or a number beyond single precision would put NaN or infinity into every class
// fraction of the sub-basin's cells, and a percentage outside 0..100 fractions outside 0..1.
TEST(ImperviousArea, APercentageThatIsNotAFiniteNumberWithin0And100StopsTheRun) {
  const std::string not_finite = "that is not a finite number";
  const std::string outside = "outside 0..100";
  const struct {
    const char* percent;
    std::string refused;  // "" when the table is taken
  } cases[] = {
      {"nan", not_finite}, {"-inf", not_finite}, {"1e39", not_finite}, {"100.5", outside},
      {"2e9", outside},    {"1e38", outside},    {"-0.5", outside},    {"0", ""},
      {"100", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    MapRun run(map_with_impervious("0.0"));
    write_file("SubBasinImpPc.txt", std::string("title\n1 20.0\n2 ") + c.percent + "\n");
    if (c.refused.empty()) {
      run_impervious(run);
      continue;
    }
    Stop stop = stop_of([&] { run_impervious(run); });
    EXPECT_EQ(stop.what(),
              "Program aborted: SubBasinImpPc.txt data line 2 gives sub-basin 2 an impervious "
              "percentage " +
                  c.refused);
    EXPECT_EQ(stop.exit_status(), 1);
  }
}

}  // namespace
}  // namespace zel
