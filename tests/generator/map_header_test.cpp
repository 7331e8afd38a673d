#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"
#include "support/unprivileged.h"

namespace zel {
namespace {

using test::fort40_header;
using test::kCommentEcho;
using test::kOlderMapFort40Header;
using test::lines;
using test::map_fixture;
using test::MapRun;
using test::replaced;
using test::stop_of;

TEST(MapHeader, ReadsTheKeywordHeaderOfAnEnsimMap) {
  MapRun run(map_fixture("ensim_4x3.map"));
  read_map_header(run.s(), run.rt());
  const ModelState& s = run.s();
  EXPECT_TRUE(s.ensim_map_flag);
  EXPECT_EQ(s.COORDSYS.str(), fit("UTM", 10));
  EXPECT_EQ(s.datum1.str(), fit("WGS84", 10));
  EXPECT_EQ(s.zone.str(), fit("17", 10));
  EXPECT_EQ(s.xorigin, 500000.0f);
  EXPECT_EQ(s.yorigin, 4800000.0f);
  EXPECT_EQ(s.xcount, 4);
  EXPECT_EQ(s.ycount, 3);
  EXPECT_EQ(s.xdelta, 1000.0f);
  EXPECT_EQ(s.ydelta, 1000.0f);
  EXPECT_EQ(s.cintv, 10.0f);
  EXPECT_EQ(s.aimpr, 5.0f);
  EXPECT_EQ(s.antype, 3.0f);
  EXPECT_EQ(s.elvconv, 1.0f);
  EXPECT_EQ(s.ntype, 2);
  EXPECT_EQ(s.par_flag, 'n');
  EXPECT_EQ(s.ncomments, 1000);
  EXPECT_EQ(s.HDRCOMMENT.size(), 1000);
  EXPECT_EQ(s.HDRCOMMENT_VALUE.size(), 1000);
  EXPECT_FALSE(std::filesystem::exists("fort.40"));
  for (int unit : {31, 36, 37, 38, 51}) EXPECT_TRUE(run.rt().units.is_open(unit)) << unit;
  // The map stands on the title line of the first value block.
  std::string_view next;
  ASSERT_EQ(run.rt().units.read_record(31, next), IoStatus::ok);
  EXPECT_EQ(next, "elevation");
  EXPECT_NE(run.shown().find(" Number of classes stipulated =            3\n"), std::string::npos);
}

// Three '#' lines at the top: each kept as its columns 41 to 80; the run log shows the second,
// the third and the first keyword line, each as its first character, 39 blanks and columns 41-80.
TEST(MapHeader, KeepsTheCommentLinesAtTheTopAndEchoesThemToTheRunLog) {
  MapRun run(map_fixture("ensim_4x3.map"));
  read_map_header(run.s(), run.rt());
  const ModelState& s = run.s();
  EXPECT_EQ(s.map_comment_count, 3);
  EXPECT_EQ(s.HDRCOMMENT(1).str(), fit("north row is listed first in each block", 40));
  EXPECT_EQ(s.HDRCOMMENT(2).str(), fit("in percent, directions 1=ne .. 8=n", 40));
  EXPECT_EQ(s.HDRCOMMENT(3).str(), fit("outlet cell at the south-east corner", 40));
  EXPECT_EQ(run.file("zel_info.txt"), kCommentEcho);
}

TEST(MapHeader, AMapThatStartsWithAKeywordKeepsNoComment) {
  const std::string map = map_fixture("ensim_4x3.map");
  MapRun run(map.substr(map.find(":Projection")));
  read_map_header(run.s(), run.rt());
  EXPECT_TRUE(run.s().ensim_map_flag);
  EXPECT_EQ(run.s().map_comment_count, 0);
  EXPECT_EQ(run.file("zel_info.txt"), "");
}

TEST(MapHeader, ACommentLineOf40ColumnsOrLessKeepsABlankText) {
  MapRun run("#" + std::string(30, 'x') + "\n" + map_fixture("ensim_4x3.map"));
  read_map_header(run.s(), run.rt());
  EXPECT_EQ(run.s().map_comment_count, 4);
  EXPECT_EQ(run.s().HDRCOMMENT(1).str(), fit("", 40));
}

TEST(MapHeader, AMapThatEndsAmongItsTopCommentLinesStops) {
  MapRun run("# one\n# two\n");
  Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
  EXPECT_STREQ(stop.what(), "Program aborted in ZEL @ 237");
  EXPECT_EQ(stop.exit_status(), 1);
  EXPECT_NE(run.shown().find(" error on line            3 of filedora.map"), std::string::npos);
  EXPECT_NE(run.shown().find(" Please update ZEL.EXE\n"), std::string::npos);
}

// One header line changed (or removed) in the EnSim fixture, and what the header phase makes of it.
struct HeaderCase {
  const char* name;
  std::string from, to;
  const char* stop;  // nullptr when the header is accepted
  int status = 1;
  const char* coordsys = "UTM";
  int ntype = 2;
};

// The fixture's last geometry line followed by lines that make it a lat-long grid at 45 degrees
// north under the projection word `word` (the last line of a keyword counts).
std::string on_latitude_45(const std::string& word) {
  return ":yDelta 0.01\n:yOrigin 45.0\n:Projection " + word;
}

TEST(MapHeader, NormalisesChecksAndRefusesHeaderValues) {
  const std::vector<HeaderCase> cases = {
      {"LatLong normalised", ":yDelta 1000.0", on_latitude_45("LatLong"), nullptr, 0, "LATLONG"},
      {"Cartesian normalised", ":Projection UTM", ":Projection Cartesian", nullptr, 0, "CARTESIAN"},
      {"CoordSys keyword", ":Projection UTM", ":CoordSys UTM", nullptr},
      {"LATLONG kept", ":yDelta 1000.0", on_latitude_45("LATLONG"), nullptr, 0, "LATLONG"},
      {"lower-case word refused", ":Projection UTM", ":Projection utm", "Program aborted @ 407"},
      {"lower-case keyword not recognised", ":Projection UTM", ":projection UTM",
       "Program aborted @ 407"},
      {"no projection", ":Projection UTM\n", "", "Program aborted @ 407"},
      {"EndHeader ends the header", ":endHeader", ":EndHeader", nullptr},
      {"ENDHEADER does not", ":endHeader", ":ENDHEADER", "", 2},
      {"class count cut toward zero", ":classCount 3", ":classCount 10.7", nullptr, 0, "UTM", 9},
      {"value that does not parse", ":xCount 4", ":xCount four", "", 2},
      {"keyword without a value", ":yDelta 1000.0", ":yDelta",
       "I/O error: no value for :yDelta in line 12 while reading unit 31, file dora.map", 2},
      {"xCount missing", ":xCount 4\n", "",
       "Program aborted: :xCount in the map header is missing, zero or negative"},
      {"xCount zero", ":xCount 4", ":xCount 0",
       "Program aborted: :xCount in the map header is missing, zero or negative"},
      {"yCount negative", ":yCount 3", ":yCount -3",
       "Program aborted: :yCount in the map header is missing, zero or negative"},
      {"xDelta missing", ":xDelta 1000.0\n", "",
       "Program aborted: :xDelta in the map header is missing, zero or negative"},
      {"yDelta zero", ":yDelta 1000.0", ":yDelta 0",
       "Program aborted: :yDelta in the map header is missing, zero or negative"},
      {"xDelta negative", ":xDelta 1000.0", ":xDelta -500.0",
       "Program aborted: :xDelta in the map header is missing, zero or negative"},
      {"class count beyond the integer range", ":classCount 3", ":classCount 1e12",
       "Program aborted: :classCount in the map header is not a usable class count"},
      // An origin of 0 is a coordinate: one that no line gives is told apart from it.
      {"xOrigin missing", ":xOrigin 500000.0\n", "",
       "Program aborted: :xOrigin in the map header is missing"},
      {"yOrigin a null value", ":yOrigin 4800000.0", ":yOrigin,,",
       "Program aborted: :yOrigin in the map header is missing"},
      {"origins of 0 and below", ":xOrigin 500000.0\n:yOrigin 4800000.0",
       ":xOrigin -250.0\n:yOrigin 0", nullptr},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(replaced(map_fixture("ensim_4x3.map"), c.from, c.to));
    if (c.stop == nullptr) {
      read_map_header(run.s(), run.rt());
      EXPECT_EQ(run.s().COORDSYS.str(), fit(c.coordsys, 10));
      EXPECT_EQ(run.s().ntype, c.ntype);
      continue;
    }
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), c.status);
    if (*c.stop) {
      EXPECT_STREQ(stop.what(), c.stop);
    }
  }
}

