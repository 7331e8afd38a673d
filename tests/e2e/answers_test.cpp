// The answers of a run, from the answers file or the console dialogue, through the binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/answers_file.h"
#include "support/example_set_up.h"
#include "support/run_zel.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::read_file;
using test::write_file;

// The answers file the dialogue below writes, byte for byte (as gfortran writes its layouts):
// the names fill 40 columns, and there are two outlets and a wetland split of 25.
const std::string kDialogueAnswers = lines(
    test::with_lines(test::answers_file_lines(),
                     {{2, "map_file_name                 dora.map                                "},
                      {3, "par_file_name                 na                                      "},
                      {4, "initial                       NK                                      "},
                      {5, "no_outlets_&_locations        2    1482    1043"},
                      {7, "wetland_split_%                 25.0000000"}}));

// Typed in the dialogue, from the first question to the pause before the file is written: two
// outlets, no inlet, a split of 25 with the invalid split type 3 (and Enter at its warning).
const std::string kDialogueTyped = "dora.map\nna\nNK\n2\n1482\n1043\n0\n25\n3\n\n0.0001\nn\nn\n\n";

TEST(Answers, TheDialogueOnAnEmptyFolderWritesTheAnswersFileInItsLayouts) {
  test::TempDir dir;
  // Enter after the notices, and go on without class_combine.csv.
  test::RunResult r = test::run_zel("\ny\n" + kDialogueTyped);
  EXPECT_EQ(read_file("zel_responses.txt"), kDialogueAnswers) << r.out << r.err;
  EXPECT_TRUE(contains(r.out,
                       " zel_responses.txt  NOT found\n"
                       " Please create a new file by answering the following:\n"
                       " Opened zel_responses.txt\n\n"
                       " Enter the basin (map) file name:\n"));
  EXPECT_TRUE(contains(r.out,
                       " You have entered 3\n"
                       " invaled answer\n"
                       " default = 1 assumed\n"
                       " Please edit zel_response.txt to correct this\n"
                       "Hit enter to continue with this entry\n"));
  EXPECT_TRUE(contains(r.out, " Any old file will be overwritted with:\n\n" + kDialogueAnswers +
                                  "\n\n If you wish to keep the existing zel_responses.txt,\n"
                                  " file, please move it now\n"
                                  " Waiting  .......  hit return to continue\n"
                                  "\n New zel_response.txt file written\n"));
}

// The names of the answers file are read whole (up to 256 characters); the confirmation line
// shows their first 40, and the watershed file's :SourceFileName keeps 40 too.
TEST(Answers, AnAnswersFileNamesItsFilesWholeBeyond40Characters) {
  test::TempDir dir;
  test::write_example_inputs();
  const std::string map = "the_dora_creek_map_of_the_upper_basin_in_2026.map";
  const std::string par = "the_dora_creek_parameters_of_the_upper_basin.csv";
  std::filesystem::rename("dora.map", map);
  std::filesystem::rename("dora_par.csv", par);
  write_file("zel_responses.txt",
             lines(test::with_lines(test::lines_of(read_file("zel_responses.txt")),
                                    {{2, "map_file_name                 " + map},
                                     {3, "par_file_name                 " + par}})));
  const test::RunResult r = test::run_zel(test::example_console_answers());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, " map_file_name            " + map.substr(0, 40) + "\n"));
  EXPECT_TRUE(
      contains(read_file("new_shd.r2c"), ":SourceFileName     " + map.substr(0, 40) + "\n"));
}

TEST(Answers, AnAnswersFileWithEditedKeysAndCommasIsReadByPositionAndLeftAsItIs) {
  test::TempDir dir;
  write_file("class_combine.csv", "");
  write_file("dora.map", "");
  write_file("nca.r2s", "");
  const std::string answers = lines({
      "version_#,4",
      "map,dora.map",
      "par,na",
      "who,NK",
      "outlets,2,1482,1043",
      "inlets,1,   482",
      "split,25.",
      "type,2",
      "slope,0.001",
      "nca,y",
      "choice,1",
      "use,40",
      "classes,0",
      "dem,n",
  });
  write_file("zel_responses.txt", answers);
  test::RunResult r = test::run_zel("\n\n");
  EXPECT_EQ(read_file("zel_responses.txt"), answers);
  // Up to the confirmation of the answers, the run asks nothing.
  const std::string answers_part = r.out.substr(0, r.out.find("Waiting ............."));
  EXPECT_FALSE(contains(answers_part, "y/n")) << r.out;
  EXPECT_FALSE(contains(answers_part, "Enter")) << r.out;
  EXPECT_TRUE(contains(r.out,
                       " Found zel_responses.txt\n"
                       " map" +
                           std::string(22, ' ') + "dora.map" + std::string(32, ' ') + "\n"));
  EXPECT_TRUE(contains(r.out, lines({
                                  "",
                                  "version_#                     4",
                                  "map_file_name                 dora.map                       "
                                  "         ",
                                  "par_file_name                 na                             "
                                  "         ",
                                  "initial                       NK                             "
                                  "         ",
                                  "no_outlets_&_locations        2    1482    1043",
                                  "no_inlets_&_locations         1     482",
                                  "wetland_split_%                 25.0000000",
                                  "split_type_1|2                2",
                                  "min_allowed_slope                0.0010000",
                                  "adjust_frac_y|n               y",
                                  "nca_choice_1|2                1",
                                  "%_to_use(choice_1)              40.0000000",
                                  "nca_classes(1-3)(choice_2)    0",
                                  "create_max|mean.r2c_y~n       n",
                                  "",
                                  " If these values are ok",
                              })))
      << r.out;
  EXPECT_TRUE(contains(r.out, " and relaunch this program.\n\nWaiting .............\n"));
}

