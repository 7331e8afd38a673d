#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "parfile/parfile.h"
#include "support/exit_like_program.h"
#include "support/small_par_set.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::expect_stop;
using test::read_file;

const std::string kGoldenFile = ZEL_TEST_DATA "/parfile/two_classes_one_river.csv";
constexpr int kUnit = 44;

struct WriterFixture : test::StateFixture {
  WriterFixture() { test::fill_small_par_set(s, rt); }
  // Writes FILENAME(k) = name.
  void write(int k, const std::string& name) {
    s.par.FILENAME(k) = name;
    write_par_10(s, rt, kUnit, k);
  }
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    out.push_back(text.substr(start, nl - start));
  }
  if (start < text.size()) out.push_back(text.substr(start));
  return out;
}

std::vector<std::string> golden_lines() {
  return split_lines(read_file(kGoldenFile));
}

// The line that starts with `prefix`; the test fails when there is none.
std::string line_of(const std::string& text, const std::string& prefix) {
  for (const std::string& line : split_lines(text)) {
    if (line.starts_with(prefix)) return line;
  }
  ADD_FAILURE() << "no line starts with " << prefix;
  return {};
}

// `lines` with the first line that starts like `line` (up to its first blank or comma after the
// keyword) replaced by it.
void replace_line(std::vector<std::string>& lines, const std::string& line) {
  const std::string keyword = line.substr(0, line.find_first_of(", "));
  for (std::string& l : lines) {
    if (l.starts_with(keyword)) {
      l = line;
      return;
    }
  }
  ADD_FAILURE() << "no line for " << keyword;
}

void insert_after(std::vector<std::string>& lines, const std::string& prefix,
                  const std::string& line) {
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->starts_with(prefix)) {
      lines.insert(it + 1, line);
      return;
    }
  }
  ADD_FAILURE() << "no line starts with " << prefix;
}

// Files beyond `bytes` cannot grow while it lives: a disk that fills up.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : old_handler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

// The file of the small set; an older, longer file of the same name leaves no tail.
TEST(WriteParTen, WritesTheSmallSetByteForByte) {
  WriterFixture f;
  test::write_file("small.csv", test::repeated(std::string(99, 'x') + "\n", 200));
  f.write(7, "small.csv");

  EXPECT_EQ(read_file("small.csv"), read_file(kGoldenFile));
  EXPECT_EQ(f.con.shown(), " small.csv" + std::string(41, ' ') + "written\n");
  EXPECT_FALSE(f.rt.units.is_open(kUnit));

  // The channel type is truncated from its real copy; the version is set; the monthly
  // evapotranspiration is cleared; the multipliers and rates written are not changed.
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(p.itype, 1);
  EXPECT_EQ(p.ver, 10.1f);
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(p.EVAP(1, m), 0.0f);
    EXPECT_EQ(p.EVAP(2, m), 0.0f);
  }
  EXPECT_EQ(p.FRATIO(1), 1.2f);
  EXPECT_EQ(p.SUBLIM_RATE(1), 0.0625f);
  EXPECT_EQ(p.sublimation_mode, 2);
}

