#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::ParFixture;
using test::read_file;

// The reader through its global section.
void read_global(ParFixture& f) {
  ParRead p = f.load();
  read_global_section(p);
}

// A file whose global section holds `body`.
std::string global_file(const std::vector<std::string>& body) {
  std::vector<std::string> text = {"# test basin", ":GlobalParameters"};
  text.insert(text.end(), body.begin(), body.end());
  text.push_back(":EndGlobalParameters");
  return lines(text);
}

TEST(ReadParParser, ReadsTheGlobalParametersOfARealisticFile) {
  ParFixture f;
  f.write_par(read_file(test::kFiveClassesFile));
  read_global(f);
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(f.s.iopt, 0);
  EXPECT_EQ(p.itype, 1);
  EXPECT_EQ(p.itrace, 0);
  EXPECT_EQ(p.itype_real, 0.0f);  // taken before the file is read
  const std::vector<std::pair<float, float>> values = {
      {p.a1, -999.0f},         {p.a2, 2.0f},          {p.a3, 0.05f},       {p.a4, 0.03f},
      {p.a5, 0.985f},          {p.a6, 900.0f},        {p.a7, 0.9f},        {p.a8, 0.1f},
      {p.a9, 0.333f},          {p.a10, 1.0f},         {p.a11, 0.05f},      {p.a12, 0.001f},
      {p.a13, 0.0f},           {p.fmadjust, 0.1f},    {p.fmalow, 0.5f},    {p.fmahigh, 1.5f},
      {p.gladjust, 1.0f},      {p.rlapse, 0.0003f},   {p.tlapse, 0.0065f}, {p.rainsnowtemp, 0.5f},
      {p.radiusinflce, 50.0f}, {p.smoothdist, 20.0f}, {p.elvref, 350.0f},  {p.flgevp2, 4.0f},
      {p.albe, 0.11f},         {p.tempa2, 40.0f},     {p.tempa3, 50.0f},   {p.tton, 2.5f},
      {p.lat, 49.25f},         {p.CHNL(1), 1.0f},     {p.CHNL(2), 1.1f},   {p.CHNL(3), 1.2f},
      {p.CHNL(4), 0.9f},       {p.CHNL(5), 0.8f},
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(values[i].first, values[i].second) << "value " << i;
  }
  ASSERT_EQ(p.parfile_comment_count, 5);
  EXPECT_EQ(p.PARFILECOMMENT(2).trimmed(),
            "# Alder Creek above the weir: parameters of the 2023 calibration");
  EXPECT_EQ(p.PARFILECOMMENT(5).trimmed(), "#");
  EXPECT_EQ(p.par_presets(1), 2.478f);
  EXPECT_EQ(p.par_presets(2), 999.0f);
  EXPECT_EQ(p.par_presets(3), 1.35f);

  // The closing line number, then each line's echo: labelled or the value alone.
  const std::string shown = f.con.shown();
  const std::string echoes =
      " EndGlobalParLine - line          46\n"
      " iopt=           0\n"
      " itype=           1\n"
      " itrace=           0\n"
      " a1=  -999.0000    \n"
      " a2=   2.000000    \n"
      "   0.5000000E-01\n"
      "   0.3000000E-01\n"
      "   0.9850000    \n"
      "    900.0000    \n"
      "   0.9000000    \n"
      "   0.1000000    \n"
      "   0.3330000    \n"
      " a10=   1.000000    \n"
      "   0.5000000E-01\n"
      " a12=  0.1000000E-02\n"
      "   0.1000000    \n"
      "   0.5000000    \n"
      "    1.500000    \n"
      "    1.000000    \n"
      "   0.3000000E-03\n"
      "   0.6500000E-02\n"
      "   0.5000000    \n"
      "    50.00000    \n"
      "    20.00000    \n"
      " elvref=   350.0000    \n"
      "    4.000000    \n"
      "   0.1100000    \n"
      "    40.00000    \n"
      "    50.00000    \n"
      "    2.500000    \n"
      "    49.25000    \n"
      " chnl(1)=   1.000000    \n"
      "    1.100000    \n"
      "    1.200000    \n"
      "   0.9000000    \n"
      " chnl(5)=  0.8000000    \n";
  EXPECT_TRUE(contains(shown, echoes)) << shown;
  EXPECT_FALSE(contains(shown, "Warning"));
}

