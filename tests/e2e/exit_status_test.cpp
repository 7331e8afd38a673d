#include <gtest/gtest.h>

#include <string>

#include "support/run_zel.h"
#include "support/strings.h"
#include "support/test_maps.h"

namespace zel {
namespace {

TEST(ExitStatus, ARunThatEndsNormallyExitsWithZero) {
  test::TempDir dir;
  test::write_file("class_combine.csv",
                   "classes_of_the_test_map,2\nmap class,new class,old,new,name\n"
                   "forest,forest,1,1,forest\nwater,water,2,2,water\n"
                   "impervious,impervious,3,3,impervious\n");
  test::write_file("dora.map", test::map_fixture("ensim_4x3.map"));
  test::write_file("zel_responses.txt",
                   "version_# 4\nmap dora.map\npar na\nwho NK\noutlets 0\ninlets 0\nsplit 0\n"
                   "type 1\nslope 0.1\nnca n\nchoice 0\nuse 0\nclasses 0\ndem n\n");
  // Enter at every pause, and no to every question.
  test::RunResult r = test::run_zel(test::repeated("n\n", 100));
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ExitStatus, AStopWithAFailureMessageExitsWithOne) {
  test::TempDir dir;  // no class_combine.csv, and the user does not go on without it
  test::RunResult r = test::run_zel("\nn\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Program aborted in zel @ 211\n");
}

TEST(ExitStatus, StandardInputEndingInTheDialogueExitsWithTwoAndNeverHangs) {
  test::TempDir dir;
  test::write_file("class_combine.csv", "");
  test::write_file("zel_test_stdin.txt", "\ndora.map\nna\n");
  // Under timeout, so that a run waiting for input it will never get fails instead of hanging.
  const std::string cmd = std::string("timeout 60 '") + ZEL_BINARY +
                          "' < zel_test_stdin.txt > zel_test_stdout.txt 2> zel_test_stderr.txt";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 2);
  const std::string err = test::read_file("zel_test_stderr.txt");
  EXPECT_NE(err.find("standard input"), std::string::npos) << err;
  EXPECT_NE(test::read_file("zel_test_stdout.txt").find(" Enter your name or initials\n"),
            std::string::npos);
}

}  // namespace
}  // namespace zel