TEST(Answers, AnAnswersFileInAnOlderLayoutLeadsToTheDialogueAndIsReplaced) {
  test::TempDir dir;
  write_file("class_combine.csv", "");
  write_file("zel_responses.txt", "Version_# 3\nmap_file_name dora.map\n");
  test::RunResult r = test::run_zel("\n" + kDialogueTyped);
  EXPECT_TRUE(contains(r.out,
                       " Found zel_responses.txt\n"
                       " Old format zel_responses.txt file found\n"
                       " Please create a new file by answering the following:\n"));
  EXPECT_EQ(read_file("zel_responses.txt"), kDialogueAnswers) << r.out << r.err;
}

// Every stop of this phase but the class_combine.csv one, which the exit-status test reaches.
TEST(Answers, EachStopEndsTheRunWithItsTextAndStatus1) {
  const std::vector<std::string> good = {
      "version_# 4", "map dora.map", "par na", "who NK",   "outlets 0", "inlets 0",  "split 0",
      "type 1",      "slope 0.1",    "nca y",  "choice 1", "use 40",    "classes 0", "dem n",
  };
  // The good file with some of its lines (numbered from 1) replaced.
  auto with = [&](const std::vector<std::pair<int, std::string>>& changes) {
    return lines(test::with_lines(good, changes));
  };
  struct Case {
    std::string answers;  // the answers file; none leads to the dialogue
    std::string typed;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {with({{2, "map missing.map"}}), "\n", "Program aborted @ 212"},
      {with({{3, "par missing.csv"}}), "\n", "Program aborted @ 220"},
      {with({{12, "use 100.5"}}), "\n", "Program aborted @49"},
      {with({{12, "use -1"}}), "\n", "Program aborted @ 50"},
      {with({{11, "choice 2"}, {13, "classes 4"}}), "\n", "Program aborted at 920"},
      {with({{12, "use nan"}}), "\n", "Program aborted @49"},
      {with({{11, "choice 2"}, {13, "classes -5"}}), "\n", "Program aborted at 920"},
      {"", "\ndora.map\nna\nNK\n0\n0\n0\n0.1\ny\n1\nNaN\n", "Program aborted @49"},
      {with({{5, "outlets 101"}}), "\n",
       "Program aborted in zel: the number of outlet grids is 101; it must be 0 to 100"},
      {"", "\ndora.map\nna\nNK\n1\n  1482\n",
       "Program aborted in zel: outlet grid #1 must be a rank of 1 or more within the first five "
       "columns, not '  1482'"},
      {"", "\ndora.map\nna\nNK\n0\n0\n0\n0.1\ny\n1\n150\n", "Program aborted @49"},
      {"", "\ndora.map\nna\nNK\n0\n0\n0\n0.1\ny\n2\n7\n", "Program aborted at 920"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    write_file("class_combine.csv", "");
    write_file("dora.map", "");
    write_file("nca.r2s", "");
    if (!c.answers.empty()) write_file("zel_responses.txt", c.answers);
    test::RunResult r = test::run_zel(c.typed);
    EXPECT_EQ(r.status, 1) << c.stop;
    EXPECT_EQ(r.err, c.stop + "\n");
  }
}

TEST(Answers, AnAnswersFileThatCannotBeCreatedStopsTheDialogue) {
  test::TempDir dir;
  write_file("class_combine.csv", "");
  // A link into a folder that does not exist: no file is found, and none can be created.
  std::filesystem::create_symlink("no_such_folder/zel_responses.txt", "zel_responses.txt");
  test::RunResult r = test::run_zel("\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Program aborted in zel @ 247\n"
            "I/O error: cannot open (No such file or directory) unit 99, file zel_responses.txt\n");
  EXPECT_TRUE(contains(r.out, " Problem opening zel_responses.txt\n\n"));
}

}  // namespace
}  // namespace zel
