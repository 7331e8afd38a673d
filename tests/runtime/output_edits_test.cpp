// The edit descriptors of the written files (the watershed file and its tables, the grid files,
// the parameter files) against the fields gfortran writes for the same 4-byte reals, at the values
// where rounding decides the last digit and at the edges of each field. The table comes from
// tools/layout_table/make_edit_table.py. Both ways of writing numbers are replayed: one value at a
// time through LayoutWriter, and whole rows through a compiled layout, which the grids go through.
#include <gtest/gtest.h>

#include <charconv>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "runtime/layout.h"

namespace zel {
namespace {

struct Edit {
  int line = 0;
  float value = 0.0f;
  std::string text;      // the value as the table gives it
  std::string expected;  // the field gfortran writes
};

// The cases of the table, by descriptor.
std::map<std::string, std::vector<Edit>> load_edits() {
  std::ifstream in(std::string(ZEL_TEST_DATA) + "/output_edits_gfortran.tsv");
  std::map<std::string, std::vector<Edit>> edits;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    const std::size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
    if (t1 == std::string::npos || t2 == std::string::npos || line.size() < t2 + 3) {
      ADD_FAILURE() << "line " << n << " is not descriptor, value, \"field\"";
      continue;
    }
    Edit e;
    e.line = n;
    e.text = line.substr(t1 + 1, t2 - t1 - 1);
    e.expected = line.substr(t2 + 2, line.size() - t2 - 3);
    const auto r = std::from_chars(e.text.data(), e.text.data() + e.text.size(), e.value);
    if (r.ec != std::errc() || r.ptr != e.text.data() + e.text.size()) {
      ADD_FAILURE() << "line " << n << ": bad value " << e.text;
      continue;
    }
    edits[line.substr(0, t1)].push_back(e);
  }
  return edits;
}

TEST(OutputEdits, TableCoversEveryDescriptor) {
  const auto edits = load_edits();
  EXPECT_EQ(edits.size(), 30u);
  for (const auto& [descriptor, cases] : edits) EXPECT_GE(cases.size(), 30u) << descriptor;
}

TEST(OutputEdits, OneValueAtATimeAsGfortran) {
  for (const auto& [descriptor, cases] : load_edits()) {
    for (const Edit& e : cases) {
      EXPECT_EQ(format("(" + descriptor + ")", e.value), e.expected)
          << descriptor << " of " << e.text << " (table line " << e.line << ")";
    }
  }
}

// A grid row of all the cases of one descriptor, with and without the blank before each value.
// As in gfortran, the blank of the group after the last value is still written: the write ends
// at the descriptor that finds no value.
TEST(OutputEdits, WholeRowsAsGfortran) {
  for (const auto& [descriptor, cases] : load_edits()) {
    std::vector<float> values;
    std::string blank_first, packed;
    for (const Edit& e : cases) values.push_back(e.value);
    for (const Edit& e : cases) {
      blank_first += " " + e.expected;
      packed += e.expected;
    }
    std::string out;
    CompiledLayout("999(' '," + descriptor + ")", values.size()).append(out, values);
    EXPECT_EQ(out, blank_first + " \n") << descriptor;
    out.clear();
    CompiledLayout("999" + descriptor, values.size()).append(out, values);
    EXPECT_EQ(out, packed + "\n") << descriptor;
  }
}

}  // namespace
}  // namespace zel