// Slot 0 writes to the unit the caller opened; 25 and 26 add the optimisation switch, and 26
// writes multipliers of 1 and the capacities times their multipliers. The closing line shows the
// first 50 characters of the name (none for slot 0).
TEST(WriteParTen, TheSlotChoosesTheFileAndTheLinesThatVary) {
  const std::string long_name = "a_parameter_file_whose_name_runs_past_fifty_characters.csv";
  struct Case {
    int k;
    std::string name;
    std::vector<std::string> inserted_after_maxn;
    std::vector<std::string> replaced;
    std::string closing;
  };
  const std::vector<Case> cases = {
      {0, "mine.csv", {}, {}, std::string(50, ' ')},
      {25, long_name, {":ddsflg,      1,# 0=single run  1=DDS "}, {}, long_name.substr(0, 50)},
      {26,
       "opt.csv",
       {":ddsflg,      0,# 0=single run  1=DDS "},
       {":fratio,              1.00    ,    1.00    ,# int. capacity multiplier",
        ":IntCap_Jan,             1.200,       0.000,# interception capacity jan mm",
        ":IntCap_Feb,             1.200,       0.000,# interception capacity feb mm",
        ":IntCap_Mar,             1.800,       0.000,# interception capacity mar mm",
        ":IntCap_Apr,             2.400,       0.400,# interception capacity apr mm",
        ":IntCap_May,             3.000,       0.800,# interception capacity may mm",
        ":IntCap_Jun,             3.600,       1.200,# interception capacity jun mm",
        ":IntCap_Jul,             3.600,       1.600,# interception capacity jul mm",
        ":IntCap_Aug,             3.600,       1.600,# interception capacity aug mm",
        ":IntCap_Sep,             3.000,       0.800,# interception capacity sep mm",
        ":IntCap_Oct,             2.400,       0.000,# interception capacity oct mm",
        ":IntCap_Nov,             1.800,       0.000,# interception capacity nov mm",
        ":IntCap_Dec,             1.200,       0.000,# interception capacity dec mm"},
       "opt.csv" + std::string(43, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("k = " + std::to_string(c.k));
    WriterFixture f;
    f.s.iopt = 2;
    if (c.k == 0) {
      ASSERT_EQ(f.rt.units.open(kUnit, c.name, FileStatus::replace), IoStatus::ok);
      write_par_10(f.s, f.rt, kUnit, 0);
    } else {
      f.write(c.k, c.name);
    }
    std::vector<std::string> expected = golden_lines();
    for (const std::string& line : c.inserted_after_maxn) insert_after(expected, ":maxn,", line);
    for (const std::string& line : c.replaced) replace_line(expected, line);
    EXPECT_EQ(read_file(c.name), test::lines(expected));
    EXPECT_EQ(f.con.shown(), " " + c.closing + "written\n param before return @ 9989\n");
    EXPECT_FALSE(f.rt.units.is_open(kUnit));
    EXPECT_EQ(f.s.par.FRATIO(2), 0.8f);
  }
}

// The factor is written as held; a rate (also when neither was read) per day, with its limits.
TEST(WriteParTen, TheSublimationLinesFollowWhatTheSetHolds) {
  struct Case {
    int mode;
    std::string line;
    std::string absent;
    std::string upper_limits;
  };
  const std::vector<Case> cases = {
      {1, ":sublim_factor,          0.500,       0.250,# sublimation factor ratio", ":sublim_rate",
       ":subhgh,             0.125    ,   0.625E-01,"},
      {2, ":sublim_rate,            1.500,       0.750,# sublimation rate mm/day", ":sublim_factor",
       ":subhgh,              3.00    ,    1.50    ,"},
      {0, ":sublim_rate,            1.500,       0.750,# sublimation rate mm/day", ":sublim_factor",
       ":subhgh,              3.00    ,    1.50    ,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    WriterFixture f;
    f.s.par.sublimation_mode = c.mode;
    test::set_values(f.s.par.SUBLIM_FACTOR, {0.5f, 0.25f});
    f.write(1, "sub.csv");
    const std::string text = read_file("sub.csv");
    EXPECT_EQ(line_of(text, c.line.substr(0, 10)), c.line);
    EXPECT_FALSE(contains(text, c.absent));
    EXPECT_EQ(line_of(text, ":subhgh,"), c.upper_limits);
    EXPECT_EQ(line_of(text, ":subdlt,"), ":subdlt,             0.100E-01,   0.100E-01,");
    EXPECT_EQ(f.s.par.SUBHGH(1), 0.125f);
  }
}

TEST(WriteParTen, ValuesTooWideForTheirFieldsFillThemWithAsterisks) {
  WriterFixture f;
  f.s.par.elvref = 1.0e7f;
  f.s.par.maxn = 12345678;
  f.s.par.SNOCAP(1) = 1.0e9f;
  f.s.par.IDUMP(2) = -12345678;
  f.write(1, "wide.csv");
  const std::string text = read_file("wide.csv");
  EXPECT_EQ(line_of(text, ":elvref,"), ":elvref,      **********,# reference elevation");
  EXPECT_EQ(line_of(text, ":maxn,"), ":maxn,  *******,# max no of trials");
  EXPECT_EQ(line_of(text, ":snocap,"),
            ":snocap,          ************,     500.000,# max swe before redistribution");
  EXPECT_EQ(
      line_of(text, ":idump,"),
      ":idump,                      1,   -12345678,# receiving class for snow redistribution");
}

// The members that no line of a file fills are allocated with the reader's groups and hold
// zeros until a caller sets them.
TEST(WriteParTen, MembersNoFileFillsAreWrittenAsZeros) {
  test::StateFixture f;
  f.s.classcount = 2;
  f.s.nrvr = 1;
  f.s.na = 3;
  f.s.RIVTYPE.allocate(3);
  f.s.par.NSDC.allocate(2);
  f.s.par.SNOCAP.allocate(2);
  f.s.par.IDUMP.allocate(2);
  allocate_parameter_set(f.s, f.rt);
  f.s.par.FILENAME(1) = "zeros.csv";
  write_par_10(f.s, f.rt, kUnit, 1);
  const std::string text = read_file("zeros.csv");
  EXPECT_EQ(line_of(text, ":fpfactor,"),
            ":fpfactor,            0.00    ,# average area of zero flow pools");
  EXPECT_EQ(line_of(text, ":a13,"), ":a13,              0.000,# ");
  EXPECT_EQ(line_of(text, ":rainsnowtemphgh,"), ":rainsnowtemphgh,     0.00    ");
  EXPECT_EQ(line_of(text, ":poolhgh,"), ":poolhgh,            0.00    ,");
  EXPECT_EQ(line_of(text, ":widepdlt,"), ":widepdlt,            0.00    ,");
  EXPECT_EQ(line_of(text, ":sdcdlow,"), ":sdcdlow,             0.00    ,    0.00    ,");
  EXPECT_EQ(line_of(text, ":RiverClassName,"), ":RiverClassName,              ,");
}

// A map without river classes: the river-class lines carry their lead and trail, no value.
TEST(WriteParTen, RiverClassLinesWithoutRiverClassesHoldNoValue) {
  WriterFixture f;
  f.s.nrvr = 0;
  f.write(1, "dry.csv");
  const std::string text = read_file("dry.csv");
  EXPECT_EQ(line_of(text, ":RiverClasses,"), ":RiverClasses,           0");
  EXPECT_EQ(line_of(text, ":RiverClassName,"), ":RiverClassName,  ");
  EXPECT_EQ(line_of(text, ":flz,"), ":flz,             # lower zone oefficient");
  EXPECT_EQ(line_of(text, ":pooldlt,"), ":pooldlt,        ");
  EXPECT_EQ(split_lines(text).size(), golden_lines().size());
}

TEST(WriteParTen, AFileThatCannotBeOpenedStopsTheRun) {
  WriterFixture f;
  const std::string name = "no_such_folder/par.csv";
  expect_stop([&] { f.write(3, name); }, Ending::failure,
              " Program aborted in write_par_10 @ ~104");
  EXPECT_EQ(f.con.shown(), "  Error opening" + name + std::string(256 - name.size(), ' ') +
                               "\n on unit=          44\n"
                               "\n"
                               " When this happens, output files ended up read only\n"
                               " Delete all files in the debug directory & \n"
                               " delete all most recent output files in the \n"
                               " results directory and try again\n"
                               "\n");
  // Only the entry values are set.
  EXPECT_EQ(f.s.par.ver, 10.1f);
  EXPECT_EQ(f.s.par.itype, 1);
  EXPECT_EQ(f.s.par.EVAP(1, 1), 3.5f);
}

// An array the caller left unallocated ends the call part way with an index stop; the file
// keeps every whole line built before it, and nothing of the line that stopped.
TEST(WriteParTen, AStopPartWayLeavesTheLinesBuiltBeforeIt) {
  struct Case {
    Array1<float> ParameterSet::*array;
    const char* name;
    std::string line;  // the line that stops
  };
  const Case cases[] = {
      {&ParameterSet::FLZ_O, "FLZ_O", ":flz,"},
      {&ParameterSet::SDCDDLT, "SDCDDLT", ":sdcddlt,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriterFixture f;
    f.s.par.*c.array = Array1<float>(c.name);
    const Stop stop = test::stop_of([&] { f.write(7, "small.csv"); });
    EXPECT_EQ(stop.kind(), Ending::io_error);
    EXPECT_TRUE(contains(stop.what(), c.name)) << stop.what();
    f.rt.units.close_all();  // as the program does when a stop ends the run

    EXPECT_EQ(read_file("small.csv"), test::lines_before(read_file(kGoldenFile), c.line));
    EXPECT_FALSE(contains(f.con.shown(), "written"));
  }
}

// The first line is the one write the writer tests itself: a file it cannot write stops the run
// with the system's status and the file's name (none for the caller's unit).
TEST(WriteParTen, AFirstLineThatCannotBeWrittenStopsTheRun) {
  for (const int k : {3, 0}) {
    SCOPED_TRACE("k = " + std::to_string(k));
    WriterFixture f;
    f.s.par.FILENAME(3) = "/dev/full";
    if (k == 0) {
      ASSERT_EQ(f.rt.units.open(kUnit, "/dev/full", FileStatus::unknown), IoStatus::ok);
    }
    expect_stop([&] { write_par_10(f.s, f.rt, kUnit, k); }, Ending::failure,
                "program aborted in write_par @ 160");
    const std::string name = k == 0 ? "" : "/dev/full";
    EXPECT_EQ(f.con.shown(), " ios =           28\n error writing " + name +
                                 std::string(256 - name.size(), ' ') +
                                 "\n Check if files in results are write protect\n");
    EXPECT_EQ(f.s.par.EVAP(1, 1), 3.5f);
  }
}

// A disk that fills after the first line: the run ends with the unit layer's message, never
// with the closing "written" line.
TEST(WriteParTen, ALaterFailedWriteEndsTheRunWithTheUnitLayersError) {
  WriterFixture f;
  const std::optional<Stop> stop = test::caught_stop([&] {
    FileSizeLimit limit(200);
    f.write(1, "full.csv");
  });

  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->kind(), Ending::io_error);
  EXPECT_STREQ(stop->what(), "I/O error: write failed (File too large) unit 44, file full.csv");
  EXPECT_FALSE(contains(f.con.shown(), "written"));
}

// The same failures as the program ends with them: a status other than 0.
TEST(WriteParTenDeathTest, AFailedWriteEndsTheProgramWithAFailureStatus) {
  WriterFixture f;
  EXPECT_EXIT(test::exit_like_program(f.rt, [&] { f.write(1, "/dev/full"); }),
              testing::ExitedWithCode(1), "program aborted in write_par @ 160");
  EXPECT_EXIT(test::exit_like_program(f.rt,
                                      [&] {
                                        FileSizeLimit limit(200);
                                        f.write(1, "full.csv");
                                      }),
              testing::ExitedWithCode(2), "write failed \\(File too large\\) unit 44");
}

}  // namespace
}  // namespace zel
