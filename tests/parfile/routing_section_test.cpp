#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::five_classes_file;
using test::ParFixture;
using test::section_file;

TEST(RoutingSection, TheRiverClassCountMustBeTheMaps) {
  struct Case {
    std::string line;
    bool stops;
    std::string shown;  // what the console ends with
  };
  const Case cases[] = {
      {":RiverClasses, 2", false,
       " :RiverClasses           2\n EndRoutingParLine - line           4\n"},
      {":RiverClasses, 3", true,
       " :RiverClasses           3\n\n"
       " No of river classes in the par file does not match\n"
       " the number in the shd file\n"
       " shd file number =           2\n"
       " par file number =           3\n\n"},
      // Only the first 13 characters of a longer keyword are echoed.
      {":RiverClassesInThisFile 0", true,
       " :RiverClasses           0\n\n"
       " No of river classes in the par file does not match\n"
       " the number in the shd file\n"
       " shd file number =           2\n"
       " par file number =           0\n\n"},
  };
  for (const Case& c : cases) {
    ParFixture f;  // nothing typed: the mismatch stops without a pause
    f.write_par(section_file(Section::routing, {c.line, ":flz, 0.5, 0.5"}));
    if (c.stops) {
      test::expect_stop([&] { f.read_through(read_routing_section); }, Ending::failure,
                        "Fatal error: program aborted in read_par_parser @ 173");
      EXPECT_EQ(f.s.par.FLZ_O(1), 0.0f);  // the lines after it are not read
    } else {
      f.read_through(read_routing_section);
      EXPECT_EQ(f.s.par.FLZ_O(1), 0.5f);
    }
    EXPECT_TRUE(f.con.shown().ends_with(c.shown)) << f.con.shown();
  }
  // A count that cannot be read ends the run with the read error.
  ParFixture f;
  f.write_par(section_file(Section::routing, {":RiverClasses, two"}));
  const Stop stop = test::stop_of([&] { f.read_through(read_routing_section); });
  EXPECT_EQ(stop.kind(), Ending::io_error);
  EXPECT_TRUE(contains(stop.what(), "line 2")) << stop.what();
}

TEST(RoutingSection, WritesTheLineCountFromDebugLevelOne) {
  for (const int level : {0, 1, 2}) {
    ParFixture f;
    f.write_par(five_classes_file({{":iopt", ":iopt, " + std::to_string(level)}}));
    f.read_through(read_routing_section);
    const std::string count = " no of lines read in the par file =         279\n";
    EXPECT_EQ(contains(f.con.shown(), count + " RoutingParLine - line          57\n"), level >= 1)
        << f.con.shown();
  }
}

TEST(RoutingSection, AFailedRowStopsTheRunAtTheCheck) {
  {
    // A short last row: the classes read keep their values, the rest what they held.
    ParFixture f(5, 3, "\n");
    f.write_par(section_file(Section::routing, {":flz, 1.0, 2.0, 3.0", ":flz, 4.0, 5.0"}));
    test::expect_stop([&] { f.read_through(read_routing_section); }, Ending::failure,
                      "Program aborted in read_par_parser @ 356");
    EXPECT_EQ(f.s.par.FLZ_O(2), 5.0f);
    EXPECT_EQ(f.s.par.FLZ_O(3), 3.0f);
    EXPECT_TRUE(
        f.con.shown().ends_with(" EndRoutingParLine - line           4\n"
                                " error in :RoutingParameters\n\n"
                                "hit enter to abort the program\n"))
        << f.con.shown();
  }
  {
    // A word in place of a number, then a good row: the good row names the bad one, and the
    // check still stops.
    ParFixture f(5, 3, "\n");
    f.write_par(section_file(Section::routing, {":pwr, 1.5, two, 3.5", ":rlake, 0, 0, 0, 9"}));
    test::expect_stop([&] { f.read_through(read_routing_section); }, Ending::failure,
                      "Program aborted in read_par_parser @ 356");
    EXPECT_EQ(f.s.par.PWR_O(1), 1.5f);
    EXPECT_EQ(f.s.par.PWR_O(2), 0.0f);
    EXPECT_EQ(f.s.par.PWR_O(3), 0.0f);
    EXPECT_EQ(f.s.par.RLAKE_O(3), 0.0f);
    EXPECT_TRUE(f.con.shown().ends_with(
        " Warning: bad or missing value in line 2 of the par file (:pwr): the values before it "
        "are kept\n"
        " EndRoutingParLine - line           4\n"
        " error in :RoutingParameters\n\n"
        "hit enter to abort the program\n"))
        << f.con.shown();
  }
}

TEST(RoutingSection, RiverClassNamesAreTenCharactersEach) {
  ParFixture f(5, 3);
  f.write_par(section_file(Section::routing, {":RiverClassName, glen, meanderingriver, x"}));
  f.read_through(read_routing_section);
  EXPECT_EQ(f.s.RIVTYPE(1).str(), "glen      ");
  EXPECT_EQ(f.s.RIVTYPE(2).str(), "meandering");
  EXPECT_EQ(f.s.RIVTYPE(3).str(), "x         ");
}

// The main program gives the names room for as many as there are grids; a map with more river
// classes than grids still gets every name.
TEST(RoutingSection, MoreRiverClassesThanGridsGetEveryName) {
  ParFixture f(5, 12);
  ASSERT_EQ(f.s.RIVTYPE.size(), 9);
  std::string names = ":RiverClassName";
  for (int j = 1; j <= 12; ++j) names += " r" + std::to_string(j);
  f.write_par(section_file(Section::routing, {":RiverClasses 12", names}));
  f.read_through(read_routing_section);
  EXPECT_EQ(f.s.RIVTYPE.size(), 12);
  EXPECT_EQ(f.s.RIVTYPE(1).trimmed(), "r1");
  EXPECT_EQ(f.s.RIVTYPE(12).trimmed(), "r12");
}

}  // namespace
}  // namespace zel
