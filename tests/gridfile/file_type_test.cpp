#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gridfile/file_type.h"
#include "runtime/freeform.h"
#include "support/state_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using Fixture = test::StateFixture;

// A name of 230 characters without a dot: characters 226 to 228 are "fgh".
const std::string kLongName = test::repeated("abcdefghij", 23);

struct NameCase {
  std::string name;
  std::string filetype;
  int filename_length;
  std::string derived;  // from the name and the new type "r2c", blank-padded to 30
};

// The type is the three characters after the first dot, whatever they are, case kept; a name
// without a dot among its first 225 characters counts as having one at 225.
const std::vector<NameCase> kNames = {
    {"dora.csv", "csv", 8, "dora_csv.r2c"},
    {"dora.par", "par", 8, "dora_par.r2c"},
    {"DORA.CSV", "CSV", 8, "DORA_CSV.r2c"},
    {"basin.x.csv", "x.c", 9, "basin_x.c.r2c"},
    {"dora.csvfile", "csv", 8, "dora_csv.r2c"},
    {"dora.cs", "cs ", 8, "dora_cs .r2c"},
    {".csv", "csv", 4, "_csv.r2c"},
    {"../basin/dora.csv", "./b", 4, "_./b.r2c"},
    {"dora", "   ", 228, "dora"},
    {kLongName, "fgh", 228, kLongName.substr(0, 30)},
    {"twenty_characters_ab.txt", "txt", 24, "twenty_characters_ab_txt.r2c"},
    {"twenty_eight_characters_base.txt", "txt", 32, "twenty_eight_characters_base_t"},
};

// The derived name keeps the part before the first dot and the old type, and adds the new type.
TEST(FileType, EachNameGivesItsTypeAndItsDerivedName) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.s.FLN.allocate(601);
    f.s.FLN(2) = c.name;
    find_filetype(f.s, 2);
    EXPECT_EQ(f.s.filetype.str(), c.filetype);
    EXPECT_EQ(f.s.filename_length, c.filename_length);
    const int k = c.filename_length - 3;  // the dot's position
    std::string chars;
    for (int i = 1; i <= k; ++i) chars += f.s.CHARS(i);
    EXPECT_EQ(chars, fit(c.name, 256).substr(0, k));

    create_filename(f.s, f.rt, 2, 8, "r2c");
    EXPECT_EQ(f.s.FLN(8).str(), fit(c.derived, 256));
    EXPECT_EQ(f.s.FLN(2).str(), fit(c.name, 256));
  }
}

TEST(CreateFilename, ReplacesTheOldNameInItsSlotAndTellsTheUser) {
  Fixture f;
  f.s.FLN.allocate(601);
  f.s.FLN(99) = "elv_means.r2s";
  create_filename(f.s, f.rt, 99, 99, "r2c");
  EXPECT_EQ(f.s.FLN(99).str(), fit("elv_means_r2s.r2c", 256));

  const std::string rule = " " + std::string(57, '~');
  EXPECT_EQ(
      f.con.shown(),
      test::lines({"", rule,
                   " IMPORTANT NOTE:", " A new filename       " + fit("elv_means_r2s.r2c", 256),
                   " has been created from " + fit("elv_means.r2s", 30),
                   " in accordance with the new ENSIM compatible file formats", "", rule, ""}));
  f.rt.units.flush_all();
  EXPECT_EQ(test::read_file("fort.98"),
            test::lines({list_line("filetype=", "r2s"), list_line("filename_length=", 13), ""}));
}

TEST(FindFiletype, ASlotOutsideTheTableEndsTheRunNamingIt) {
  Fixture f;
  f.s.FLN.allocate(601);
  test::expect_stop([&] { find_filetype(f.s, 602); }, Ending::io_error, "FLN");
}

}  // namespace
}  // namespace zel
