// Whole runs of the zel binary: the bundled example from its start to its normal end, and the
// endings that come before the closing report.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "generator/closing_lines.h"
#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::read_file;

using test::kExampleInputs;

std::set<std::string> files_of_folder() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.insert(entry.path().filename().string());
  return names;
}

// The ten river profiles, each in its two files.
std::vector<std::string> profile_files() {
  std::vector<std::string> names;
  for (int k = 1; k <= 10; ++k) {
    const std::string nn = (k < 10 ? "0" : "") + std::to_string(k);
    names.push_back("profil" + nn + ".dat");
    names.push_back("river" + nn + ".xyz");
  }
  return names;
}

// The example set-up in the working folder; `typed` is what the console is given.
test::RunResult run_example(const std::string& typed) {
  test::write_example_inputs();
  return test::run_zel(typed);
}

// The example writes every file of a run with one outlet and ends with the closing report of a
// clean map: no other file, ssdata.out empty, and each river the same in its two files.
TEST(WholeRun, TheBundledExampleRunsToItsNormalEnd) {
  test::TempDir dir;
  const test::RunResult r = run_example(test::example_console_answers());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(r.out.ends_with(lines(test::clean_closing_report_lines()))) << r.out;

  std::set<std::string> expected = {
      "new_shd.r2c", "new_format.shd", "old_format.shd", "zel_info.txt", "kzr_spec.new",
      "new.pdl",     "next.xyz",       "rank_n2.xyz",    "fort.1004",    "1D_reach_locations.xyz",
      "ssdata.out",  "new_ch_par.r2c", "fort.63",        "fort.98"};
  for (const std::string& name : kExampleInputs) expected.insert(name);
  for (const std::string& name : profile_files()) expected.insert(name);
  // As lines, so that a failure shows the whole lists.
  const std::set<std::string> found = files_of_folder();
  EXPECT_EQ(lines({found.begin(), found.end()}), lines({expected.begin(), expected.end()}));
  EXPECT_EQ(read_file("ssdata.out"), "");
  EXPECT_NE(read_file("1D_reach_locations.xyz"), "");
  for (int k = 0; k < 20; k += 2) {
    const std::string profile = read_file(profile_files()[k]);
    EXPECT_NE(profile, "") << profile_files()[k];
    EXPECT_EQ(read_file(profile_files()[k + 1]), profile) << profile_files()[k + 1];
  }
  EXPECT_EQ(test::lines_of(read_file("kzr_spec.new")).size(), 22u + 16u * 5u);
}

// examples/console_answers.txt holds just what the run reads: without its last line the run ends
// at the end of standard input.
TEST(WholeRun, TheExampleConsoleAnswersHaveNoSpareLine) {
  test::TempDir dir;
  const std::string typed = test::example_console_answers();
  ASSERT_TRUE(typed.ends_with("\n"));
  const std::string all_but_the_last_line =
      typed.substr(0, typed.rfind('\n', typed.size() - 2) + 1);
  const test::RunResult r = run_example(all_but_the_last_line);
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(contains(r.err, "end of file while reading unit 5, file standard input")) << r.err;
}

// Runs of the 4 x 3 test map that end before the closing report, each with its status and
// message, and the files of the last phase that it leaves.
TEST(WholeRun, EndingsBeforeTheClosingReport) {
  struct Case {
    const char* name;
    std::string map, outlets;
    int status;
    std::string err, last_shown;  // the message, and the end of the console
    std::vector<std::string> written, not_written;
    bool empty_reach_file = false;
  };
  std::vector<std::string> rivers_after_the_first = profile_files();
  rivers_after_the_first.erase(rivers_after_the_first.begin(), rivers_after_the_first.begin() + 2);
  const std::vector<Case> cases = {
      // Grids 5 and 8, both draining into grid 9: no profiles, an empty reach file.
      {"two chosen outlets",
       test::map_fixture("ensim_4x3.map"),
       "2       5       8",
       0,
       "Normal ending @ 3807\n",
       lines({" Please see zel_info.txt for information re: this run"}),
       {"1D_reach_locations.xyz", "new_shd.r2c", "kzr_spec.new", "new.pdl"},
       profile_files(),
       true},
      // A second receiving cell at the north-east corner, higher than basin grids and draining
      // into one of them: as rank 7 it is a grid of zero fraction with a receiving grid.
      {"a zero-fraction grid with a receiving grid",
       test::map_fixture_with("ensim_4x3.map",
                              {{"elevation\n50 45 40 0\n", "elevation\n50 45 40 35\n"},
                               {"drainage direction\n3 3 4 0\n", "drainage direction\n3 3 4 5\n"}}),
       "0",
       1,
       "Program aborted in ZEL @ 3836\n",
       lines({" All receiving grids must be at the same elv.", ""}),
       {"new_shd.r2c", "kzr_spec.new", "new.pdl"},
       {"1D_reach_locations.xyz", "profil01.dat"}},
      // Row 2, column 3 drains into the outlet beside row 1, column 3: river 1 is written, and
      // the tributary search meets the outlet of the map.
      {"a second grid draining into the outlet",
       test::map_fixture_with("ensim_4x3.map", {{"drainage direction\n3 3 4 0\n3 3 4 0\n",
                                                 "drainage direction\n3 3 4 0\n3 3 3 0\n"}}),
       "0",
       1,
       "Program ended in zel @ 2953\n",
       lines({" new_shd.r2c and new_format.shd have been written", ""}),
       {"1D_reach_locations.xyz", "profil01.dat", "river01.xyz"},
       rivers_after_the_first},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::write_file("dora.map", c.map);
    test::write_file("zel_responses.txt",
                     test::answers_file({{5, "no_outlets_&_locations        " + c.outlets}}));
    const test::RunResult r = test::run_zel(test::typed_answers({"n", "n"}));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_TRUE(r.out.ends_with(c.last_shown)) << r.out;
    for (const std::string& name : c.written) EXPECT_TRUE(std::filesystem::exists(name)) << name;
    for (const std::string& name : c.not_written)
      EXPECT_FALSE(std::filesystem::exists(name)) << name;
    if (c.empty_reach_file) {
      EXPECT_EQ(read_file("1D_reach_locations.xyz"), "");
    }
  }
}

}  // namespace
}  // namespace zel
