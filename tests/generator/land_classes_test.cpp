/*
 * Tests the reading of land-class names and percentage grids from a map file, in the ensim layout
 * and the older layout, and the phases that turn them into per-cell fractions. Each test builds a
 * MapRun from a fixture map, sometimes edited with replaced, and runs the phases up to the class
 * block before reading the classes. It then checks the model state, the console text, and files
 * the run writes: zel_info.txt and, for the older layout, fort.40. The failure cases check the
 * stop message, the exit status of 1 and the diagnostic lines shown just before the stop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "generator/class_fixture.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::class_rows;
using test::ClassBlock;
using test::lines;
using test::map_fixture;
using test::map_with_classes;
using test::MapRun;
using test::replaced;
using test::stop_of;

using Reals = std::vector<std::vector<float>>;

// The earlier phases must run first, so that the class reading starts where the map header and
// drainage grids leave off.
void read_classes(MapRun& run) {
  test::run_to_classes(run);
  read_land_classes(run.s(), run.rt());
}

// The tables of the three classes of the test map, in either layout.
const std::string kClassTables = lines({" forest               class # read:             1",
                                        "   5   5    1    2    3    4",
                                        "   5   5    0    1    2    3",
                                        "   2   3  80.  70.  60.   0.",
                                        "   1   2  70.  60.  50.   0.",
                                        "   0   1  60.  50.  40.   0.",
                                        " water                class # read:             2",
                                        "   5   5    1    2    3    4",
                                        "   5   5    0    1    2    3",
                                        "   2   3  10.  20.  30.   0.",
                                        "   1   2  20.  30.  40.   0.",
                                        "   0   1  30.  40.  50.   0.",
                                        " impervious           class # read:             3",
                                        "   5   5    1    2    3    4",
                                        "   5   5    0    1    2    3",
                                        "   2   3  10.  10.  10.   0.",
                                        "   1   2  10.  10.  10.   0.",
                                        "   0   1  10.  10.  10.   0.",
                                        " map file read in",
                                        " map file read in",
                                        " map file read in"});

// Both fixtures hold the same three classes, so every expectation below must hold for either
// layout.
TEST(LandClasses, BothLayoutsReadTheClassNamesAndPercentages) {
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    SCOPED_TRACE(fixture);
    MapRun run(map_fixture(fixture));
    read_classes(run);
    const ModelState& s = run.s();
    // ntype is one less than the number of classes: three class names give 2, and the four-class
    // map below gives 3.
    EXPECT_EQ(s.ntype, 2);
    EXPECT_EQ(s.CLASS_NAME(1).str(), fit("forest", 20));
    EXPECT_EQ(s.CLASS_NAME(2).str(), fit("water", 20));
    EXPECT_EQ(s.CLASS_NAME(3).str(), fit("impervious", 20));
    // COMMENT keeps the last class name read, padded to 80 characters, not to the 20 used by
    // CLASS_NAME.
    EXPECT_EQ(s.COMMENT.str(), fit("impervious", 80));
    // ACLASS_READ stays in percent (80, not 0.8); the conversion to fractions in ACLASS_3D happens
    // in a later phase.
    EXPECT_EQ(class_rows(s, s.ACLASS_READ, 1),
              (Reals{{80, 70, 60, 0}, {70, 60, 50, 0}, {60, 50, 40, 0}}));
    EXPECT_EQ(class_rows(s, s.ACLASS_READ, 2),
              (Reals{{10, 20, 30, 0}, {20, 30, 40, 0}, {30, 40, 50, 0}}));
    EXPECT_EQ(class_rows(s, s.ACLASS_READ, 3),
              (Reals{{10, 10, 10, 0}, {10, 10, 10, 0}, {10, 10, 10, 0}}));
    // Room for one class more than the map has, for a wetland split.
    EXPECT_EQ(s.ACLASS_3D.dim3(), 4);
    // CLASS_NAME also has one slot beyond the map's three classes, matching the third dimension of
    // ACLASS_3D.
    EXPECT_EQ(s.CLASS_NAME.size(), 4);
    EXPECT_NE(run.shown().find(" Reading the class names as listed in the attribute list\n"
                               " of the map file:\n"
                               " map file class name:            1forest              \n"
                               " map file class name:            2water               \n"
                               " map file class name:            3impervious          \n"
                               " Finished reading the class list in the map file\n"),
              std::string::npos);
    // The log must match kClassTables exactly from the first table on, including one "map file
    // read in" line for each class.
    const std::string log = run.file("zel_info.txt");
    const std::size_t at = log.find(" forest               class # read:");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(log.substr(at), kClassTables);
  }
}

// The older layout appends each class to fort.40 after the drainage blocks: the name padded to 20
// characters, then the percentages as whole numbers four characters wide.
TEST(LandClasses, TheOlderLayoutCopiesTheClassBlocksToFort40) {
  MapRun run(map_fixture("older_4x3.map"));
  read_classes(run);
  const std::string blocks =
      lines({" forest              ", "  80  70  60   0", "  70  60  50   0", "  60  50  40   0",
             " water               ", "  10  20  30   0", "  20  30  40   0", "  30  40  50   0",
             " impervious          ", "  10  10  10   0", "  10  10  10   0", "  10  10  10   0"});
  EXPECT_TRUE(run.file("fort.40").ends_with(test::kFort40DrainageBlocks + blocks));
}

// Cutting the map just before "impervious" leaves only two class blocks, so the third name read
// meets end of file (ios -1) and the run stops with status 1.
TEST(LandClasses, AMapThatEndsBeforeAClassNameStopsTheRun) {
  std::string map = map_fixture("ensim_4x3.map");
  map = map.substr(0, map.find("impervious\n"));
  MapRun run(map);
  Stop stop = stop_of([&] { read_classes(run); });
  EXPECT_STREQ(stop.what(), "Program aborted in zel @ 1293");
  EXPECT_EQ(stop.exit_status(), 1);
  EXPECT_NE(run.shown().find(
                lines({list_line("ios=", -1), " premature end of file found in map file",
                       list_line("looking for class no.", 3), list_line("no classes found =", 2),
                       list_line("classcount in the map file header =", 3)})),
            std::string::npos)
      << run.shown();
}

TEST(LandClasses, AClassRowThatCannotBeReadStopsTheRun) {
  struct Case {
    const char* fixture;
    std::string from, to;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"ensim_4x3.map", "forest\n80 70 60 0", "forest\n80 70 x 0",
       " Problems reading the class % on line           3\n  in class= " + fit("forest", 80) +
           "\n\n"},
      {"ensim_4x3.map", "20 30 40 0\n30 40 50 0\nimpervious",
       "20 30 40 0\n30 40.5 50 0\nimpervious",
       " Problems reading the class % on line           1\n  in class= " + fit("water", 80) +
           "\n\n"},
      {"older_4x3.map", "  20  30  40   0\n  30  40  50   0", "  20  30  40   0\n  30  4x  50   0",
       " Problems reading the class % on line           1\n  in class= " + fit("water", 80) +
           "\n\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    MapRun run(replaced(map_fixture(c.fixture), c.from, c.to));
    Stop stop = stop_of([&] { read_classes(run); });
    // The stop message begins with a space, unlike the premature-end message above.
    EXPECT_STREQ(stop.what(), " Program aborted");
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_NE(run.shown().find(c.shown), std::string::npos) << run.shown();
  }
}

// A name line that fails for another reason than the end of the file is reported and the run goes
// on, with a blank name for the class.
TEST(LandClasses, AnUnreadableClassNameIsReportedAndTheRunGoesOn) {
  // A quoted name followed by stray text gives ios 5010, which is reported without stopping the
  // run.
  MapRun run(replaced(map_fixture("ensim_4x3.map"), "water\n", "'water'x\n"));
  read_classes(run);
  EXPECT_NE(run.shown().find(list_line("ios=", 5010) + "\n unknown error - program continues\n"),
            std::string::npos);
  EXPECT_EQ(run.s().CLASS_NAME(2).str(), fit("", 20));
  // The water percentages are still read: row 1 (the southern map line "30 40 50 0"), column 3
  // holds 50.
  EXPECT_EQ(run.s().ACLASS_READ(1, 3, 2), 50.0f);
}

// A header class count of 1 or less: no class block is read and every cell is wholly class 1,
// with room still for the two classes that the later steps use.
TEST(LandClasses, AMapOfOneClassIsWhollyClassOne) {
  // Both counts are cut off before the forest block, so the map holds no class block at all.
  for (const char* count : {":classCount 1", ":classCount 0"}) {
    SCOPED_TRACE(count);
    std::string map = map_fixture("ensim_4x3.map");
    map = replaced(map.substr(0, map.find("forest\n")), ":classCount 3", count);
    MapRun run(map);
    read_classes(run);
    const ModelState& s = run.s();
    EXPECT_EQ(s.ntype, 1);
    // Class 1 is filled with 100 in every cell and class 2 with 0, so a cell's percentages still
    // sum to 100.
    EXPECT_EQ(class_rows(s, s.ACLASS_READ, 1), (Reals(3, std::vector<float>(4, 100.0f))));
    EXPECT_EQ(class_rows(s, s.ACLASS_READ, 2), (Reals(3, std::vector<float>(4, 0.0f))));
    // Only three class slots exist here, compared with four for the three-class map, which holds
    // one more than its classes.
    EXPECT_EQ(s.ACLASS_3D.dim3(), 3);
    EXPECT_EQ(run.shown().find("map file class name"), std::string::npos);
  }
}

// Fractions of every cell with classes sum to 1; the run log lists each class grid, still in
// percent, from the south, and the console tells each one.
TEST(LandClasses, AFourClassMapRunsThroughEveryClassPhase) {
  MapRun run(map_with_classes({{"forest", {"50 40 30 0", "40 30 20 0", "30 20 10 0"}},
                               {"crops", {"20 20 20 0", "20 20 20 0", "20 20 20 0"}},
                               {"water", {"20 30 40 0", "30 40 50 0", "40 50 60 0"}},
                               {"impervious", {"10 10 10 0", "10 10 10 0", "10 10 10 0"}}},
                              "0.0"));
  test::run_class_phases(run);
  const ModelState& s = run.s();
  EXPECT_EQ(s.ntype, 3);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 4; ++j) {
      float sum = 0;
      for (int k = 1; k <= 4; ++k) sum += s.ACLASS_3D(i, j, k);
      // Column 4 has 0 in every class, so its cells sum to 0 instead of 1.
      EXPECT_NEAR(sum, j == 4 ? 0.0f : 1.0f, 1e-6) << i << "," << j;
    }
  }
  // The north-west cell is row 3, column 1, and its forest 50 becomes 0.5. Row 1, column 3 takes
  // the southern water value 60 as 0.6.
  EXPECT_EQ(s.ACLASS_3D(3, 1, 1), 0.5f);
  EXPECT_EQ(s.ACLASS_3D(1, 3, 3), 0.6f);
  const std::string log = run.file("zel_info.txt");
  // Frame 1 is forest, printed with three decimals, and its southern row "30 20 10 0" comes first.
  EXPECT_NE(log.find(lines({" Wetland split now incorporated", " frame           1",
                            "   30.000   20.000   10.000    0.000 ",
                            "   40.000   30.000   20.000    0.000 ",
                            "   50.000   40.000   30.000    0.000 ", " frame           2"})),
            std::string::npos);
  EXPECT_NE(log.find("   10.000   10.000   10.000    0.000 \n passed line 1375\n"),
            std::string::npos);
  // The console reports frame 4, the last of the four classes.
  EXPECT_NE(run.shown().find(list_line(" frame= ", 4, " written to zel_info")), std::string::npos);
  // No class table: the count warning and both pauses.
  EXPECT_NE(run.shown().find(" LOOKS LIKE THERE MAY NOT BE A CLASS_COMBINE.CSV FILE\n"),
            std::string::npos);
  // With no class table present, the run pauses at the numbered prompt and at the "waiting"
  // banner.
  EXPECT_NE(run.shown().find("Hit enter to continue               @ 1708\n"), std::string::npos);
  EXPECT_NE(run.shown().find(" ********************************************\nwaiting.....\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zel
