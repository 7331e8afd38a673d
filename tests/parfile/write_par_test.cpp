#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/unit_numbers.h"
#include "parfile/parfile.h"
#include "runtime/freeform.h"
#include "support/exit_like_program.h"
#include "support/small_par_set.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::expect_stop;
using test::read_file;

const std::string kGoldenFile = ZEL_TEST_DATA "/parfile/two_classes_one_river.par";
constexpr int kUnit = 47;

// The row names and headings that a caller gives the classic layout.
void name_rows(ParameterSet& p) {
  const char* first[] = {"ds",  "dsfs", "rec", "ak",   "akfs", "retn", "ak2", "ak2fs",
                         "flz", "pwr",  "R1n", "R2n",  "r3",   "r3fs", "r4",  "chnl",
                         "fm",  "base", "fmn", "uadj", "tipm", "rho",  "whcl"};
  for (int i = 0; i < 23; ++i) p.TITLE(6 + i) = first[i];
  const char* second[] = {"flgev", "albe",  "alb",   "fpet",  "ftall", "flint",
                          "fcap",  "ffcap", "spore", "sublm", "tmpa2", "tmpa3",
                          "tton",  "lat",   "diff",  "hu",    "pres"};
  for (int i = 0; i < 17; ++i) p.TITLE(31 + i) = second[i];
  p.TITLE(51) = "ix001";
  p.TITLE(52) = "ix002";
  p.HEADING(2) = "interception capacity mm: jan to dec";
  p.HEADING(3) = "optimization: step, lower and upper limit, value";
  for (int m = 1; m <= 12; ++m) {
    p.DIFF(m) = 10.5f;
    p.HU(m) = 65.0f + static_cast<float>(m);
    p.PRES(m) = 101.3f;
  }
}

struct ClassicFixture : test::StateFixture {
  ClassicFixture() {
    test::fill_small_par_set(s, rt);
    s.PROGRAM_NAME = "zel";
    name_rows(s.par);
  }
};

std::string line_number(const std::string& text, int n) {
  std::size_t start = 0;
  for (int i = 1; i < n; ++i) start = text.find('\n', start) + 1;
  return text.substr(start, text.find('\n', start) - start);
}

TEST(WritePar, WritesNewParOfTheSmallSetByteForByte) {
  ClassicFixture f;
  test::write_file("new.par", test::repeated(std::string(120, 'x') + "\n", 100));
  write_par(f.s, f.rt, kUnit, 0);

  EXPECT_EQ(read_file("new.par"), read_file(kGoldenFile));
  EXPECT_EQ(f.con.shown(),
            "  new.par file written\n"
            " Closed unit=          47\n"
            " file name =new.par\n");
  EXPECT_FALSE(f.rt.units.is_open(kUnit));

  // What the call leaves set: the version, the channel type, and the names it stores, the
  // descriptions cut to their 40 characters.
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(p.ver, 9.5f);
  EXPECT_EQ(p.itype, 1);
  EXPECT_EQ(p.TITLE(70).view(), "Rlake");
  EXPECT_EQ(p.TITLE(90).view(), "pool ");
  EXPECT_EQ(p.title_comment(80).view(), "1=wMSE 2=SSE 3=wSSE 4=Dv 5=wDv 6=wSAE 7=");
  EXPECT_EQ(p.title_comment(68).view(), "bare ground equivalent veg height for ev");
  EXPECT_EQ(p.EVAP(1, 1), 3.5f);
}

