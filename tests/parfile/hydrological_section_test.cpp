/*
 * Tests of read_hydrological_section on small files built by section_file, each read with
 * read_through. The count of land-cover classes must equal the map's, or the run stops before any
 * later line is read. Class names are echoed in ten-column fields, and a line with too few names
 * stops the run after the section ends. Whether a keyword includes its comma decides which lines
 * it takes.
 */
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
using test::ParFixture;
using test::section_file;

// Only a count equal to the map's, which is the fixture's first argument, lets reading go on. A
// missing or unreadable count is warned about, kept as 0 and compared as 0.
TEST(HydrologicalSection, TheLandClassCountMustBeTheMaps) {
  struct Case {
    std::string line;
    std::string in_file;  // the count shown for the file; empty when it is the map's
    std::string warning = {};
  };
  // A line without a readable count is named, and compares the count it had: none (0).
  const std::string unread =
      " Warning: bad or missing value in line 2 of the par file (:LandCoverClasses): the values "
      "before it are kept\n";
  const Case cases[] = {{":LandCoverClasses, 5", ""},
                        {":LandCoverClasses, 4", "4"},
                        {":LandCoverClasses", "0", unread},
                        {":LandCoverClasses, five", "0", unread}};
  // One line of console input answers the "Hit enter to abort" prompt in the stopping cases.
  for (const Case& c : cases) {
    ParFixture f(5, 2, "\n");
    // The ak line after the count shows whether the reader went past the count line: AK(5) is 5
    // only if it did.
    f.write_par(section_file(Section::hydrological, {c.line, ":ak, 1, 2, 3, 4, 5"}));
    if (c.in_file.empty()) {
      f.read_through(read_hydrological_section);
      EXPECT_EQ(f.s.par.AK(5), 5.0f);
      EXPECT_TRUE(
          f.con.shown().ends_with(" HydrologicalParLine - line            1\n"
                                  " EndHydrologicalParLine - line            4\n"));
      continue;
    }
    test::expect_stop([&] { f.read_through(read_hydrological_section); }, Ending::failure,
                      "progran aborted in write_par_10 @ 348");
    EXPECT_EQ(f.s.par.AK(5), 0.0f);  // the lines after it are not read
    EXPECT_TRUE(f.con.shown().ends_with(" HydrologicalParLine - line            1\n" + c.warning +
                                        " WARNING:\n"
                                        " no of land cover classes in this par file\n"
                                        " classcount parfile=           " +
                                        c.in_file +
                                        "\n"
                                        " does not match\n"
                                        " the number in the shd file\n"
                                        " classcount shd file=           5\n"
                                        " please check\n\n"
                                        "Hit enter to abort\n"))
        << f.con.shown();
  }
}

TEST(HydrologicalSection, ListsEveryClassNameAlsoAfterAShortLine) {
  {
    ParFixture f(4, 2);
    // The quoted name keeps its inner space and is stored as one name, padded, hence trimmed
    // below.
    f.write_par(section_file(Section::hydrological,
                             {":ClassName, forest, \"old crops\", wetlands_north, water"}));
    f.read_through(read_hydrological_section);
    EXPECT_EQ(f.s.par.NCLASS(2).trimmed(), "old crops");
    // Each name fills ten columns, so "wetlands_north" is cut to "wetlands_n" on the console.
    EXPECT_TRUE(contains(f.con.shown(), " forest    old crops wetlands_nwater     \n"))
        << f.con.shown();
  }
  {
    ParFixture f(4, 2, "\n");
    // Three names for four classes leave the fourth field blank. The section is still read to its
    // closing marker, and only then does the run stop.
    f.write_par(section_file(Section::hydrological, {":ClassName, forest, crops, water"}));
    test::expect_stop([&] { f.read_through(read_hydrological_section); }, Ending::failure,
                      "Program aborted in read_par_parser @ 401");
    EXPECT_TRUE(
        f.con.shown().ends_with(" forest    crops     water               \n"
                                " EndHydrologicalParLine - line            3\n"
                                " error in :HydrologicalParameters\n\n"
                                "hit enter to abort the program\n"))
        << f.con.shown();
  }
}

// A keyword with its comma takes only lines with the comma right after it; one without takes
// every line that begins with it.
TEST(HydrologicalSection, KeywordsWithAndWithoutTheirComma) {
  // Two classes. ":ds 9, 9" lacks its comma and is passed over, ":akfs" does not feed AK, and
  // ":ak2fs" does not feed AK2. ":recession" feeds REC, and ":fratiohgh" feeds FRATIO, since those
  // keywords are matched without a comma.
  ParFixture f(2, 2);
  f.write_par(section_file(Section::hydrological, {
                                                      ":ds 9, 9",
                                                      ":akfs, 3, 3",
                                                      ":ak2fs, 4, 4",
                                                      ":recession, 0.5, 0.5",
                                                      ":fratiohgh, 2.0, 2.0",
                                                  }));
  f.read_through(read_hydrological_section);
  const ParameterSet& par = f.s.par;
  EXPECT_EQ(par.DS(1), 0.0f);
  EXPECT_EQ(par.AK(1), 0.0f);
  EXPECT_EQ(par.AKFS(1), 3.0f);
  EXPECT_EQ(par.AK2(1), 0.0f);
  EXPECT_EQ(par.AK2FS(2), 4.0f);
  EXPECT_EQ(par.REC(2), 0.5f);
  EXPECT_EQ(par.FRATIO(2), 2.0f);
  // FRATIOHGH keeps 10, a value that does not come from this file.
  EXPECT_EQ(par.FRATIOHGH(2), 10.0f);
}

}  // namespace
}  // namespace zel
