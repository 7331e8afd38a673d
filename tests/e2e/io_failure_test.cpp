// A run whose outputs cannot be written never ends as a success: a full disk, a file-size limit
// or standard output that takes nothing end it with status 2 and a message naming the file, and
// so does every output that cannot be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::read_file;
using test::write_file;

// The 4 x 3 map with the answers file, ready to run to its end.
void set_up_run() {
  write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  write_file("zel_responses.txt",
             test::lines(test::with_lines(test::answers_file_lines(),
                                          {{5, "no_outlets_&_locations        0"}})));
}

const std::string kTyped = "\ny\n" + test::repeated("n\n", 200);

struct Shell {
  int status = -1;
  std::string err;
};

// Runs zel through the shell: `launcher` goes before the program, `out` takes standard output.
// Past a file-size limit a write fails, instead of raising the signal that ends the process.
Shell run_in_shell(const std::string& launcher, const std::string& out) {
  write_file("typed.txt", kTyped);
  const std::string cmd = "sh -c \"trap '' XFSZ; exec " + launcher + " '" + ZEL_BINARY +
                          "' < typed.txt > " + out + " 2> err.txt\"";
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file("err.txt")};
}

TEST(IoFailure, ARunLogThatCannotTakeItsLastRecordsEndsWithStatus2) {
  test::TempDir dir;
  set_up_run();
  // The run log is written at the end of the run, when its unit is closed: the disk is full then.
  std::filesystem::create_symlink("/dev/full", "zel_info.txt");
  const test::RunResult r = test::run_zel(kTyped);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "I/O error: write failed (No space left on device) unit 51, file zel_info.txt\n");
}

TEST(IoFailure, AFileSizeLimitEndsTheRunWithStatus2NamingTheFile) {
  test::TempDir dir;
  set_up_run();
  // Files of at most 512 bytes (room for the messages on standard error): the first file closed
  // during the run fails its last flush and stops the run, and the run log, closed at its end,
  // reports its own failure after it.
  const Shell r = run_in_shell("prlimit --fsize=512", "/dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "I/O error: write failed (File too large) unit 1002, file next.xyz\n"
            "I/O error: write failed (File too large) unit 51, file zel_info.txt\n");
}

TEST(IoFailure, StandardOutputThatTakesNothingEndsTheRunWithStatus2) {
  test::TempDir dir;
  set_up_run();
  const Shell r = run_in_shell("", "/dev/full");
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(
      r.err, "I/O error: write failed (No space left on device) unit 6, file standard output\n"))
      << r.err;
}

using test::kExamples;

// An r2s grid of 2 x 2 pixels of 35 km over the example's map, rows from the north.
std::string example_r2s(const std::string& north_row, const std::string& south_row) {
  return test::repeated("#\n", 12) +
         ":Projection UTM\n:Ellipsoid NAD83\n:Zone 17\n#\n"
         ":xOrigin 455000.0\n:yOrigin 4810000.0\n#\n"
         ":xCount 2\n:yCount 2\n:xDelta 35000.0\n:yDelta 35000.0\n#\n:EndHeader\n" +
         north_row + "\n" + south_row + "\n";
}

// The example set-up with every optional output asked for: non-contributing areas (nca.xyz),
// DEM statistics (elv_means.r2c, elv_max.r2c), the parameter file (new_ch_par.r2c, fort.63,
// fort.98) and, typed at the console, the ordering for parallel computing (LoopsByOrder.txt,
// fort.1000, fort.1003); one outlet, so the river profiles are written too.
void set_up_every_output() {
  for (const char* name : {"dora.map", "class_combine.csv", "dora_par.csv"})
    write_file(name, read_file(kExamples + name));
  write_file("zel_responses.txt", test::lines(test::with_lines(
                                      test::lines_of(read_file(kExamples + "zel_responses.txt")),
                                      {{10, "adjust_frac_y|n               y"},
                                       {11, "nca_choice_1|2                1"},
                                       {12, "%_to_use(choice_1)               50.0"},
                                       {14, "create_max|mean.r2c_y~n       y"}})));
  write_file("nca.r2s", example_r2s("1 0", "0 1"));
  write_file("dem.r2s", example_r2s("400 500", "300 350"));
}