// A header line is read whole, in both layouts: a value that starts near column 80, or beyond
// it, is never cut. A missing origin is refused in both alike.
TEST(MapHeader, BothLayoutsReadEachHeaderLineWhole) {
  const std::string x_delta = ":xDelta" + std::string(71, ' ') + "1000.0";  // 1000.0 from column 79
  const std::string y_origin = ":yOrigin" + std::string(100, ' ') + "4800000.0";
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    SCOPED_TRACE(fixture);
    const std::string map = map_fixture(fixture);
    MapRun run(replaced(replaced(map, ":xDelta 1000.0", x_delta), ":yOrigin 4800000.0", y_origin));
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(run.s().xdelta, 1000.0f);
    EXPECT_EQ(run.s().yorigin, 4800000.0f);
    EXPECT_NE(run.shown().find(" " + x_delta.substr(0, 60) + "\n"), std::string::npos);

    MapRun without(replaced(map, ":yOrigin 4800000.0\n", ""));
    EXPECT_STREQ(stop_of([&] { read_map_header(without.s(), without.rt()); }).what(),
                 "Program aborted: :yOrigin in the map header is missing");
  }
}

// A keyword's value comes from its own line: a line that ends before the value is named with its
// keyword, and the next line is never taken as the value.
TEST(MapHeader, AKeywordTakesItsValueFromItsOwnLineOnly) {
  const std::string no_x_delta =
      "I/O error: no value for :xDelta in line 11 while reading unit 31, file dora.map";
  const struct {
    const char* name;
    std::string to;  // in place of ":xDelta 1000.0" (line 11), or of `from` when given
    std::string stop;
    std::string from = ":xDelta 1000.0";
  } cases[] = {
      {"keyword alone", ":xDelta", no_x_delta},
      {"followed by blanks", ":xDelta   ", no_x_delta},
      {"followed by a tab and a carriage return", ":xDelta\t\r", no_x_delta},
      {"followed by a comma", ":xDelta ,", no_x_delta},
      {"value on the next line", ":xDelta\n1000.0", no_x_delta},
      {"an integer keyword", ":xCount",
       "I/O error: no value for :xCount in line 9 while reading unit 31, file dora.map",
       ":xCount 4"},
      // Were the read to go on, the text would take the next line's first word.
      {"a text keyword", ":Zone",
       "I/O error: no value for :Zone in line 6 while reading unit 31, file dora.map", ":Zone 17"},
      {"a value that does not parse", ":xDelta abc",
       "I/O error: bad real value 'abc' while reading unit 31, file dora.map"},
      {"an integer with a fraction", ":xCount 12.5",
       "I/O error: bad integer value '12.5' while reading unit 31, file dora.map", ":xCount 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(replaced(map_fixture("ensim_4x3.map"), c.from, c.to));
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 2);
    EXPECT_EQ(std::string(stop.what()), c.stop);
  }
}

