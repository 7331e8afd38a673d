#include "parfile/parameter_table.h"

#include <gtest/gtest.h>

#include <string>

namespace zel {
namespace {

// The section reader takes each section's rows as one run of the table, in reading order.
TEST(ParameterTable, RowsStandSectionBySectionInReadingOrder) {
  Section last = Section::global;
  for (const ParamRow& row : parameter_table()) {
    EXPECT_GE(static_cast<int>(row.section), static_cast<int>(last)) << row.keyword;
    last = row.section;
  }
  std::size_t total = 0;
  for (const SectionInfo& info : sections()) {
    for (const ParamRow& row : section_rows(info.section)) EXPECT_EQ(row.section, info.section);
    total += section_rows(info.section).size();
  }
  EXPECT_EQ(total, parameter_table().size());
}

// The first row whose keyword starts a line takes it: a row after one whose keyword begins its
// own would never be reached.
TEST(ParameterTable, NoKeywordHidesALaterOneOfItsSection) {
  for (const SectionInfo& info : sections()) {
    const auto rows = section_rows(info.section);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::size_t j = i + 1; j < rows.size(); ++j) {
        if (!rows[i].read || !rows[j].read) continue;
        EXPECT_FALSE(rows[j].keyword.starts_with(rows[i].keyword))
            << rows[i].keyword << " hides " << rows[j].keyword;
      }
    }
  }
}

TEST(ParameterTable, LimitTriplesAndLookups) {
  const LimitTriple ak = limit_triple("AK");
  ASSERT_TRUE(ak.dlt && ak.low && ak.hgh);
  EXPECT_EQ(ak.dlt->keyword, ":akdlt");
  EXPECT_EQ(ak.low->keyword, ":aklow");
  EXPECT_EQ(ak.hgh->keyword, ":akhgh");
  // A bound with two keywords gives its first; a parameter without limits gives none.
  EXPECT_EQ(limit_triple("AK2FS").dlt->keyword, ":ak2fsdlt");
  EXPECT_EQ(limit_triple("radiusinflce").hgh->keyword, ":radinflhgh");
  EXPECT_FALSE(limit_triple("DS").dlt);

  const ParamRow* lat = find_row(Section::global, ":lat");
  ASSERT_TRUE(lat);
  EXPECT_EQ(lat->name, "lat");
  EXPECT_FALSE(find_row(Section::routing, ":lat"));
}

}  // namespace
}  // namespace zel