// On the run log's unit the table goes into the log, between an echo of the file name and two
// empty lines; the log stays open and the version is left as it was.
TEST(WritePar, EchoModeWritesTheTableIntoTheRunLog) {
  ClassicFixture f;
  f.s.FLN(2) = "basin/par.csv";
  ASSERT_EQ(f.rt.units.open(unit::log, "zel_info.txt", FileStatus::replace), IoStatus::ok);
  f.rt.units.write(unit::log, list_checked("earlier line of the log"));
  write_par(f.s, f.rt, unit::log, 1);
  f.rt.units.write(unit::log, list_checked("later line of the log"));
  f.rt.units.close(unit::log);

  std::string table = read_file(kGoldenFile);
  table.replace(table.find("ver       9.500"), 15, "ver       0.000");
  EXPECT_EQ(read_file("zel_info.txt"),
            " earlier line of the log\n\n echo the parameter file fln=" + f.s.FLN(2).str() +
                "\n\n" + table + "\n\n later line of the log\n");
  EXPECT_EQ(f.con.shown(), "");
  EXPECT_EQ(f.s.par.ver, 0.0f);
  EXPECT_FALSE(std::filesystem::exists("new.par"));
}

// This program writes new.par whatever the flag; another program basin/new.par (flag 1, an
// existing folder) or the file connected to the unit.
TEST(WritePar, TheProgramNameAndTheFlagChooseTheFile) {
  struct Case {
    std::string program;
    int flag;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"zel", 1, "new.par"},
      {"ZEL", 1, "basin/new.par"},
      {"other", 0, "mine.par"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ClassicFixture f;
    f.s.PROGRAM_NAME = c.program;
    f.s.iopt = 2;
    std::filesystem::create_directory("basin");
    if (c.written == "mine.par") {
      ASSERT_EQ(f.rt.units.open(kUnit, "mine.par", FileStatus::replace), IoStatus::ok);
    }
    write_par(f.s, f.rt, kUnit, c.flag);
    std::string expected = read_file(kGoldenFile);
    expected.replace(expected.find("iopt          0"), 15, "iopt          2");
    EXPECT_EQ(read_file(c.written), expected);
    EXPECT_EQ(f.con.shown(), " param 14\n  new.par file written\n Closed unit=          47\n" +
                                 (" file name =" + c.written) + "\n param before return @ 9989\n");
    EXPECT_FALSE(f.rt.units.is_open(kUnit));
  }
}

TEST(WritePar, AFileThatCannotBeOpenedStopsTheRun) {
  {
    ClassicFixture f;
    std::filesystem::create_directory("new.par");  // in the way of the file
    expect_stop([&] { write_par(f.s, f.rt, kUnit, 0); }, Ending::failure,
                " Program aborted in write_par @ ~104");
    EXPECT_EQ(f.con.shown(), " on unit=          47\n\n");
  }
  {
    ClassicFixture f;
    f.s.PROGRAM_NAME = "another";
    expect_stop([&] { write_par(f.s, f.rt, kUnit, 1); }, Ending::failure,
                " Program aborted in write_par @ ~111");
    EXPECT_EQ(f.con.shown(), "  Error opening basin\\new.par file\n on unit=          47\n\n");
    EXPECT_FALSE(std::filesystem::exists("basin"));  // the folder is never made
  }
}