// A value on the keyword's line reads as it always has, whatever separates it from the keyword.
TEST(MapHeader, AValueOnTheKeywordsLineReadsAfterAnySeparator) {
  for (const char* line :
       {":xDelta 250", ":xDelta\t250", ":xDelta,250", ":xDelta   250.0  ", ":xDelta 250 1000"}) {
    SCOPED_TRACE(line);
    MapRun run(replaced(map_fixture("ensim_4x3.map"), ":xDelta 1000.0", line));
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(run.s().xdelta, 250.0f);
    EXPECT_EQ(run.s().ydelta, 1000.0f);
  }
}

// A real that is not a finite number would run through every later check into the outputs.
TEST(MapHeader, RefusesAHeaderRealThatIsNotAFiniteNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {":xOrigin 500000.0", ":xOrigin nan"},
      {":xDelta 1000.0", ":xDelta 1e39"},
      {":elevConversion 1.0", ":elevConversion nan"},
      {":imperviousArea 5.0", ":imperviousArea -inf"},
  };
  for (const auto& [from, to] : cases) {
    SCOPED_TRACE(to);
    MapRun run(replaced(map_fixture("ensim_4x3.map"), from, to));
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_EQ(std::string(stop.what()), "Program aborted: the value of " +
                                            to.substr(0, to.find(' ')) +
                                            " in dora.map is not a finite number");
  }
}