TEST(ReadParParser, TheDebugLevelLineKeepsAStatus) {
  struct Case {
    std::vector<std::string> body;
    std::int32_t iopt;
    int bad_line;  // the line the warning names, 0 when the run goes on
  };
  const Case cases[] = {
      {{":iopt 2"}, 2, 0},
      {{":a1, 0.5"}, -1, 0},  // no line: the command-line level stays
      {{":iopt, x"}, -1, 3},
      {{":iopt, 1.5"}, -1, 3},
      {{":iopt"}, -1, 3},
      {{":iopt, 99999999999"}, -1, 3},
      {{":iopt, 1", ":iopt x"}, 1, 4},
      // A good line after a bad one does not let the run go on.
      {{":iopt, x", ":a1, 0.5", ":iopt, 0"}, 0, 3},
  };
  for (const Case& c : cases) {
    ParFixture f(5, 2, "\n");
    f.write_par(global_file(c.body));
    if (c.bad_line > 0) {
      test::expect_stop([&] { read_global(f); }, Ending::failure,
                        "Program aborted in read_par_parser @ 322");
      const std::string level = std::to_string(c.iopt);
      const std::string& shown = f.con.shown();
      const std::string warning = " Warning: bad or missing value in line " +
                                  std::to_string(c.bad_line) +
                                  " of the par file (:iopt): the values before it are kept\n";
      const std::string ending = " error in :GlobalParameters\n\nhit enter to abort the program\n";
      EXPECT_TRUE(contains(shown, " iopt=" + std::string(12 - level.size(), ' ') + level + "\n"))
          << shown;
      ASSERT_TRUE(contains(shown, warning)) << shown;
      ASSERT_TRUE(contains(shown, ending)) << shown;
      EXPECT_LT(shown.find(warning), shown.find(ending)) << shown;
    } else {
      read_global(f);
      EXPECT_FALSE(contains(f.con.shown(), "Warning")) << f.con.shown();
    }
    EXPECT_EQ(f.s.iopt, c.iopt) << c.body.front();
  }
}

// Every other global line ends the run at once on a bad or missing value, naming the file and
// the line.
TEST(ReadParParser, ABadGlobalValueEndsTheRunNamingTheLine) {
  const std::string bad[] = {":itype, 1.5", ":itrace",    ":a1, x",       ":a2, 1e39",
                             ":lat, nan",   ":tton, inf", ":chnl(3), '1'"};
  for (const std::string& line : bad) {
    ParFixture f;
    f.write_par(global_file({":a3, 0.25", line, ":a4, 0.5"}));
    const Stop stop = test::stop_of([&] { read_global(f); });
    EXPECT_EQ(stop.kind(), Ending::io_error) << line;
    EXPECT_TRUE(contains(stop.what(), "unit 32, file par.csv, line 4")) << stop.what();
    EXPECT_EQ(f.s.par.a3, 0.25f);
    EXPECT_EQ(f.s.par.a4, 0.0f);  // the run ended before it
  }
}

TEST(ReadParParser, KeywordsAreComparedOverTheirOwnColumns) {
  ParFixture f;
  f.write_par(global_file({
      ":a1 0.5",          // without its comma: passed over
      ":a13, 3.0",        // not read
      ":A2, 4.0",         // other case: passed over
      " :a4, 4.0",        // indented: passed over
      ":a10 0.75",        // the blank after it does not matter
      ":latitude, 45.5",  // a longer word is read as the keyword it begins with
      ":a5, 0.9 ,# API",  // what follows the value is not read
      ":a6, 100.0",
      ":a6, 300.0",  // a second line's value stays
      ":a7,\t0.6",
  }));
  read_global(f);
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(p.a1, 0.0f);
  EXPECT_EQ(p.a13, 0.0f);
  EXPECT_EQ(p.a2, 0.0f);
  EXPECT_EQ(p.a4, 0.0f);
  EXPECT_EQ(p.a10, 0.75f);
  EXPECT_EQ(p.lat, 45.5f);
  EXPECT_EQ(p.a5, 0.9f);
  EXPECT_EQ(p.a6, 300.0f);
  EXPECT_EQ(p.a7, 0.6f);
}

TEST(ReadParParser, TheSectionSpanFollowsItsMarkers) {
  {
    // No closing marker: nothing is read.
    ParFixture f;
    f.write_par(lines({":GlobalParameters", ":a3, 0.5"}));
    read_global(f);
    EXPECT_EQ(f.s.par.a3, 0.0f);
    EXPECT_TRUE(contains(f.con.shown(), " EndGlobalParLine - line           0\n"));
  }
  {
    // No opening marker: every line before the closing one is looked at.
    ParFixture f;
    f.write_par(lines({":FileType, x", ":a3, 0.5", ":EndGlobalParameters", ":a4, 0.5"}));
    read_global(f);
    EXPECT_EQ(f.s.par.a3, 0.5f);
    EXPECT_EQ(f.s.par.a4, 0.0f);
  }
  {
    // A closing marker before the opening one: nothing is read.
    ParFixture f;
    f.write_par(lines({":EndGlobalParameters", ":a3, 0.5", ":GlobalParameters"}));
    read_global(f);
    EXPECT_EQ(f.s.par.a3, 0.0f);
  }
}

}  // namespace
}  // namespace zel
