// Inputs are never outputs: a map or parameter file that the run would write over is refused
// before anything is opened for writing.
#include "generator/run_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "generator/answers.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "support/kept_network.h"
#include "support/not_finite_words.h"
#include "support/state_fixture.h"

namespace zel {
namespace {

using test::map_fixture;
using test::MapRun;
using test::read_file;
using test::stop_of;
using test::write_file;

struct Clash {
  const char* map_name;
  const char* par_name;
  const char* fixture;
  const char* stop;  // nullptr when the run goes on
};

TEST(RunFiles, AMapOrParFileThatIsAnOutputOfTheRunIsRefusedBeforeAnyWrite) {
  const Clash cases[] = {
      {"zel_info.txt", "na", "ensim_4x3.map",
       "the map file zel_info.txt is the file zel_info.txt that this run writes"},
      {"./new_format.shd", "na", "ensim_4x3.map",
       "the map file ./new_format.shd is the file new_format.shd that this run writes"},
      {"fort.1004", "na", "ensim_4x3.map", "the map file fort.1004 is the file fort.1004"},
      {"dora.map", "next.xyz", "ensim_4x3.map",
       "the parameter file next.xyz is the file next.xyz that this run writes"},
      {"dora.map", "nca.xyz", "ensim_4x3.map", "the parameter file nca.xyz is the file nca.xyz"},
      {"link.map", "na", "ensim_4x3.map", "the map file link.map is the file ssdata.out"},
      // fort.40 takes the converted copy of an older map; an EnSim map of that name is the copy
      // of an earlier run, read as it stands.
      {"fort.40", "na", "older_4x3.map", "the map file fort.40 is the file fort.40"},
      {"fort.40", "na", "ensim_4x3.map", nullptr},
  };
  for (const Clash& c : cases) {
    SCOPED_TRACE(std::string(c.map_name) + " " + c.par_name);
    MapRun run("");
    const std::string input = map_fixture(c.fixture);
    const std::string input_file = std::string(c.map_name) == "dora.map" ? c.par_name : c.map_name;
    if (std::string(c.map_name) == "link.map") {
      std::filesystem::create_symlink("ssdata.out", "link.map");
      write_file("ssdata.out", input);
    } else {
      write_file(input_file, input);
    }
    write_file("dora.map", input);
    run.s().FN1 = c.map_name;
    run.s().FLN(2) = c.par_name;
    if (!c.stop) {
      read_map_header(run.s(), run.rt());
      continue;
    }
    Stop stop = stop_of([&] { read_map_header(run.s(), run.rt()); });
    EXPECT_EQ(stop.kind(), Ending::failure);
    EXPECT_NE(std::string(stop.what()).find(std::string("Program aborted: ") + c.stop),
              std::string::npos)
        << stop.what();
    run.rt().units.close_all();
    EXPECT_EQ(read_file(input_file), input) << "the input is left as it was";
    EXPECT_FALSE(std::filesystem::exists("old_format.shd")) << "no report file opened";
  }
}

// The dialogue writes the answers file at its end: a map of that name is refused once named.
TEST(RunFiles, TheDialogueRefusesTheAnswersFileAsTheMap) {
  MapRun run("", "zel_responses.txt\nna\nNK\n");
  const std::string map = map_fixture("ensim_4x3.map");
  write_file("zel_responses.txt", map);
  Stop stop = stop_of([&] { ask_answers(run.s(), run.rt()); });
  EXPECT_STREQ(stop.what(),
               "Program aborted: the map file zel_responses.txt is the file zel_responses.txt "
               "that this run writes; please give it another name");
  run.rt().units.close_all();
  EXPECT_EQ(read_file("zel_responses.txt"), map);
  EXPECT_EQ(run.shown().find("Enter the number of sub-watersheds"), std::string::npos);
}

// Not only the files that other programs read: no file of the run but the run log takes a value
// that is not finite. The first stops the run, naming the file and the place.
TEST(RunFiles, NoFileButTheRunLogTakesAValueThatIsNotFinite) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::function<void(ModelState&)> spoil;
    std::function<void(ModelState&, Runtime&)> phase;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {"a river profile", [](ModelState& s) { s.ELV_2D(s.YYY(9), s.XXX(9)) = std::nanf(""); },
       write_river_profiles, "(NaN) would be written to profil01.dat at line 5, column 59"},
      {"the reach locations", [&](ModelState& s) { s.xorigin = inf; },
       check_grids_and_locate_reaches,
       "(Infinity) would be written to 1D_reach_locations.xyz at line 1, column 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::StateFixture f("\n\n\n\n");
    check_fields_of_run_files(f.rt.units);
    test::set_nine_grid_basin(f.s, test::nine_grid_basin());
    c.spoil(f.s);
    test::expect_stop([&] { c.phase(f.s, f.rt); }, Ending::failure,
                      "Program aborted: a value that is not a finite number " + c.stop);
    f.rt.units.close_all();
    EXPECT_EQ(test::file_with_not_finite(), "");
  }
}

}  // namespace
}  // namespace zel
