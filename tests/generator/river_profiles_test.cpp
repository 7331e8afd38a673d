#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/phases.h"
#include "support/kept_network.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/unprivileged.h"

namespace zel {
namespace {

using test::contains;
using test::KeptGrid;
using test::read_file;
using test::StateFixture;

std::string expected(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/rivers/" + name);
}

std::string profile_file(int k) {
  return (k < 10 ? "profil0" : "profil") + std::to_string(k) + ".dat";
}
std::string xyz_file(int k) {
  return (k < 10 ? "river0" : "river") + std::to_string(k) + ".xyz";
}

// The four pauses of the phase.
const std::string kEnters = "\n\n\n\n";

std::vector<std::int32_t> first_entries(const Array1<std::int32_t>& a, int n) {
  std::vector<std::int32_t> r;
  for (int k = 1; k <= n; ++k) r.push_back(a(k));
  return r;
}

std::vector<float> first_entries(const Array1<float>& a, int n) {
  std::vector<float> r;
  for (int k = 1; k <= n; ++k) r.push_back(a(k));
  return r;
}

// The longest river runs from grid 5 to grid 9 (grid 1 is as far from the outlet, but grid 5 is
// met first); the tributaries from grids 1 and 2 are as long, and the lower rank goes first.
// Every kept grid is then on a river: rivers 4 to 10 find none and leave their files empty, also
// where a file of an earlier run stood.
TEST(RiverProfiles, OneOutletGivesTheLongestRiverTributariesAndEmptyFiles) {
  StateFixture f(kEnters);
  test::set_nine_grid_basin(f.s, test::nine_grid_basin());
  test::write_file("profil05.dat", "a river of an earlier run\n");
  write_river_profiles(f.s, f.rt);

  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const std::string want = k <= 3 ? expected(xyz_file(k)) : "";
    EXPECT_EQ(read_file(profile_file(k)), want);
    EXPECT_EQ(read_file(xyz_file(k)), want);
    ASSERT_TRUE(std::filesystem::exists(profile_file(k)));
    ASSERT_TRUE(std::filesystem::exists(xyz_file(k)));
  }
  EXPECT_EQ(first_entries(f.s.CHANNEL, 10),
            (std::vector<std::int32_t>{2, 3, 2, 3, 1, 1, 1, 1, 1, 0}));
  const std::string shown = f.con.shown();
  EXPECT_EQ(shown.substr(0, shown.find(" finished")), "PAUSE 12\nPAUSE 13\nPAUSE 14\n");
  EXPECT_TRUE(contains(shown, " finished writing profil01.dat" + std::string(38, ' ') +
                                  "\n finished writing river01.xyz" + std::string(39, ' ') +
                                  "\nPAUSE 15\n finished writing profil02.dat"));
  EXPECT_TRUE(contains(shown, " finished writing river10.xyz" + std::string(39, ' ') + "\n"));
  EXPECT_EQ(f.s.FILENAMES(20).str(), fit("river10.xyz", 50));
}

// A chosen outlet of the basin (grid 8, after grid 7 was chosen) keeps grids 1 to 8: the longest
// river ends with grid 8 at chainage 0, and the grids left out have neither chainage nor river.
TEST(RiverProfiles, ASubWatershedCountsOnlyLinksBetweenKeptGrids) {
  StateFixture f(kEnters);
  std::vector<KeptGrid> grids = test::nine_grid_basin();
  grids[8].kept = grids[9].kept = false;
  test::set_nine_grid_basin(f.s, grids);
  write_river_profiles(f.s, f.rt);
  EXPECT_EQ(first_entries(f.s.CHAINAGE, 10),
            (std::vector<float>{3000, 2000, 2000, 1000, 3000, 2000, 1000, 0, 0, 0}));
  EXPECT_EQ(first_entries(f.s.CHANNEL, 10),
            (std::vector<std::int32_t>{2, 3, 2, 3, 1, 1, 1, 1, 0, 0}));
  EXPECT_TRUE(read_file("river01.xyz").ends_with("   0.000000       90.00000    \n"));
}

// Grid 4 drains into the outlet grid of the map beside grid 9: once the longest river is written,
// the search for a tributary ends at the outlet grid, which has no receiving grid.
TEST(RiverProfiles, ATributarySearchThatFindsNoRiverEndsTheRun) {
  StateFixture f(kEnters);
  std::vector<KeptGrid> grids = test::nine_grid_basin();
  grids[3].receiving = 10;
  test::set_nine_grid_basin(f.s, grids);
  test::expect_stop([&] { write_river_profiles(f.s, f.rt); }, Ending::failure,
                    "Program ended in zel @ 2953");
  EXPECT_EQ(read_file("profil01.dat"), expected("river01.xyz"));
  EXPECT_FALSE(std::filesystem::exists("profil02.dat"));
  EXPECT_FALSE(std::filesystem::exists("river02.xyz"));
  const std::string shown = f.con.shown();
  EXPECT_EQ(shown.substr(shown.find(" There seems")),
            test::lines(
                {" There seems to be a problem in",
                 " grid no          10 row           1 column            4",
                 " Check for -ve slope or missing data", " in this grid - OK if a receiving grid.",
                 " OR", " More than one grid drains into the very last grid",
                 " Which means there is more than one outlet.",
                 " This can be a problem. Edit the map file so only",
                 " one grid drains into each receiving outlet grid.", " OR",
                 " Did you leave blank columns & rows around the", " edges of the data? Maybe not",
                 "", " River profile data not printed", " Please check new_format.shd for problems",
                 "", " new_shd.r2c and new_format.shd have been written", ""}));
}

// Links that lead back onto themselves stop the run instead of sending a walk round for ever.
TEST(RiverProfiles, LinksThatLoopStopTheRun) {
  StateFixture f(kEnters);
  test::allocate_last_phase_state(f.s, 2, 2);
  test::set_kept_network(f.s, {{1, 1, 2}, {1, 2, 3}, {2, 1, 2}, {2, 2, 0}}, 3);
  test::expect_stop([&] { write_river_profiles(f.s, f.rt); }, Ending::failure,
                    "receiving grids drain in a loop");
  EXPECT_TRUE(contains(f.con.shown(),
                       " The receiving grids below grid no           2 row           1 column "
                       "           2\n lead back to that grid: the grids drain in a loop\n"));
}

// Either file of a river that cannot be opened ends the run there, naming the file: the rivers
// before it stay as written, and nothing of the river goes anywhere else (no fort.98).
TEST(RiverProfiles, AFileThatCannotBeOpenedEndsTheRun) {
  struct Case {
    std::string blocked;
    int river;  // the river whose files the run meets it at
    Ending kind;
    std::string stop;
  };
  const std::vector<Case> cases = {
      {"profil02.dat", 2, Ending::io_error,
       "I/O error: cannot open (Is a directory) unit 98, file profil02.dat"},
      // River 4 finds no grid: its files would be empty, and are opened all the same.
      {"profil04.dat", 4, Ending::io_error,
       "I/O error: cannot open (Is a directory) unit 98, file profil04.dat"},
      {"river03.xyz", 3, Ending::failure,
       "Program aborted @ 992, can`t open chainage.dat file\n"
       "I/O error: cannot open (Is a directory) unit 99, file river03.xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blocked);
    StateFixture f(kEnters);
    test::set_nine_grid_basin(f.s, test::nine_grid_basin());
    std::filesystem::create_directory(c.blocked);
    const Stop stop = test::stop_of([&] { write_river_profiles(f.s, f.rt); });
    EXPECT_EQ(stop.kind(), c.kind);
    EXPECT_EQ(stop.what(), c.stop);
    for (int k = 1; k < c.river; ++k) {
      const std::string want = k <= 3 ? expected(xyz_file(k)) : "";
      EXPECT_EQ(read_file(profile_file(k)), want) << k;
      EXPECT_EQ(read_file(xyz_file(k)), want) << k;
    }
    EXPECT_FALSE(std::filesystem::exists(profile_file(c.river + 1)));
    EXPECT_FALSE(std::filesystem::exists("fort.98"));
    EXPECT_FALSE(contains(f.con.shown(), "finished writing " + c.blocked)) << f.con.shown();
  }
}

// A profile file left read-only by an earlier run ends the run as one that cannot be opened, and
// keeps what it held.
TEST(RiverProfilesDeathTest, AReadOnlyProfileFileEndsTheRun) {
  auto run = [] {
    test::become_unprivileged();
    int status = 0;
    {
      StateFixture f(kEnters);
      test::set_nine_grid_basin(f.s, test::nine_grid_basin());
      test::write_file("profil01.dat", "kept\n");
      ::chmod("profil01.dat", 0444);
      const Stop stop = test::stop_of([&] { write_river_profiles(f.s, f.rt); });
      std::fprintf(stderr, "%s|%s|%d", stop.what(), read_file("profil01.dat").c_str(),
                   static_cast<int>(std::filesystem::exists("fort.98")));
      status = stop.exit_status();
    }
    std::_Exit(status);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(2),
              "^I/O error: cannot open \\(Permission denied\\) unit 98, file profil01.dat\\|kept\n"
              "\\|0$");
}

}  // namespace
}  // namespace zel