// An array the caller left unallocated ends the call part way with an index stop; new.par keeps
// every whole row built before it, and nothing of the row that stopped.
TEST(WritePar, AStopPartWayLeavesTheRowsBuiltBeforeIt) {
  struct Case {
    Array1<float> ParameterSet::*array;
    const char* name;
    std::string row;  // the row that stops
  };
  const Case cases[] = {
      {&ParameterSet::FLZ_O, "FLZ_O", "flz   "},
      {&ParameterSet::FTALLHGH, "FTALLHGH", "ftall   0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClassicFixture f;
    f.s.par.*c.array = Array1<float>(c.name);
    const Stop stop = test::stop_of([&] { write_par(f.s, f.rt, kUnit, 0); });
    EXPECT_EQ(stop.kind(), Ending::io_error);
    EXPECT_NE(std::string(stop.what()).find(c.name), std::string::npos) << stop.what();
    f.rt.units.close_all();  // as the program does when a stop ends the run

    EXPECT_EQ(read_file("new.par"), test::lines_before(read_file(kGoldenFile), c.row));
    EXPECT_EQ(f.con.shown(), "");
  }
}

// A table row holds at most 99 classes: more stop the run before any file is opened.
TEST(WritePar, MoreThan99ClassesStopBeforeAnythingIsOpened) {
  struct Case {
    std::int32_t classcount, nrvr;
    std::string text;
  };
  const std::vector<Case> cases = {
      {100, 1, "100 land-cover classes; the classic parameter file holds at most 99"},
      {2, 150, "150 river classes; the classic parameter file holds at most 99"},
  };
  for (const Case& c : cases) {
    ClassicFixture f;
    f.s.classcount = c.classcount;
    f.s.nrvr = c.nrvr;
    expect_stop([&] { write_par(f.s, f.rt, kUnit, 0); }, Ending::failure,
                "Program aborted in write_par: " + c.text);
    EXPECT_FALSE(std::filesystem::exists("new.par"));
    EXPECT_FALSE(f.rt.units.is_open(kUnit));
  }
}

// Without classes a name line is empty and a table row holds its name alone; the channel row
// keeps its five values. Values too wide for their fields show asterisks.
TEST(WritePar, RowsWithoutClassesAndValuesTooWide) {
  ClassicFixture f;
  f.s.nrvr = 0;
  f.s.par.nzel = 0;
  f.s.par.a1 = 1.0e6f;
  f.s.par.PRES(12) = 1000.0f;
  f.s.par.H(12, 1) = 100.0f;
  write_par(f.s, f.rt, kUnit, 0);
  const std::string text = read_file("new.par");
  EXPECT_EQ(line_number(text, 15), "a1   **********     ice cover weighting factor              ");
  EXPECT_EQ(line_number(text, 27), "");
  EXPECT_EQ(line_number(text, 28), "flz  ");
  EXPECT_EQ(line_number(text, 53), "chnl  0.100E+01 0.110E+01 0.120E+01 0.900E+00 0.800E+00");
  EXPECT_EQ(line_number(text, 83),
            "pres 101.3101.3101.3101.3101.3101.3101.3101.3101.3101.3101.3*****");
  EXPECT_EQ(line_number(text, 85),
            "ix001 1.00 1.00 1.50 2.00 2.50 3.00 3.00 3.00 2.50 2.00 1.50*****");
  // No river-class limit rows: the land-class rows are followed by the global rows.
  EXPECT_EQ(line_number(text, 112), "a5      0.100E-02   0.950E+00   0.999E+00   0.985E+00");
}

// Nothing in the system names the class rows or fills the headings: they are blank.
TEST(WritePar, RowNamesAndHeadingsNobodyGaveAreBlank) {
  test::StateFixture f;
  test::fill_small_par_set(f.s, f.rt);
  f.s.PROGRAM_NAME = "zel";
  write_par(f.s, f.rt, kUnit, 0);
  const std::string text = read_file("new.par");
  EXPECT_EQ(line_number(text, 28), "      0.100E-05");
  EXPECT_EQ(line_number(text, 84), std::string(80, ' '));
  EXPECT_EQ(line_number(text, 85),
            "      1.00 1.00 1.50 2.00 2.50 3.00 3.00 3.00 2.50 2.00 1.50 1.00");
  EXPECT_EQ(line_number(text, 83),
            "       0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0  0.0");
}

// A disk that is full: the run ends with the unit layer's message and a status other than 0.
TEST(WriteParDeathTest, AFailedWriteEndsTheProgramWithAnIoStatus) {
  ClassicFixture f;
  ASSERT_EQ(::symlink("/dev/full", "new.par"), 0);
  EXPECT_EXIT(test::exit_like_program(f.rt, [&] { write_par(f.s, f.rt, kUnit, 0); }),
              testing::ExitedWithCode(2),
              "I/O error: write failed \\(No space left on device\\) unit 47, file new.par");
}

}  // namespace
}  // namespace zel
