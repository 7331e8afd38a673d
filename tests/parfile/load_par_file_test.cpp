/*
 * Checks loading the parameter file. open_and_load stores every line in p.lines and records each
 * section's opening and closing marker line in p.markers. It also keeps the comment lines before
 * the global marker in the parameter set and echoes its progress on the fixture's console. Loaded
 * runs the steps in the order they need: write the file, allocate the parameter set that receives
 * the comments, then open and load on unit 32. Later tests read sections from the stored lines,
 * including a file whose line ends, blanks and byte order mark are changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "parfile/par_read.h"
#include "runtime/freeform.h"
#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::ParFixture;
using test::read_file;
using test::repeated;

// Loads the file into a reader of the fixture's state and runtime.
struct Loaded {
  // The reader is built on unit 32 before the body runs, but nothing is read until open_and_load,
  // which comes after the file is written and the parameter set allocated.
  explicit Loaded(ParFixture& f, const std::string& text) : p(f.s, f.rt, 32) {
    f.write_par(text);
    allocate_parameter_set(f.s, f.rt);
    open_and_load(p, 2);
  }
  ParRead p;
};

// A marker counts only in column 1, in its exact case, with nothing after it but blanks or tabs. A
// later marker replaces an earlier one, and 0 means none was found.
TEST(LoadParFile, IndexesTheSectionMarkers) {
  ParFixture f;
  Loaded l(f, lines({
                  ":GlobalParameters,",          // 1: a comma right after: no marker
                  ":GlobalParameters",           // 2
                  " :EndGlobalParameters",       // 3: indented: no marker
                  ":endglobalparameters",        // 4: other case: no marker
                  ":EndGlobalParameters",        // 5
                  ":HydrologicalParameters",     // 6: opens by its first 18 columns
                  ":EndHydrologicalParameters",  // 7
                  ":RoutingParameters",          // 8
                  ":RoutingParameters",          // 9: the last one counts
                  ":GlobalParLimits",            // 10
                  ":MonthlyEvapotranspirationTable",
                  ":InterceptionCapacityTable ",  // 12
                  ":GlobalParameters\t",          // 13: a tab is a blank
              }));
  const ParRead& p = l.p;
  EXPECT_EQ(p.lines.count(), 13);
  EXPECT_EQ(p.markers[0].open, 13);
  EXPECT_EQ(p.markers[0].close, 5);
  EXPECT_EQ(p.markers[int(Section::hydrological)].open, 6);
  EXPECT_EQ(p.markers[int(Section::hydrological)].close, 7);
  EXPECT_EQ(p.markers[int(Section::routing)].open, 9);
  // Routing has no closing marker, so its close stays 0.
  EXPECT_EQ(p.markers[int(Section::routing)].close, 0);
  EXPECT_EQ(p.markers[int(Section::global_limits)].open, 10);
  EXPECT_EQ(p.markers[int(Section::monthly_evap)].open, 11);
  EXPECT_EQ(p.markers[int(Section::interception)].open, 12);
  EXPECT_EQ(p.markers[int(Section::snow)].open, 0);
  // The console line gives the line of the global opening marker, 13 here.
  EXPECT_TRUE(contains(f.con.shown(), " GlobalParLine - line          13\n"));
}

TEST(LoadParFile, AByteOrderMarkIsNotPartOfTheFirstLine) {
  const std::string bom = "\xEF\xBB\xBF";
  {
    ParFixture f;
    Loaded l(f, bom + lines({"# basin A", ":GlobalParameters"}));
    EXPECT_EQ(l.p.lines(1), "# basin A");
    EXPECT_EQ(f.s.par.parfile_comment_count, 1);
  }
  {
    ParFixture f;
    Loaded l(f, bom + lines({":GlobalParameters", ":EndGlobalParameters"}));
    EXPECT_EQ(l.p.marker(Section::global).open, 1);
  }
}

// The main program has the file open on the same unit already.
TEST(LoadParFile, ReadsTheFileFromItsStartWhereverTheUnitStood) {
  ParFixture f;
  f.write_par(lines({"# first", ":GlobalParameters", ":a3, 0.5", ":EndGlobalParameters"}));
  // The unit is opened and one record read before loading, yet a count of 1 shows the first
  // comment line was still taken.
  f.rt.units.open(32, test::kParFile, FileStatus::old_file);
  std::string_view record;
  f.rt.units.read_record(32, record);
  ParRead p = f.load();
  read_global_section(p);
  EXPECT_EQ(f.s.par.parfile_comment_count, 1);
  EXPECT_EQ(f.s.par.a3, 0.5f);
}

TEST(LoadParFile, AnEmptyFileHasNoLinesAndNoMarkers) {
  ParFixture f;
  Loaded l(f, "");
  EXPECT_EQ(l.p.lines.count(), 0);
  for (const MarkerLines& m : l.p.markers) EXPECT_EQ(m.open + m.close, 0);
  EXPECT_EQ(f.con.shown(),
            " Opened unit          32fln=par.csv                       \n"
            " GlobalParLine - line           0\n");
}

TEST(LoadParFile, KeepsTheCommentLinesBeforeTheGlobalParameters) {
  ParFixture f;
  const std::string long_comment = "#" + repeated("0123456789", 10);
  // Only lines with # in column 1 before the global marker are kept, each cut to 72 characters.
  // The :FileType line and the indented line are echoed but not kept.
  Loaded l(f, lines({":FileType, TalveronParameter 10.1", "# basin A", long_comment,
                     " # indented: not a comment", ":GlobalParameters", "# after: not kept"}));
  const ParameterSet& par = f.s.par;
  // ASSERT so the indexing below never goes past the comments kept.
  ASSERT_EQ(par.parfile_comment_count, 2);
  EXPECT_EQ(par.PARFILECOMMENT(1).trimmed(), "# basin A");
  EXPECT_EQ(par.PARFILECOMMENT(2).str(), long_comment.substr(0, 72));
  // Every line up to the marker is shown with its first 50 characters, and each comment kept
  // with its 72.
  EXPECT_TRUE(contains(f.con.shown(), " GlobalParLine - line           5\n " +
                                          fit(":FileType, TalveronParameter 10.1", 50) + "\n " +
                                          fit("# basin A", 50) + "\n " + fit("# basin A", 72) +
                                          "\n " + long_comment.substr(0, 50) + "\n " +
                                          long_comment.substr(0, 72) + "\n " +
                                          fit(" # indented: not a comment", 50) + "\n"));
  EXPECT_FALSE(contains(f.con.shown(), "after"));
}

TEST(LoadParFile, ACommentBeyondTheHundredthIsDroppedWithAPause) {
  // The two newlines answer the two pauses that the 101st and 102nd comments cause.
  ParFixture f(5, 2, "\n\n");
  std::vector<std::string> text;
  for (int i = 1; i <= 102; ++i) text.push_back("# comment " + std::to_string(i));
  text.push_back(":GlobalParameters");
  Loaded l(f, lines(text));
  // The first hundred comments are kept. Comments 101 and 102 are each echoed and followed by the
  // overflow notice and its pause.
  EXPECT_EQ(f.s.par.parfile_comment_count, 100);
  EXPECT_EQ(f.s.par.PARFILECOMMENT(100).trimmed(), "# comment 100");
  const std::string overflow =
      " max number of comments in the parfile \n"
      " GlobalParameter section exceeds 100\n"
      " Rest of comments are not passed on\n"
      "Hit enter to continue\n";
  const std::string shown = f.con.shown();
  EXPECT_TRUE(contains(shown, " " + fit("# comment 101", 50) + "\n" + overflow + " " +
                                  fit("# comment 102", 50) + "\n" + overflow));
}

// No file is written, so opening fails and the run stops with a failure ending after the fatal
// message.
TEST(LoadParFile, AMissingFileStopsTheRun) {
  ParFixture f;
  allocate_parameter_set(f.s, f.rt);
  ParRead p(f.s, f.rt, 32);
  test::expect_stop([&] { open_and_load(p, 2); }, Ending::failure,
                    "Program aborted in read_par_parser @ 280");
  EXPECT_EQ(f.con.shown(),
            "\n Fatal error\n Attempting to open the par file\n"
            " file name par.csv                                 \n"
            " but it is not found (in this location)\n"
            " check for correct keyword and/or file name\n\n");
}

// Lines are read whole, however long and however many.
TEST(LoadParFile, LongLinesAndManyLinesAreReadWhole) {
  // Fifty classes give AK fifty values, and the :ak line built below is longer than 512
  // characters.
  ParFixture f(50, 2);
  std::string ak = ":ak, ";
  for (int j = 1; j <= 50; ++j) ak += "     " + std::to_string(j) + ".25,";
  ASSERT_GT(ak.size(), 512u);
  // 1200 filler lines push the sections far down, and the six section lines bring the count to
  // 1206.
  std::vector<std::string> text(1200, "filler, not a comment");
  text.insert(text.end(), {":HydrologicalParameters", ak, ":EndHydrologicalParameters",
                           ":GlobalParameters", ":lat, 47.5", ":EndGlobalParameters"});
  Loaded l(f, lines(text));
  EXPECT_EQ(l.p.lines.count(), 1206);
  // Sections are read from the stored lines by their markers, so hydrological can be read before
  // global.
  read_section_lines(l.p, Section::hydrological);
  read_global_section(l.p);
  EXPECT_EQ(f.s.par.AK(1), 1.25f);
  EXPECT_EQ(f.s.par.AK(50), 50.25f);
  EXPECT_EQ(f.s.par.lat, 47.5f);
}

// Every section read by its rows of the table, into a state of five classes and two rivers.
ParameterSet read_every_section(const std::string& text, std::string* shown = nullptr) {
  // Reads each section listed by sections() through a default fixture and hands back its parameter
  // set. The console text is copied out only when asked for.
  ParFixture f;
  Loaded l(f, text);
  for (const SectionInfo& info : sections()) read_section_lines(l.p, info.section);
  if (shown) *shown = f.con.shown();
  return std::move(f.s.par);
}

// Turns every value reachable through the parameter table into list_line text, then appends the
// kept comments. It uses a state of five classes and two rivers so each row's slots get their
// sizes, and it skips the RIVTYPE and iopt rows.
std::vector<std::string> all_values(const ParameterSet& par) {
  ModelState s;
  s.par = par;
  s.classcount = 5;
  s.nrvr = 2;
  std::vector<std::string> values;
  for (const ParamRow& row : parameter_table()) {
    if (row.name == "RIVTYPE" || row.name == "iopt") continue;
    const RowSlots slots = row.locate(s);
    std::visit(
        [&](const auto& v) {
          // Slots are indexed from 1.
          for (std::int64_t j = 1; j <= v.size; ++j) values.push_back(list_line(v(j)));
        },
        slots);
  }
  for (int n = 1; n <= par.parfile_comment_count; ++n)
    values.push_back(par.PARFILECOMMENT(n).str());
  return values;
}

TEST(LoadParFile, WindowsLineEndsTabsAndAByteOrderMarkReadTheSame) {
  const std::string plain = read_file(test::kFiveClassesFile);
  // Starts with a byte order mark, then copies the plain text with each newline made CR LF and
  // each blank made a tab.
  std::string windows = "\xEF\xBB\xBF";
  for (char c : plain) {
    if (c == '\n')
      windows += "\r\n";
    else if (c == ' ')
      windows += '\t';
    else
      windows += c;
  }
  // The plain file reads a value into every row it has.
  const ParameterSet expected = read_every_section(plain);
  // These checks make sure the plain read took real values, so the equality below is not a
  // comparison of untouched sets.
  EXPECT_EQ(expected.parfile_comment_count, 5);
  EXPECT_EQ(expected.AK(4), -1.0f);
  EXPECT_EQ(expected.EVAP(4, 7), 156.0f);
  EXPECT_EQ(expected.SUBHGH(5), 0.5f);
  EXPECT_EQ(all_values(read_every_section(windows)), all_values(expected));
}

}  // namespace
}  // namespace zel