// Every coordinate the run writes lies between the origin and the far edge of the grid: a header
// whose far edge single precision cannot hold is refused, in either axis and in lat-long too.
TEST(MapHeader, RefusesAGridWhoseFarEdgeIsBeyondSinglePrecision) {
  const struct {
    std::vector<std::pair<std::string, std::string>> changes;
    char axis;
  } cases[] = {
      {{{":xDelta 1000.0", ":xDelta 1e38"}}, 'x'},
      {{{":yOrigin 4800000.0", ":yOrigin 3.4e38"}, {":yDelta 1000.0", ":yDelta 1e36"}}, 'y'},
      {{{":Projection UTM", ":Projection LATLONG"},
        {":yOrigin 4800000.0", ":yOrigin 45.0"},
        {":yDelta 1000.0", ":yDelta 0.01"},
        {":xOrigin 500000.0", ":xOrigin 3.4e38"},
        {":xDelta 1000.0", ":xDelta 1e36"}},
       'x'},
  };
  for (const auto& c : cases) {
    std::string map = map_fixture("ensim_4x3.map");
    for (const auto& [from, to] : c.changes) map = replaced(map, from, to);
    SCOPED_TRACE(map.substr(0, 400));
    MapRun run(map);
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    const std::string a(1, c.axis);
    EXPECT_EQ(std::string(stop.what()),
              "Program aborted: :" + a + "Origin + :" + a + "Count x :" + a +
                  "Delta in the header of dora.map places the far edge of the grid beyond single "
                  "precision");
  }
}

