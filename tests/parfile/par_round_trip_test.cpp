// A keyword parameter file written and read back gives the parameter set it was written from,
// apart from what the file carries otherwise: the debug level written as 1, the channel type
// taken from its real copy, the monthly evapotranspiration the writer clears, and names that
// hold a separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "parfile/keyword_layout.h"
#include "parfile/par_read.h"
#include "parfile/parameter_table.h"
#include "parfile/parfile.h"
#include "support/par_fixture.h"
#include "support/small_par_set.h"

namespace zel {
namespace {

std::string shown(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}
std::string shown(std::int32_t v) {
  return std::to_string(v);
}
std::string shown(const Text10& v) {
  return v.str();
}

// The values a line of `row` carries in `s`, as texts.
std::vector<std::string> row_values(const ParamRow& row, ModelState& s) {
  std::vector<std::string> out;
  const std::int64_t n = value_count(row, s);
  std::visit(
      [&](const auto& slots) {
        for (std::int64_t j = 1; j <= n; ++j) out.push_back(shown(slots(j)));
      },
      row.locate(s));
  return out;
}

// What the set read back holds where it differs from the set written, by the member's name.
using Differences = std::map<std::string, std::vector<std::string>, std::less<>>;

// The debug level is written as 1, the channel type as its real copy truncated (1.9 in the
// small set), and the monthly evapotranspiration not at all. The reader takes the land-cover
// class count from the file, and caps the interception capacity of the water class (the class
// before the last: with two classes, class 1) at 1e-6.
Differences expected_differences(const ModelState& written) {
  Differences d = {{"iopt", {"1"}}, {"itype", {"1"}}, {"classcount_parfile", {"2"}}};
  for (int m = 1; m <= 12; ++m) {
    d["EVAP(," + std::to_string(m) + ")"] = {"0", "0"};
    d["H(" + std::to_string(m) + ",)"] = {shown(1.0e-6f), shown(written.par.H(m, 2))};
  }
  return d;
}

void expect_round_trip(ModelState& written, const Differences& differences) {
  test::ParFixture f(2, 1);
  ModelState before = written;
  written.par.FILENAME(1) = test::kParFile;
  write_par_10(written, f.rt, 44, 1);
  // The sections alone: the checks after them repair values, which is not the file's doing.
  f.read_through(read_snow_routing_and_global_limits);

  for (const ParamRow& row : parameter_table()) {
    if (!row.read) continue;  // a member no line of the file fills
    SCOPED_TRACE(std::string(row.keyword));
    const auto expected = differences.find(row.name);
    if (expected != differences.end()) {
      EXPECT_NE(row_values(row, before), expected->second) << "no difference to show";
      EXPECT_EQ(row_values(row, f.s), expected->second);
    } else {
      EXPECT_EQ(row_values(row, f.s), row_values(row, before));
    }
  }
  const ParameterSet& p = f.s.par;
  ASSERT_EQ(p.parfile_comment_count, before.par.parfile_comment_count);
  for (std::int32_t i = 1; i <= p.parfile_comment_count; ++i) {
    EXPECT_EQ(p.PARFILECOMMENT(i), before.par.PARFILECOMMENT(i));
  }
}

// The section a written section stands for, found as the reader finds it: by its opening line.
const SectionInfo* section_of(const KeySection& written) {
  for (const SectionInfo& info : sections()) {
    if (starts_with_padded(written.lines.front().lead, info.open,
                           static_cast<std::size_t>(info.open_columns))) {
      return &info;
    }
  }
  return nullptr;
}

// The row that takes a line in its section: the first whose keyword starts the line.
const ParamRow* reading_row(Section section, std::string_view line) {
  for (const ParamRow& row : section_rows(section)) {
    if (row.read && starts_with_padded(line, row.keyword, row.keyword.size())) return &row;
  }
  return nullptr;
}

// Each line written from a row of the table is read back by that row; one written from a
// member no line fills, or from a row of another section, is read by none.
TEST(ParRoundTrip, EveryKeywordLineIsReadByTheRowItWasWrittenFrom) {
  std::vector<KeySection> written(parameter_sections().begin(), parameter_sections().end());
  written.insert(written.end(), limit_sections().begin(), limit_sections().end());
  for (const KeySection& section : written) {
    const SectionInfo* info = section_of(section);
    ASSERT_TRUE(info) << section.lines.front().lead;
    for (const KeyLine& line : section.lines) {
      if (line.kind != KeyLine::Kind::values || line.source.locate) continue;
      SCOPED_TRACE(std::string(line.lead));
      const ParamRow* source = find_row(line.source.section, line.source.keyword);
      ASSERT_TRUE(source);
      const bool read_back = source->read && source->section == info->section;
      EXPECT_EQ(reading_row(info->section, line.lead), read_back ? source : nullptr);
    }
  }
}

TEST(ParRoundTrip, TheSetReadBackIsTheSetWritten) {
  ModelState s;
  test::ScriptedRuntime con;
  test::fill_small_par_set(s, con.rt());
  expect_round_trip(s, expected_differences(s));
}

// A name is one free-form value: a blank in it ends the name, and its rest is the next name.
TEST(ParRoundTrip, ANameWithABlankReadsBackAsTwoNames) {
  ModelState s;
  test::ScriptedRuntime con;
  test::fill_small_par_set(s, con.rt());
  s.par.NCLASS(1) = "mixed wood";
  Differences d = expected_differences(s);
  d["NCLASS"] = {"mixed     ", "wood      "};
  expect_round_trip(s, d);
}

}  // namespace
}  // namespace zel