// Yes to the ordering for parallel computing, to removing the blank rows and columns and to the
// numbers proposed; an empty line for every pause.
const std::string kEveryOutputTyped = test::typed_answers({"y", "y", "y"});

// The fort files of the folder, without the lines of the grid writer's report of a file it
// could not open (on fort.98, as the diagnostics of that writer go).
std::map<std::string, std::string> fort_files_of_folder() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with("fort.") || !entry.is_regular_file()) continue;
    std::string& text = files[name];
    for (const std::string& line : test::lines_of(read_file(name)))
      if (!line.starts_with(" Error: ")) text += line + "\n";
  }
  return files;
}

// Every output that a run fails to open ends it naming the unit, the file and the reason:
// the unit layer's message with status 2, or after the program's own stop text for that file,
// with its status 1. A folder of the output's name stands in the way. Nothing is sent to a fort
// file instead: the fort files a failed run leaves hold the start of what a whole run writes to
// them, and no more.
TEST(IoFailure, AnOutputThatCannotBeOpenedEndsTheRunNamingIt) {
  std::map<std::string, std::string> whole_run_fort_files;
  struct Case {
    std::string file;
    int unit;
    int status;
    std::string stop;  // the program's own stop text before the unit layer's message
  };
  const std::string report = " Program ZEL aborted\n";
  const std::string chainage = "Program aborted @ 992, can`t open chainage.dat file\n";
  const std::vector<Case> cases = {
      {"new_format.shd", 36, 1, report},
      {"old_format.shd", 37, 1, report},
      {"ssdata.out", 38, 1, report},
      {"zel_info.txt", 51, 1, report},
      {"LoopsByOrder.txt", 99, 2, ""},
      {"fort.1000", 1000, 2, ""},
      {"fort.1003", 1003, 2, ""},
      {"fort.1004", 1004, 2, ""},
      {"next.xyz", 1002, 2, ""},
      {"rank_n2.xyz", 1005, 2, ""},
      {"nca.xyz", 200, 2, ""},
      {"fort.98", 98, 2, ""},
      {"fort.63", 63, 2, ""},
      {"new_shd.r2c", 41, 1, " Program ZEL aborted @ 1966\n"},
      {"elv_means.r2c", 99, 1, "in write_r2c @ L83\n"},
      {"elv_max.r2c", 99, 1, "in write_r2c @ L83\n"},
      {"new_ch_par.r2c", 41, 1, " Program ZEL aborted @ 2358\n"},
      {"kzr_spec.new", 99, 2, ""},
      {"new.pdl", 33, 1, "program aborted in inpgrd @ 44\n"},
      {"1D_reach_locations.xyz", 999, 2, ""},
      {"profil01.dat", 98, 2, ""},
      {"river01.xyz", 99, 1, chainage},
      {"profil10.dat", 98, 2, ""},
      {"river10.xyz", 99, 1, chainage},
  };
  {
    SCOPED_TRACE("the set-up writes every one of these outputs");
    test::TempDir dir;
    set_up_every_output();
    const test::RunResult r = test::run_zel(kEveryOutputTyped);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const Case& c : cases) EXPECT_TRUE(std::filesystem::is_regular_file(c.file)) << c.file;
    whole_run_fort_files = fort_files_of_folder();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::TempDir dir;
    set_up_every_output();
    std::filesystem::create_directory(c.file);
    const test::RunResult r = test::run_zel(kEveryOutputTyped);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.stop + "I/O error: cannot open (Is a directory) unit " +
                         std::to_string(c.unit) + ", file " + c.file + "\n");
    EXPECT_FALSE(contains(r.out, "finished writing " + c.file)) << r.out;
    for (const auto& [name, text] : fort_files_of_folder()) {
      ASSERT_TRUE(whole_run_fort_files.contains(name)) << name << " holds:\n" << text;
      EXPECT_TRUE(whole_run_fort_files.at(name).starts_with(text)) << name;
    }
  }
}

}  // namespace
}  // namespace zel