// The cell areas take each row of a lat-long grid at the latitude of its northern edge: a grid
// whose rows reach or pass a pole would get areas of 0 or less, and NaN from their square roots.
TEST(MapHeader, RefusesALatLongGridWhoseRowsReachAPole) {
  const struct {
    const char* name;
    const char* yorigin;
    const char* ydelta;
    const char* ycount;
    bool refused;
  } cases[] = {
      {"rows within the globe", "43.25", "0.01", "3", false},
      {"the southern edge at the south pole", "-90", "1", "3", false},
      {"the northern edge just short of the north pole", "86.5", "1", "3", false},
      {"rows past the north pole", "89.99", "0.01", "3", true},
      {"the northern edge at the north pole", "87", "1", "3", true},
      {"rows south of the south pole", "-91", "1", "3", true},
      {"a first row too thin to leave the south pole", "-90", "1e-7", "3", true},
      {"more rows than the globe holds", "0", "1", "100", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string map =
        replaced(map_fixture("ensim_4x3.map"), ":Projection UTM", ":Projection LATLONG");
    map = replaced(map, ":yOrigin 4800000.0", std::string(":yOrigin ") + c.yorigin);
    map = replaced(map, ":yDelta 1000.0", std::string(":yDelta ") + c.ydelta);
    map = replaced(map, ":yCount 3", std::string(":yCount ") + c.ycount);
    MapRun run(map);
    if (!c.refused) {
      read_map_header(run.s(), run.rt());
      continue;
    }
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_STREQ(stop.what(),
                 "Program aborted: :yOrigin, :yDelta and :yCount in the map header put rows of the "
                 "grid at or beyond a pole (latitude -90 or 90)");
  }
}

// The counts size about thirty grids, and the class count the class grids: counts that ask for
// more values than the map carries stop the run before any of them is allocated. An older-layout
// row is one line per 999 values, and a blank field reads 0, so there only the lines count.
TEST(MapHeader, RefusesCountsThatAskForMoreValuesThanTheMapCarries) {
  struct Case {
    const char* fixture;
    std::vector<std::pair<std::string, std::string>> changes;
    const char* refused;  // the start of the stop text; nullptr when the header is accepted
  };
  const std::vector<Case> cases = {
      {"ensim_4x3.map",
       {{":xCount 4", ":xCount 2147483647"}},
       ":xCount 2147483647 in dora.map asks"},
      {"ensim_4x3.map", {{":yCount 3", ":yCount 100000"}}, ":yCount 100000 in dora.map asks"},
      {"ensim_4x3.map",
       {{":xCount 4", ":xCount 300"}, {":yCount 3", ":yCount 300"}},
       ":xCount 300 and :yCount 300 in dora.map ask"},
      {"ensim_4x3.map",
       {{":classCount 3", ":classCount 1000"}},
       ":classCount 1000 in dora.map asks"},
      {"older_4x3.map", {{":yCount 3", ":yCount 1000"}}, ":yCount 1000 in dora.map asks"},
      {"older_4x3.map", {{":xCount 4", ":xCount 5000"}}, nullptr},
  };
  for (const Case& c : cases) {
    std::string map = map_fixture(c.fixture);
    for (const auto& [from, to] : c.changes) map = replaced(map, from, to);
    SCOPED_TRACE(map.substr(0, 200));
    MapRun run(map);
    if (c.refused == nullptr) {
      read_map_header(run.s(), run.rt());
      continue;
    }
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_EQ(std::string(stop.what()), "Program aborted: " + std::string(c.refused) +
                                            " for more values than its " +
                                            std::to_string(map.size()) + " bytes can carry");
  }
}

// Only a whole word names a projection, in the letter case given, trailing blanks aside; the
// mixed-case words are kept in capitals. Any other word is refused with the notice naming it. The
// grid lies at a latitude, so that a lat-long word passes the check of its rows.
TEST(MapHeader, TakesOnlyAWholeProjectionWord) {
  struct Case {
    std::string word;
    const char* kept;  // nullptr when the word is refused
  };
  const std::vector<Case> cases = {
      {"UTM", "UTM"},
      {"UTM   ", "UTM"},
      {"CARTESIAN", "CARTESIAN"},
      {"Cartesian", "CARTESIAN"},
      {"LATLONG", "LATLONG"},
      {"LatLong", "LATLONG"},
      {"utm", nullptr},
      {"UTM17", nullptr},
      {"UTM83", nullptr},
      {"UTMZ", nullptr},
      {"CARTESIANS", nullptr},
      {"Cartesian2", nullptr},
      {"LATLONGXYZ", nullptr},
      {"LatLongX", nullptr},
      {"latlong", nullptr},
      {"LATLON", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const std::string at_a_latitude =
        replaced(replaced(map_fixture("ensim_4x3.map"), ":yOrigin 4800000.0\n", ":yOrigin 45.0\n"),
                 ":yDelta 1000.0\n", ":yDelta 0.01\n");
    MapRun run(replaced(at_a_latitude, ":Projection UTM\n", ":Projection " + c.word + "\n"));
    if (c.kept != nullptr) {
      read_map_header(run.s(), run.rt());
      EXPECT_EQ(run.s().COORDSYS.str(), fit(c.kept, 10));
      continue;
    }
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_STREQ(stop.what(), "Program aborted @ 407");
    EXPECT_NE(run.shown().find(lines(
                  {"  Valid format", " (UTM, CARTESIAN, LatLong or LATLONG) not found",
                   " format found is ***" + fit(c.word, 10) + "***", "",
                   " If wrong, please assign a Projection (coordsys)", " in Green Kenue", ""})),
              std::string::npos)
        << run.shown();
  }
}

TEST(MapHeader, TurnsTheWetlandSplitIntoAFractionWithin0And1) {
  struct Case {
    float percent;
    bool accepted;
  };
  for (Case c : {Case{0.0f, true}, Case{100.0f, true}, Case{37.5f, true}, Case{100.5f, false},
                 Case{-1.0f, false}, Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
    SCOPED_TRACE(c.percent);
    MapRun run(map_fixture("ensim_4x3.map"));
    run.s().split = c.percent;
    if (c.accepted) {
      read_map_header(run.s(), run.rt());
      EXPECT_EQ(run.s().split, c.percent / 100.0f);
    } else {
      Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
      EXPECT_STREQ(stop.what(), "Program aborted @ 483");
    }
  }
}

TEST(MapHeader, OpensTheParFileUnlessItsNameBeginsWithLowerCaseN) {
  {
    MapRun run(map_fixture("ensim_4x3.map"));
    test::write_file("basin.par", "parameters\n");
    run.s().FLN(2) = "basin.par";
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(run.s().par_flag, 'y');
    EXPECT_TRUE(run.rt().units.is_open(32));
  }
  {
    MapRun run(map_fixture("ensim_4x3.map"));
    run.s().FLN(2) = "none.par";  // never opened, though no such file exists
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(run.s().par_flag, 'n');
    EXPECT_FALSE(run.rt().units.is_open(32));
  }
}

TEST(MapHeader, AParFileThatCannotBeOpenedStopsWithTheWarningInFort51) {
  MapRun run(map_fixture("ensim_4x3.map"));
  run.s().FLN(2) = "Nowhere.par";
  Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
  EXPECT_STREQ(stop.what(), "program aborted in zel @ 139");
  const std::string warning =
      lines({" Warning: Error opening or reading fln:" + fit("Nowhere.par", 30),
             " Probable cause: missing basin/dora.par input file"});
  EXPECT_EQ(run.file("fort.51"), warning);
  EXPECT_NE(run.shown().find(" Problems on unit 32\n" + warning + " iostat code ="),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("zel_info.txt"));
}

TEST(MapHeader, AMissingMapFileStops) {
  MapRun run(map_fixture("ensim_4x3.map"));
  run.s().FN1 = "other.map";
  Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
  EXPECT_STREQ(stop.what(), "Program aborted in zel.exe @ 324");
  EXPECT_NE(run.shown().find(" file " + fit("other.map", 40) + " not found\n\n"),
            std::string::npos);
}

// A run that stops early leaves the report files empty, not holding an earlier run's lines, and
// the stale outputs of earlier versions are gone.
TEST(MapHeader, ReportFilesAreEmptiedWhenOpenedAndStaleOutputsRemoved) {
  MapRun run(replaced(map_fixture("ensim_4x3.map"), ":Projection UTM", ":Projection utm"));
  for (const char* name :
       {"new_format.shd", "old_format.shd", "ssdata.out", "zel_info.txt", "new.map", "new.shd"}) {
    test::write_file(name, "left by an earlier run\n");
  }
  stop_of([&] { read_map_header(run.s(), run.rt()); });
  for (const char* name : {"new_format.shd", "old_format.shd", "ssdata.out"}) {
    EXPECT_EQ(run.file(name), "") << name;
  }
  EXPECT_EQ(run.file("zel_info.txt"), kCommentEcho);
  EXPECT_FALSE(std::filesystem::exists("new.map"));
  EXPECT_FALSE(std::filesystem::exists("new.shd"));
  EXPECT_NE(run.shown().find(" existing new.map file deleted\n replaced by new_format.map \n\n"),
            std::string::npos);
}

// The stop names the file and the reason after its own text.
TEST(MapHeader, AReportFileThatCannotBeOpenedStops) {
  const int units[] = {36, 37, 38, 51};
  int k = 0;
  for (const char* name : {"new_format.shd", "old_format.shd", "ssdata.out", "zel_info.txt"}) {
    SCOPED_TRACE(name);
    MapRun run(map_fixture("ensim_4x3.map"));
    std::filesystem::create_directory(name);
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.what(), " Program ZEL aborted\nI/O error: cannot open (Is a directory) unit " +
                               std::to_string(units[k++]) + ", file " + name);
    EXPECT_NE(run.shown().find("  Possible cause: file open or read only\n\n"), std::string::npos);
    EXPECT_EQ(run.shown().find("ssdata.out file") != std::string::npos,
              std::string(name) == "ssdata.out");
  }
}

TEST(MapHeader, AnOlderLayoutMapGetsItsHeaderInKeywordFormInFort40) {
  MapRun run(map_fixture("older_4x3.map"));
  read_map_header(run.s(), run.rt());
  EXPECT_FALSE(run.s().ensim_map_flag);
  EXPECT_EQ(run.s().map_comment_count, 0);
  EXPECT_EQ(run.file("zel_info.txt"), "");
  EXPECT_EQ(run.file("fort.40"), kOlderMapFort40Header);
}

TEST(MapHeader, AnOlderLayoutLatLongMapGivesItsCellSizeInDegrees) {
  std::string map =
      replaced(map_fixture("older_4x3.map"), ":Projection UTM", ":Projection LatLong");
  map = replaced(map, ":xOrigin 500000.0", ":xOrigin -80.5");
  map = replaced(map, ":yOrigin 4800000.0", ":yOrigin 43.25");
  map = replaced(map, ":xDelta 1000.0", ":xDelta 0.5");
  map = replaced(map, ":yDelta 1000.0", ":yDelta 0.25");
  MapRun run(map);
  read_map_header(run.s(), run.rt());
  EXPECT_EQ(run.file("fort.40"),
            fort40_header("LATLONG   \n:datum1              WGS84     ", "   -80.50000",
                          "    43.25000", "     0.00833", "     0.00417"));
}

TEST(MapHeaderDeathTest, AReportFileThatMayNotBeWrittenStopsNamingItAndTheReason) {
  // The fixture is read first: the user the child becomes may not read the source tree.
  const std::string map = map_fixture("ensim_4x3.map");
  auto run_header = [&map] {
    test::become_unprivileged();
    int status = 0;
    {
      MapRun run(map);
      test::write_file("zel_info.txt", "a run log kept read-only\n");
      ::chmod("zel_info.txt", 0444);
      Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
      std::fprintf(stderr, "%s\n", stop.what());
      status = stop.exit_status();
    }
    std::_Exit(status);
  };
  EXPECT_EXIT(run_header(), testing::ExitedWithCode(1),
              " Program ZEL aborted\nI/O error: cannot open \\(Permission denied\\) unit 51, file "
              "zel_info.txt");
}

// The blocks of a map read through its header: what the later phases see of it.
struct ReadMap {
  bool ensim = false;
  std::int16_t comments = 0;
  std::vector<std::string> kept;
  std::vector<std::vector<float>> elevations, fractions;
  std::vector<std::vector<std::int32_t>> directions;
  std::string log;
};

ReadMap read_map(const std::string& text) {
  MapRun run(text);
  test::read_blocks(run);
  const ModelState& s = run.s();
  ReadMap r{s.ensim_map_flag,           s.map_comment_count,         {},
            test::rows_of(s, s.ELV_2D), test::rows_of(s, s.FRAC_2D), test::rows_of(s, s.S_2D),
            run.file("zel_info.txt")};
  for (int n = 1; n <= s.map_comment_count; ++n) r.kept.push_back(s.HDRCOMMENT(n).str());
  return r;
}

// A keyword-layout map is recognised past a byte-order mark, blank lines and blanks at its top,
// and never read across the fixed columns of the older layout; an older map stays older.
TEST(MapHeader, FindsTheLayoutPastAByteOrderMarkBlankLinesAndLeadingBlanks) {
  const std::string bom = "\xEF\xBB\xBF";
  for (const char* fixture : {"ensim_4x3.map", "older_4x3.map"}) {
    const std::string map = map_fixture(fixture);
    const ReadMap plain = read_map(map);
    for (const std::string& top : {bom, std::string("\n"), std::string(" \t\r\n\n"), bom + "\r\n",
                                   std::string("  "), std::string("\t")}) {
      SCOPED_TRACE(std::string(fixture) + " after '" + top + "'");
      const ReadMap read = read_map(top + map);
      EXPECT_EQ(read.ensim, std::string(fixture) == "ensim_4x3.map");
      EXPECT_EQ(read.comments, plain.comments);
      EXPECT_EQ(read.kept, plain.kept);
      EXPECT_EQ(read.elevations, plain.elevations);
      EXPECT_EQ(read.fractions, plain.fractions);
      EXPECT_EQ(read.directions, plain.directions);
      EXPECT_EQ(read.log, plain.log);
    }
  }
}

TEST(MapHeader, AMapThatFitsNeitherLayoutStops) {
  const std::string ensim = map_fixture("ensim_4x3.map");
  std::string utf16 = "\xFF\xFE";
  for (char c : ensim) utf16 += std::string{c, '\0'};
  const struct {
    const char* what;
    std::string map;
    const char* why;
  } cases[] = {
      {"empty", "", "it holds nothing but blank lines"},
      {"blank lines only", "\n  \n\t\r\n", "it holds nothing but blank lines"},
      {"text in UTF-16", utf16, "its first line is not text"},
      {"binary",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0",
                   9) +
           "\n" + ensim,
       "its first line is not text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapRun run(c.map);
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.kind(), Ending::failure);
    EXPECT_EQ(
        stop.what(),
        std::string("Program aborted: the map file dora.map fits neither map layout: ") + c.why);
    EXPECT_FALSE(std::filesystem::exists("zel_info.txt")) << "stopped before the report files";
  }
}

// The comment store keeps 999 lines at the top; a map with more stops with a plain message.
TEST(MapHeader, KeepsUpTo999CommentLinesAndStopsPlainlyBeyond) {
  const std::string ensim = map_fixture("ensim_4x3.map");
  const std::string body = ensim.substr(ensim.find(":Projection"));
  auto comments = [](int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "# comment line " + std::to_string(i) + "\n";
    return text;
  };
  {
    MapRun run(comments(999) + body);
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(run.s().map_comment_count, 999);
  }
  for (int n : {1000, 5000}) {
    MapRun run(comments(n) + body);
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.kind(), Ending::failure);
    EXPECT_STREQ(stop.what(),
                 "Program aborted: the map file dora.map starts with more than 999 comment lines; "
                 "at most 999 are kept");
  }
}

