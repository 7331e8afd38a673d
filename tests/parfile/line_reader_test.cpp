#include "parfile/line_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zel {
namespace {

// No case reads this value, so an expected kOld means the reader left that target unwritten: by a
// null, a slash, an early end of line or a stop at a bad value.
constexpr float kOld = -7.0f;  // what a target holds before the line is read

struct RealCase {
  std::string line;
  std::array<float, 3> expected;
  IoStatus status;
};

// Returns the three targets by value, and copies the keyword token out only when token is
// non-null.
std::array<float, 3> read_reals(const std::string& line, IoStatus* status,
                                std::string* token = nullptr) {
  std::array<float, 3> v{kOld, kOld, kOld};
  LineSource src(line, 32, "par.csv", 12);
  std::string junk;
  // The reader writes the keyword token into junk and the values into v, asking for three of them.
  const LineRead r = read_line_values(src, junk, Slots<float>{v.data(), 3, 1, "FLZ_O"}, 3);
  *status = r.status;
  if (token) *token = junk;
  return v;
}

TEST(LineReader, ReadsTheValuesOfOneLineFreeForm) {
  // On error the values before the bad one are stored and nothing after it is: ":flz,1,x,3" leaves
  // {1, kOld, kOld}, with the 3 never stored. A count of 200000000*1 fills the three targets,
  // while 1000000000*1 is an error.
  const RealCase cases[] = {
      {":flz, 1.5, 2.5, 3.5", {1.5f, 2.5f, 3.5f}, IoStatus::ok},
      {":flz 1 2 3", {1.0f, 2.0f, 3.0f}, IoStatus::ok},      // blanks, integer forms
      {":flz ,1 ,  2,3", {1.0f, 2.0f, 3.0f}, IoStatus::ok},  // commas with blanks around
      {":flz,1.5e-3,-2E2,+4", {1.5e-3f, -200.0f, 4.0f}, IoStatus::ok},
      {":flz,1,,3", {1.0f, kOld, 3.0f}, IoStatus::ok},       // a null keeps its target
      {":flz,3*2.5", {2.5f, 2.5f, 2.5f}, IoStatus::ok},      // r*v
      {":flz,2*,7", {kOld, kOld, 7.0f}, IoStatus::ok},       // r* nulls
      {":flz,1,2/,5", {1.0f, 2.0f, kOld}, IoStatus::ok},     // a slash ends the values
      {":flz,1,2,3,4,x", {1.0f, 2.0f, 3.0f}, IoStatus::ok},  // the rest is not read
      {":flz,1,2,3,# comment", {1.0f, 2.0f, 3.0f}, IoStatus::ok},
      {":flz,200000000*1", {1.0f, 1.0f, 1.0f}, IoStatus::ok},   // never expanded
      {":flz,1,2", {1.0f, 2.0f, kOld}, IoStatus::end_of_file},  // the line ends first
      {":flz", {kOld, kOld, kOld}, IoStatus::end_of_file},
      {":flz,1,x,3", {1.0f, kOld, kOld}, IoStatus::error},    // a bad value
      {":flz,1,'2',3", {1.0f, kOld, kOld}, IoStatus::error},  // a quoted number
      // Hostile tokens are failed reads like any bad value.
      {":flz,1,0*1,3", {1.0f, kOld, kOld}, IoStatus::error},
      {":flz,1,1000000000*1", {1.0f, kOld, kOld}, IoStatus::error},
      {":flz,99999999999*1", {kOld, kOld, kOld}, IoStatus::error},
      {":flz,1,1e39,3", {1.0f, kOld, kOld}, IoStatus::error},  // overflows single precision
      {":flz,1,-1e39", {1.0f, kOld, kOld}, IoStatus::error},
      {":flz,nan,1,1", {kOld, kOld, kOld}, IoStatus::error},
      {":flz,1,NaN", {1.0f, kOld, kOld}, IoStatus::error},
      {":flz,inf", {kOld, kOld, kOld}, IoStatus::error},
      {":flz,1,2,-Infinity", {1.0f, 2.0f, kOld}, IoStatus::error},
      {":flz,1,2*nan", {1.0f, kOld, kOld}, IoStatus::error},
  };
  for (const RealCase& c : cases) {
    IoStatus status;
    // Streaming the line into each expectation names the case that failed.
    EXPECT_EQ(read_reals(c.line, &status), c.expected) << c.line;
    EXPECT_EQ(status, c.status) << c.line;
  }
}

// The token ends at the first comma, blank or slash, so a longer keyword such as :flzdlt is kept
// whole rather than cut to :flz.
TEST(LineReader, TakesTheKeywordTokenUpToABlankCommaOrSlash) {
  const std::pair<std::string, std::string> cases[] = {
      {":flz,1,2,3", ":flz"}, {":flzdlt 1 2 3", ":flzdlt"}, {":flz/", ":flz"}};
  for (const auto& [line, token] : cases) {
    IoStatus status;
    std::string junk;
    read_reals(line, &status, &junk);
    EXPECT_EQ(junk, token);
  }
}

TEST(LineReader, IntegerAndTextTargets) {
  struct IntCase {
    std::string line;
    std::array<std::int32_t, 2> expected;
    IoStatus status;
  };
  // An integer target rejects a decimal point or an exponent and takes exactly the 32-bit range:
  // 2147483648 is an error that leaves both targets at -7.
  const IntCase ints[] = {
      {":idump, 3, -4", {3, -4}, IoStatus::ok},
      {":idump,2*5", {5, 5}, IoStatus::ok},
      {":idump,1,1.5", {1, -7}, IoStatus::error},  // a decimal point in an integer
      {":idump,1,1e3", {1, -7}, IoStatus::error},
      {":idump,2147483647,-2147483648", {2147483647, -2147483647 - 1}, IoStatus::ok},
      {":idump,2147483648", {-7, -7}, IoStatus::error},  // beyond 4 bytes
      {":idump,1", {1, -7}, IoStatus::end_of_file},
  };
  for (const IntCase& c : ints) {
    // -7 is the sentinel here, as kOld is for floats.
    std::array<std::int32_t, 2> v{-7, -7};
    LineSource src(c.line, 32, "par.csv", 3);
    std::string junk;
    const LineRead r = read_line_values(src, junk, Slots<std::int32_t>{v.data(), 2, 1, "IDUMP"}, 2);
    EXPECT_EQ(v, c.expected) << c.line;
    EXPECT_EQ(r.status, c.status) << c.line;
  }

  struct TextCase {
    std::string line;
    std::array<std::string, 2> expected;
    IoStatus status;
  };
  // Single or double quotes keep blanks and commas inside a text value. A value longer than ten
  // characters is cut to ten. An unclosed quote gives end_of_file and leaves the second target
  // old.
  const TextCase texts[] = {
      {":ClassName,forest,crops", {"forest", "crops"}, IoStatus::ok},
      {":ClassName 'open water' ,\"a,b\"", {"open water", "a,b"}, IoStatus::ok},
      {":ClassName,coniferousforest,x", {"coniferous", "x"}, IoStatus::ok},  // cut to 10
      {":ClassName,2*bog", {"bog", "bog"}, IoStatus::ok},
      {":ClassName,forest,'open water", {"forest", "old"}, IoStatus::end_of_file},  // unclosed
      {":ClassName,forest", {"forest", "old"}, IoStatus::end_of_file},
  };
  for (const TextCase& c : texts) {
    // "old" is the sentinel text.
    std::array<Text10, 2> v{Text10("old"), Text10("old")};
    LineSource src(c.line, 32, "par.csv", 3);
    std::string junk;
    const LineRead r = read_line_values(src, junk, Slots<Text10>{v.data(), 2, 1, "NCLASS"}, 2);
    EXPECT_EQ(v[0], c.expected[0]) << c.line;
    EXPECT_EQ(v[1], c.expected[1]) << c.line;
    EXPECT_EQ(r.status, c.status) << c.line;
  }
}

// describe joins the unit, the file name and the line number the source was built with.
TEST(LineReader, NamesTheUnitTheFileAndTheLineInItsErrors) {
  LineSource src(":a1,", 32, "basin/par.csv", 17);
  EXPECT_EQ(src.describe(), "unit 32, file basin/par.csv, line 17");
}

}  // namespace
}  // namespace zel
