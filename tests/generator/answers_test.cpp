/*
 * Tests how the answers of a run are settled. start_run reads the command argument and shows the
 * notices. answers_lines formats the 14 lines of zel_responses.txt, in an echo form and a file
 * form. settle_nca applies the rules for non-contributing areas. settle_answers reads the answers
 * file, or falls back to a typed dialogue. write_answers_file writes the file again. Console input
 * is scripted through ScriptedRuntime, and the stops a run ends with are caught and checked by
 * text and exit status: 1 for an abort the program chose, 2 for an input or I/O error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "generator/answers.h"
#include "generator/phases.h"
#include "runtime/stop.h"
#include "support/answers_file.h"
#include "support/scripted_runtime.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

using test::answers_file_lines;
using test::caught_stop;
using test::contains;
using test::read_file;
using test::with_lines;
using test::write_file;

// A state as the start of the run leaves it.
std::unique_ptr<ModelState> started_state() {
  // Gives the same sizes start_run gives, as checked in PreparesTheRunLongState..., so the
  // settling steps can index every outlet and inlet entry up to its limit.
  auto s = std::make_unique<ModelState>();
  s->FLN.allocate(601);
  s->LASTGRID.allocate(kOutletGridLimit + 1);
  s->INLETGRID.allocate(kInletGridLimit + 1);
  return s;
}

// The lines are joined by test::lines and written under the answers file's fixed name.
void write_answers_file_lines(const std::vector<std::string>& file_lines) {
  write_file("zel_responses.txt", test::lines(file_lines));
}

// Settles the answers of a state as the start of the run leaves it, the user typing what `con`
// holds; returns the stop the run ended with, if any.
std::optional<Stop> settle_started_state(test::ScriptedRuntime& con) {
  // A fresh state is used and then thrown away; only the stop matters to the callers.
  auto s = started_state();
  return caught_stop([&] { settle_answers(*s, con.rt()); });
}

// dir_ is built before the constructor body runs, so the files written there land in the temporary
// folder that the relative names of every test assume.
class AnswersTest : public ::testing::Test {
 protected:
  AnswersTest() {
    // Both files exist but are empty, so a check that dora.map exists passes; dora.map is the map
    // every answers file and dialogue here names.
    write_file("class_combine.csv", "");
    write_file("dora.map", "");
  }
  test::TempDir dir_;
  std::unique_ptr<ModelState> s_ = started_state();
};

// ---- start of the run

TEST(StartRun, TheArgumentSetsTheDebugLevelByItsLengthAndTheFrameHeadersByItsFirstLetter) {
  // Each case gives the arguments, the expected debug level iopt and the expected frame header
  // flag.
  struct Case {
    std::vector<std::string> args;
    int iopt;
    char frame_header_flag;
  };
  // With no argument, iopt is -1 and the flag is 'y'. A one-letter or empty argument gives 0 and a
  // two-letter one gives 2. Only a lower-case 'n' as the first letter gives 'n', and only the
  // first argument counts: {"ab", "n"} gives 2 and 'y'.
  for (const Case& c : std::vector<Case>{{{}, -1, 'y'},
                                         {{"n"}, 0, 'n'},
                                         {{"N"}, 0, 'y'},
                                         {{"nn"}, 2, 'n'},
                                         {{"7"}, 0, 'y'},
                                         {{"ab", "n"}, 2, 'y'},
                                         {{""}, 0, 'y'}}) {
    ModelState s;
    // The single newline answers the Enter pause after the notices.
    test::ScriptedRuntime con("\n");
    start_run(s, con.rt(), c.args);
    const std::string arg = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(s.iopt, c.iopt) << arg;
    EXPECT_EQ(s.frame_header_flag, c.frame_header_flag) << arg;
  }
}

TEST(StartRun, PreparesTheRunLongStateAndWaitsForEnterAfterTheNotices) {
  ModelState s;
  // Both fields are seeded non-zero so the test shows that start_run resets them.
  s.nrvr = 5;
  s.no_errors = 3;
  test::ScriptedRuntime con("\n");
  start_run(s, con.rt(), {});
  // The character fields are ten wide and padded with blanks.
  EXPECT_EQ(s.PROGRAM_NAME.str(), "zel       ");
  EXPECT_EQ(s.FLN.size(), 601);
  EXPECT_EQ(s.LASTGRID.size(), 101);   // 100 outlets and a spare entry, always 0
  EXPECT_EQ(s.INLETGRID.size(), 100);  // 99 inlets and a spare entry
  EXPECT_EQ(s.COORDSYS.str(), "unknown   ");
  EXPECT_EQ(s.datum1.str(), "unknown   ");
  EXPECT_EQ(s.zone.str(), "unknown   ");
  EXPECT_EQ(s.nrvr, 0);
  EXPECT_EQ(s.no_errors, 0);

  // The banner's first four lines are each 57 characters plus a newline, hence 4 * 58.
  const std::string shown = con.shown();
  EXPECT_EQ(shown.substr(0, 4 * 58),
            " ********************************************************\n"
            " *                                                      *\n"
            " *     Program ZEL Version 10.9     Nov. 23, 2015       *\n"
            " *               Revised  Aug. 29, 2023                 *\n");
  EXPECT_TRUE(contains(shown, "\n\n VERY IMPORTANT CHANGES:\n\n In the dora.map file\n"));
  EXPECT_TRUE(contains(shown, " To use olw way with no frame headers, \n"));
  const std::string end =
      " the release build of zel for working copies\n\n"
      "Hit enter to continue - Ctrl C to abort\n\n";
  EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

// With no input at all, the pause meets end of input and the run stops with status 2, naming
// standard input.
TEST(StartRun, EndOfInputAtThePauseEndsTheRunWithAReadErrorOnStandardInput) {
  ModelState s;
  test::ScriptedRuntime con("");
  auto stop = caught_stop([&] { start_run(s, con.rt(), {}); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exit_status(), 2);
  EXPECT_TRUE(contains(stop->what(), "standard input")) << stop->what();
}

// ---- the lines of the answers file

TEST(AnswersLines, EachLineHasItsKeyAndLayoutAndTheEchoShowsItsOwnSplitTypeKey) {
  auto s = started_state();
  s->version_no = 3;
  s->FN1 = "abcdefghijklmnopqrstuvwxyz0123456789.map";  // exactly 40 characters
  s->FLN(2) = "mypar.csv";
  s->author = "Nancy";
  s->no_inlets = 2;
  s->INLETGRID(1) = 482;
  s->INLETGRID(2) = 43;
  s->split_type = '1';
  s->slopemin = 1.0e-7f;
  s->nca_answer = 'y';
  s->nca_choice = 1;
  s->nca_use = 40.0f;
  s->dem_answer = 'y';
  // Each key is padded to 30 columns. Reals follow in F12.7, so slopemin 1.0e-7 shows as
  // 0.0000001, and text fields are padded to 40.
  const std::string expected =  // as gfortran writes these layouts
      "version_#                     3\n"
      "map_file_name                 abcdefghijklmnopqrstuvwxyz0123456789.map\n"
      "par_file_name                 mypar.csv                               \n"
      "initial                       Nancy                                   \n"
      "no_outlets_&_locations        0\n"
      "no_inlets_&_locations         2     482      43\n"
      "wetland_split_%                  0.0000000\n"
      "split_type_1|2                1\n"
      "min_allowed_slope                0.0000001\n"
      "adjust_frac_y|n               y\n"
      "nca_choice_1|2                1\n"
      "%_to_use(choice_1)              40.0000000\n"
      "nca_classes(1-3)(choice_2)    0\n"
      "create_max|mean.r2c_y~n       y\n";
  EXPECT_EQ(answers_lines(*s, SplitTypeKey::echo).text, expected);
  // The file form differs from the echo in one place only: its split-type key has '~' where the
  // echo has '|'.
  std::string in_file = expected;
  // 14 is the length of the key "split_type_1|2".
  in_file.replace(in_file.find("split_type_1|2"), 14, "split_type_1~2");
  EXPECT_EQ(answers_lines(*s, SplitTypeKey::file).text, in_file);
}

// Split the 14 lines of the file.
std::vector<std::string> lines_of(const std::string& text) {
  // Text after the last newline is dropped, so a final line without a newline is not counted.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(text.substr(start, nl - start));
  }
  return lines;
}

// A number wider than its field comes after one blank beyond the usual start column. For example
// 1000.0 fills F12.7 and starts right after column 30, while 12345.5 needs 13 characters and
// starts one column later, so it stays apart from the key.
TEST(AnswersLines, ValuesTooWideForTheirFieldsAreWrittenWholeSoTheNextRunReadsThemBack) {
  struct Case {
    const char* what;
    std::function<void(ModelState&)> set;
    int line;  // 1-based line of the file
    std::string expected;
  };
  const std::string name45 = "a_rather_long_folder_name_and_a_long_name.map";
  const std::vector<Case> cases = {
      {"name over 40 characters", [&](ModelState& s) { s.FN1 = name45; }, 2,
       "map_file_name                 " + name45},
      {"par name over 40 characters", [&](ModelState& s) { s.FLN(2) = name45; }, 3,
       "par_file_name                 " + name45},
      {"real that fills F12.7", [](ModelState& s) { s.split = 1000.0f; }, 7,
       "wetland_split_%               1000.0000000"},
      {"negative real that fills F12.7", [](ModelState& s) { s.split = -999.5f; }, 7,
       "wetland_split_%               -999.5000000"},
      {"real too wide for F12.7", [](ModelState& s) { s.split = 12345.5f; }, 7,
       "wetland_split_%                12345.5000000"},
      {"negative real too wide", [](ModelState& s) { s.slopemin = -1000.25f; }, 9,
       "min_allowed_slope              -1000.2500000"},
      {"large percentage", [](ModelState& s) { s.nca_use = 1.0e7f; }, 12,
       "%_to_use(choice_1)             10000000.0000000"},
      {"integer that fills I5", [](ModelState& s) { s.nca_choice = -9999; }, 11,
       "nca_choice_1|2            -9999"},
      {"integer too wide for I5", [](ModelState& s) { s.nca_choice = 123456; }, 11,
       "nca_choice_1|2             123456"},
  };
  for (const Case& c : cases) {
    auto s = started_state();
    c.set(*s);
    const std::vector<std::string> lines = lines_of(answers_lines(*s, SplitTypeKey::file).text);
    // Even with a value that overflows its field, the file must keep exactly 14 lines.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[c.line - 1], c.expected) << c.what;
  }
}

// ---- settlement of the non-contributing-area answers, as read from a file

TEST(SettleNca, AppliesTheRulesToTheValuesRead) {
  struct Case {
    const char* what;
    char answer;
    bool nca_file;
    int choice;
    float use;
    int classcount;
    // expected
    int choice_after;
    float use_after;
    int classcount_after;
    float effective;
    bool flag;
    bool warning;
  };
  // Choice 1 gives effective = use / 100 (40 gives 0.4), sets the flag and resets the class count
  // to 0. Choice 2 keeps the class count and gives 1.0 without the flag. Any other choice gives
  // 1.0 and a count of 0. A missing nca.r2s, or any answer but lower-case 'y', zeroes the choice,
  // percentage, count and effective value.
  const std::vector<Case> cases = {
      {"reduce by 40 %", 'y', true, 1, 40, 2, 1, 40, 0, 0.4f, true, false},
      {"reduce by 0 %", 'y', true, 1, 0, 0, 1, 0, 0, 0.0f, true, false},
      {"reduce by 100 %", 'y', true, 1, 100, 0, 1, 100, 0, 1.0f, true, false},
      {"split 2 classes", 'y', true, 2, 40, 2, 2, 40, 2, 1.0f, false, false},
      {"neither choice", 'y', true, 3, 40, 2, 3, 40, 0, 1.0f, false, false},
      {"nca.r2s missing", 'y', false, 1, 40, 2, 0, 0, 0, 0.0f, false, true},
      {"answer no", 'n', true, 2, 40, 2, 0, 0, 0, 0.0f, false, false},
      {"upper-case Y is no", 'Y', true, 1, 40, 0, 0, 0, 0, 0.0f, false, false},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // Only the file's presence is checked, so an empty file is enough.
    if (c.nca_file) write_file("nca.r2s", "");
    auto s = started_state();
    s->nca_answer = c.answer;
    s->nca_choice = c.choice;
    s->nca_use = c.use;
    s->nca_classcount = c.classcount;
    test::ScriptedRuntime con;
    // With no_questions the values stand as read from the file, and the console never shows the
    // choice question, as the last check of the loop confirms.
    settle_nca(*s, con.rt(), Asking::no_questions);
    // FLN(200) is given the nca file name in every case, including when the file is missing or the
    // answer is no.
    EXPECT_EQ(s->FLN(200).trimmed(), "nca.r2s");
    EXPECT_EQ(s->nca_choice, c.choice_after) << c.what;
    EXPECT_EQ(s->nca_use, c.use_after) << c.what;
    EXPECT_EQ(s->nca_classcount, c.classcount_after) << c.what;
    EXPECT_EQ(s->nca_effective, c.effective) << c.what;
    EXPECT_EQ(s->nca_flag, c.flag) << c.what;
    const std::string shown = con.shown();
    EXPECT_EQ(contains(shown, "\n WARNING:\n nca.2rs file not found\n\n"), c.warning) << c.what;
    EXPECT_EQ(contains(shown, " non-contributing areas will not be incorporated\n"),
              !c.nca_file || c.answer != 'y')
        << c.what;
    EXPECT_FALSE(contains(shown, "choice # 1")) << c.what;
  }
}

TEST(SettleNca, OutOfRangeValuesStopTheRun) {
  struct Case {
    int choice;
    float use;
    int classcount;
    const char* text;
  };
  // A value that is not a number stops like one above the range, a count below 0 like one above.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The percentage must be 0 to 100: 100.5 and NaN stop at @49, and -0.5 stops at @ 50. With
  // choice 2 the class count must be 0 to 3: 4, -5 and the lowest int all stop at 920.
  for (const Case& c :
       std::vector<Case>{{1, 100.5f, 0, "Program aborted @49"},
                         {1, nan, 0, "Program aborted @49"},
                         {1, -0.5f, 0, "Program aborted @ 50"},
                         {2, 0, 4, "Program aborted at 920"},
                         {2, 0, -5, "Program aborted at 920"},
                         {2, 0, std::numeric_limits<int>::min(), "Program aborted at 920"}}) {
    test::TempDir dir;
    write_file("nca.r2s", "");
    auto s = started_state();
    s->nca_answer = 'y';
    s->nca_choice = c.choice;
    s->nca_use = c.use;
    s->nca_classcount = c.classcount;
    test::ScriptedRuntime con;
    auto stop = caught_stop([&] { settle_nca(*s, con.rt(), Asking::no_questions); });
    ASSERT_TRUE(stop) << c.text;
    EXPECT_STREQ(stop->what(), c.text);
    EXPECT_EQ(stop->exit_status(), 1);
    if (c.choice == 2) {
      // The WHOAH message is shown only for the class-count stop.
      EXPECT_EQ(con.shown(), "\n WHOAH!!!!\n 3 is the maximum allowed\n");
    }
  }
}

// ---- the answers path

TEST_F(AnswersTest, AnOlderVersionIsReadAndShownAsRead) {
  write_answers_file_lines(
      with_lines(answers_file_lines(),
                 {{1, "version_#                     3"}, {5, "no_outlets_&_locations        0"}}));
  // LASTGRID(1) is preset so the test shows that reading zero outlets clears it.
  s_->LASTGRID(1) = 77;
  // The Enter answers the "Waiting" pause that follows the echo.
  test::ScriptedRuntime con("\n");
  settle_answers(*s_, con.rt());
  EXPECT_EQ(s_->version_no, 3);
  EXPECT_EQ(s_->no_outlets, 0);
  EXPECT_EQ(s_->LASTGRID(1), 0);
  EXPECT_EQ(s_->FN1.trimmed(), "dora.map");
  // "na" means no par file, so its existence is never checked.
  EXPECT_EQ(s_->FLN(2).trimmed(), "na");
  const std::string shown = con.shown();
  EXPECT_TRUE(contains(shown, " Found zel_responses.txt\n map_file_name            dora.map"));
  EXPECT_TRUE(contains(shown, "\nversion_#                     3\n"));
  EXPECT_TRUE(contains(shown, "\nsplit_type_1|2                1\n"));
  EXPECT_TRUE(contains(shown, "\n and relaunch this program.\n\nWaiting .............\n"));
  EXPECT_FALSE(contains(shown, "\n par_file_name"));  // "na" is not looked for
}

// A valid answers file with its line `line` (from 1) replaced by `text`, which stops the run with
// the text `stop` and status 1.
struct StoppingLine {
  int line;
  std::string text;
  std::string stop;
  std::string shown = "";  // what the console shows last; not looked at when empty
};

// No input is scripted, so a stop that does not come from the file itself would be an input error
// with status 2 and fail the status check.
void expect_stopping_line(const StoppingLine& c) {
  write_answers_file_lines(with_lines(answers_file_lines(), {{c.line, c.text}}));
  test::ScriptedRuntime con;
  auto stop = settle_started_state(con);
  ASSERT_TRUE(stop) << c.stop;
  EXPECT_EQ(stop->what(), c.stop);
  EXPECT_EQ(stop->exit_status(), 1);
  if (c.shown.empty()) return;
  const std::string shown = con.shown();
  EXPECT_EQ(shown.substr(shown.size() - c.shown.size()), c.shown);
}

TEST_F(AnswersTest, MissingNamedFilesStopTheRun) {
  // The echo pads each name to 40 characters, and the map's "file:" line to 65.
  const std::vector<StoppingLine> cases = {
      {2, "map_file_name  gone.map", "Program aborted @ 212",
       " map_file_name            gone.map" + std::string(32, ' ') + "\n file:gone.map" +
           std::string(52, ' ') + "\n not found - please check name\n"},
      {3, "par_file_name  none", "Program aborted @ 220",
       " par_file_name            none" + std::string(36, ' ') +
           "\n file not found - please check name\n"},
  };
  for (const StoppingLine& c : cases) expect_stopping_line(c);
}

TEST_F(AnswersTest, GridCountsBeyondTheirListsStopTheRunNamingCountAndLimit) {
  // The limits are the list sizes minus the spare entry: 0 to 100 outlets and 0 to 99 inlets.
  const std::vector<StoppingLine> cases = {
      {5, "no_outlets_&_locations 101",
       "Program aborted in zel: the number of outlet grids is 101; it must be 0 to 100"},
      {5, "no_outlets_&_locations -1",
       "Program aborted in zel: the number of outlet grids is -1; it must be 0 to 100"},
      {6, "no_inlets_&_locations 100",
       "Program aborted in zel: the number of inlet grids is 100; it must be 0 to 99"},
  };
  for (const StoppingLine& c : cases) expect_stopping_line(c);
}

TEST_F(AnswersTest, AHundredOutletsFitTheirLine) {
  std::vector<std::string> lines = answers_file_lines();
  lines[4] = "no_outlets_&_locations 100";
  for (int i = 1; i <= 100; ++i) lines[4] += " " + std::to_string(1000 + i);
  write_answers_file_lines(lines);
  test::ScriptedRuntime con("\n");
  settle_answers(*s_, con.rt());
  EXPECT_EQ(s_->no_outlets, 100);
  EXPECT_EQ(s_->LASTGRID(100), 1100);
  EXPECT_EQ(s_->LASTGRID(101), 0);  // a step that looks one entry past the count sees 0
  // The echo shows the count and then each rank in columns eight wide.
  EXPECT_TRUE(contains(con.shown(), "\nno_outlets_&_locations      100    1001    1002"));
}

TEST_F(AnswersTest, AMissingLineOrABadValueEndsTheRunWithTheUnitLayersError) {
  for (int missing_from : {7, 14}) {
    std::vector<std::string> lines = answers_file_lines();
    lines.resize(missing_from - 1);
    write_answers_file_lines(lines);
    test::ScriptedRuntime con;
    auto stop = settle_started_state(con);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->exit_status(), 2);
    EXPECT_TRUE(contains(stop->what(), "unit 99, file zel_responses.txt")) << stop->what();
  }
  // The trailing x makes the real unreadable, and the error quotes the text it could not read.
  write_answers_file_lines(with_lines(answers_file_lines(), {{9, "min_allowed_slope  0.0001x"}}));
  test::ScriptedRuntime con;
  auto stop = caught_stop([&] { settle_answers(*s_, con.rt()); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exit_status(), 2);
  EXPECT_TRUE(contains(stop->what(), "0.0001x")) << stop->what();
}

TEST_F(AnswersTest, AnEmptyAnswersFileLeadsToTheDialogue) {
  // An empty file is taken as the old format and the dialogue starts; with no typed input it stops
  // at its first question with status 2.
  write_file("zel_responses.txt", "");
  test::ScriptedRuntime con;  // no answers: the dialogue ends at its first question
  auto stop = caught_stop([&] { settle_answers(*s_, con.rt()); });
  EXPECT_TRUE(contains(con.shown(), " Found zel_responses.txt\n Old format zel_responses.txt"));
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->exit_status(), 2);
}

// ---- the dialogue

// What a user types for the dialogue from the first question on.
std::string typed(const std::string& outlets, const std::string& nca) {
  // The answers come in this order: map name, par file "na", initials, the outlet count and ranks,
  // 0 inlets, split 0, slope 0.001, the nca answers, "n" for the max|mean answer, then a final
  // Enter.
  return "dora.map\nna\nNK\n" + outlets + "0\n" + "0\n" + "0.001\n" + nca + "n\n" + "\n";
}

TEST_F(AnswersTest, DialogueWithSplitZeroAndClassSplittingAsksNeitherSplitTypeNorPercentage) {
  write_file("nca.r2s", "");
  // The nca answers here are yes, choice 2, and 2 classes.
  test::ScriptedRuntime con(typed("0\n", "y\n2\n2\n"));
  settle_answers(*s_, con.rt());
  const std::string shown = con.shown();
  EXPECT_FALSE(contains(shown, "Enter 1 or 2"));
  EXPECT_FALSE(contains(shown, "What % of the nca"));
  EXPECT_TRUE(contains(shown,
                       "\n How many?\n You have elected to split           2"
                       " land cover classes\n\n"));
  EXPECT_EQ(s_->split_type, '1');
  EXPECT_EQ(s_->LASTGRID(1), 0);
  EXPECT_EQ(s_->nca_effective, 1.0f);
  EXPECT_FALSE(s_->nca_flag);
  const std::vector<std::string> lines = lines_of(read_file("zel_responses.txt"));
  ASSERT_EQ(lines.size(), 14u);
  // The file written uses the '~' key for split type, unlike the echo.
  EXPECT_EQ(lines[7], "split_type_1~2                1");
  EXPECT_EQ(lines[10], "nca_choice_1|2                2");
  // Choice 2 leaves the percentage at 0, and that 0 is written.
  EXPECT_EQ(lines[11], "%_to_use(choice_1)               0.0000000");
  EXPECT_EQ(lines[12], "nca_classes(1-3)(choice_2)    2");
}

TEST_F(AnswersTest, DialogueRefusesRanksThatTheFiveColumnFieldWouldCutOrReadAsZero) {
  struct Case {
    std::string rank;
    int status;
  };
  // "123456" is cut to 12345 and "  1482" to 148, since only the first five columns are read. ""
  // and "    0" read as 0 and "-3" is below 1, so all of these stop with status 1. "x12" does not
  // parse and is an input error with status 2.
  const std::vector<Case> cases = {{"123456", 1}, {"  1482", 1}, {"", 1},
                                   {"    0", 1},  {"  -3", 1},   {"x12", 2}};
  for (const Case& c : cases) {
    // Two outlets are declared: the first is 1043 and the second is the case's rank.
    test::ScriptedRuntime con("dora.map\nna\nNK\n2\n1043\n" + c.rank + "\n");
    auto stop = settle_started_state(con);
    ASSERT_TRUE(stop) << c.rank;
    EXPECT_EQ(stop->exit_status(), c.status) << c.rank;
    if (c.status == 1) {
      EXPECT_EQ(stop->what(),
                "Program aborted in zel: outlet grid #2 must be a rank of 1 or more "
                "within the first five columns, not '" +
                    c.rank + "'");
    } else {
      EXPECT_TRUE(contains(stop->what(), "standard input")) << stop->what();
    }
  }
}

TEST_F(AnswersTest, DialogueTakesRanksWithinTheFirstFiveColumns) {
  // "99999" fills all five columns, "   12  " holds 12 within them, and "1 " reads as 1.
  test::ScriptedRuntime con(typed("3\n99999\n   12  \n1 \n", "n\n"));
  settle_answers(*s_, con.rt());
  EXPECT_EQ(s_->LASTGRID(1), 99999);
  EXPECT_EQ(s_->LASTGRID(2), 12);
  EXPECT_EQ(s_->LASTGRID(3), 1);
  EXPECT_TRUE(contains(con.shown(), "\n enter outlet grid #           3\n"));
}

TEST_F(AnswersTest, DialogueStopsAtOnceOnAGridCountBeyondItsList) {
  struct Case {
    std::string typed;
    std::string stop;
  };
  // Each count is refused as soon as it is typed, before any rank is asked.
  const std::vector<Case> cases = {
      {"dora.map\nna\nNK\n101\n",
       "Program aborted in zel: the number of outlet grids is 101; it must be 0 to 100"},
      {"dora.map\nna\nNK\n-2\n",
       "Program aborted in zel: the number of outlet grids is -2; it must be 0 to 100"},
      {"dora.map\nna\nNK\n0\n100\n",
       "Program aborted in zel: the number of inlet grids is 100; it must be 0 to 99"},
  };
  for (const Case& c : cases) {
    test::ScriptedRuntime con(c.typed);
    auto stop = settle_started_state(con);
    ASSERT_TRUE(stop);
    EXPECT_EQ(stop->what(), c.stop);
    EXPECT_EQ(stop->exit_status(), 1);
  }
}

// The wetland split and the slope answer are written into zel_responses.txt as typed: one that
// is not a finite number would put NaN or Infinity there, and is refused like one that does not
// parse, before anything is written.
TEST_F(AnswersTest, DialogueRefusesASplitOrSlopeThatIsNotAFiniteNumber) {
  // "1e39" is beyond single precision and so reads as infinity.
  for (const std::string value : {"nan", "-inf", "1e39"}) {
    for (const bool split : {true, false}) {
      SCOPED_TRACE(value + (split ? " as the split" : " as the slope"));
      // A non-zero split brings the split-type question, answered 1; a split of 0 skips it.
      const std::string answers = split ? value + "\n1\n0.001\n" : "0\n" + value + "\n";
      test::ScriptedRuntime con("dora.map\nna\nNK\n0\n0\n" + answers + "n\nn\n\n");
      auto stop = settle_started_state(con);
      ASSERT_TRUE(stop);
      EXPECT_EQ(stop->exit_status(), 2);
      const std::string refused = "I/O error: bad real value '" + value + "' while reading";
      EXPECT_EQ(std::string(stop->what()).substr(0, refused.size()), refused);
      EXPECT_TRUE(contains(stop->what(), "standard input")) << stop->what();
      // The file stays empty, which shows it is written only after every answer has been accepted.
      EXPECT_EQ(read_file("zel_responses.txt"), "");
    }
  }
}

TEST_F(AnswersTest, EndOfInputDuringTheDialogueEndsTheRunWithAReadErrorOnStandardInput) {
  const std::string all = typed("1\n1482\n", "n\n");
  // The cuts are: no input at all, input ending just before the first rank, and input missing only
  // the final Enter.
  for (std::size_t cut : {std::size_t{0}, all.find("1482"), all.size() - 1}) {
    test::ScriptedRuntime con(all.substr(0, cut));
    auto stop = settle_started_state(con);
    ASSERT_TRUE(stop) << cut;
    EXPECT_EQ(stop->exit_status(), 2);
    EXPECT_TRUE(contains(stop->what(), "standard input")) << stop->what();
  }
}

TEST_F(AnswersTest, TheNewFileIsWrittenByNameSoAFileMovedAwayDuringThePauseIsKept) {
  const std::string old_text = "the answers the user wants to keep\n";
  write_file("zel_responses.txt", old_text);
  test::ScriptedRuntime con;
  // The unit is opened first, as an earlier step would leave it, before the file is moved away.
  ASSERT_EQ(con.rt().units.open(kAnswersUnit, kAnswersFile, FileStatus::unknown), IoStatus::ok);
  std::filesystem::rename("zel_responses.txt", "kept_responses.txt");
  s_->version_no = 4;
  write_answers_file(*s_, con.rt());
  EXPECT_EQ(read_file("kept_responses.txt"), old_text);
  EXPECT_EQ(read_file("zel_responses.txt"), answers_lines(*s_, SplitTypeKey::file).text);
  // write_answers_file writes a new file by name and closes the unit afterwards.
  EXPECT_FALSE(con.rt().units.is_open(kAnswersUnit));
  EXPECT_EQ(con.shown(), "\n New zel_response.txt file written\n");
}

TEST_F(AnswersTest, ALongerOldFileIsReplacedWhole) {
  // The old text is longer than the new lines, so any leftover byte would show in the comparison.
  write_file("zel_responses.txt", std::string(5000, 'x') + "\n");
  test::ScriptedRuntime con;
  write_answers_file(*s_, con.rt());
  EXPECT_EQ(read_file("zel_responses.txt"), answers_lines(*s_, SplitTypeKey::file).text);
}

// The answers just typed are kept in fort.99, where the prompt points, and the run ends naming
// the file it could not open.
TEST_F(AnswersTest, WhenTheNewFileCannotBeOpenedTheLinesGoToFort99AndTheRunEnds) {
  // A folder with the file's name makes the open fail.
  std::filesystem::create_directory("zel_responses.txt");
  test::ScriptedRuntime con("\n");
  test::expect_stop([&] { write_answers_file(*s_, con.rt()); }, Ending::io_error,
                    "I/O error: cannot open (Is a directory) unit 99, file zel_responses.txt");
  EXPECT_EQ(con.shown(),
            " Problems opening zel_responses.txt\n"
            " Please ensure the file is not already open\n"
            "hit enter to continue - look for fort.99\n");
  // fort.99 holds exactly the lines that the failed open would have written.
  EXPECT_EQ(read_file("fort.99"), answers_lines(*s_, SplitTypeKey::file).text);
}

}  // namespace
}  // namespace zel