// The clean-up of the stale new.map and new.shd never removes the map or the parameter file.
TEST(MapHeader, TheCleanUpLeavesAloneAStaleNameThatIsTheMapOrTheParFile) {
  const std::string map = map_fixture("ensim_4x3.map");
  const struct {
    const char* map_name;
    const char* par_name;
    bool new_map_kept, new_shd_kept;
  } cases[] = {
      {"new.map", "na", true, false},         {"new.shd", "na", false, true},
      {"dora.map", "new.map", true, false},   {"dora.map", "new.shd", false, true},
      {"dora.map", "./new.shd", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.map_name) + " " + c.par_name);
    MapRun run(map);
    test::write_file("new.map", map);
    test::write_file("new.shd", map);
    run.s().FN1 = c.map_name;
    run.s().FLN(2) = c.par_name;
    read_map_header(run.s(), run.rt());
    EXPECT_EQ(std::filesystem::exists("new.map"), c.new_map_kept);
    EXPECT_EQ(std::filesystem::exists("new.shd"), c.new_shd_kept);
    for (const char* name : {"new.map", "new.shd"}) {
      if (std::filesystem::exists(name)) {
        EXPECT_EQ(test::read_file(name), map) << name;
      }
    }
    EXPECT_EQ(run.shown().find("existing new.map file deleted") == std::string::npos,
              c.new_map_kept);
  }
}

}  // namespace
}  // namespace zel
