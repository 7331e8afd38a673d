#include <gtest/gtest.h>

#include <variant>

#include "parfile/parameter_table.h"
#include "parfile/parfile.h"
#include "support/par_fixture.h"

namespace zel {
namespace {

using test::ParFixture;

std::int64_t slot_count(const RowSlots& slots) {
  return std::visit([](const auto& v) { return v.size; }, slots);
}

TEST(AllocateParameterSet, SizesEveryGroupByTheCountsOfTheMap) {
  ParFixture f(5, 2);
  allocate_parameter_set(f.s, f.rt);
  const ParameterSet& p = f.s.par;

  // Every row of the table finds exactly its count of values; the river-class names keep the
  // size the main program gave them.
  for (const ParamRow& row : parameter_table()) {
    const std::int64_t expected = row.name == "RIVTYPE" ? f.s.na : value_count(row, f.s);
    EXPECT_EQ(slot_count(row.locate(f.s)), expected) << row.keyword;
  }
  EXPECT_EQ(p.H.rows(), 12);
  EXPECT_EQ(p.H.cols(), 5);
  EXPECT_EQ(p.FPETMO.rows(), 12);
  EXPECT_EQ(p.EVAP.rows(), 5);
  EXPECT_EQ(p.EVAP.cols(), 12);
  EXPECT_EQ(p.SDCD.rows(), 2);
  EXPECT_EQ(p.SDCSCA.cols(), 5);
  for (const Array1<float>* a : {&p.DIFF, &p.HU, &p.PRES}) EXPECT_EQ(a->size(), 12);
  for (const Array1<float>* a : {&p.POT, &p.POTFS, &p.FPET}) EXPECT_EQ(a->size(), 5);
  for (const Array1<float>* a : {&p.WIDEPDLT, &p.WIDEPLOW, &p.WIDEPHGH}) EXPECT_EQ(a->size(), 2);
  EXPECT_EQ(p.CHNL.size(), 5);

  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(p.FRATIO(j), 1.0f);
    EXPECT_EQ(p.FRATIODLT(j), -1.0f);
    EXPECT_EQ(p.FRATIOLOW(j), 0.1f);
    EXPECT_EQ(p.FRATIOHGH(j), 10.0f);
    EXPECT_EQ(p.AK(j), 0.0f);
    EXPECT_EQ(p.H(12, j), 0.0f);
    EXPECT_EQ(p.EVAP(j, 12), 0.0f);
  }
  EXPECT_EQ(f.con.shown(), "");
}

TEST(AllocateParameterSet, CountsBelowOneGiveEmptyArrays) {
  ParFixture f(0, -3);
  f.s.RIVTYPE = Array1<Text10>("RIVTYPE");  // not allocated by the main program this time
  allocate_parameter_set(f.s, f.rt);
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(f.s.RIVTYPE.size(), 0);
  EXPECT_TRUE(f.s.RIVTYPE.allocated());
  EXPECT_EQ(p.AK.size(), 0);
  EXPECT_EQ(p.FLZ_O.size(), 0);
  EXPECT_EQ(p.H.rows(), 12);
  EXPECT_EQ(p.H.cols(), 0);
  EXPECT_TRUE(p.EVAP.allocated());  // with no class its first extent is 0
  EXPECT_EQ(p.EVAP.rows(), 0);
  EXPECT_EQ(p.CHNL.size(), 5);
}

TEST(AllocateParameterSet, RiverClassNamesGetTheRiverCountWhenTheMainProgramGaveNone) {
  ParFixture f(5, 3);
  f.s.RIVTYPE = Array1<Text10>("RIVTYPE");
  allocate_parameter_set(f.s, f.rt);
  EXPECT_EQ(f.s.RIVTYPE.size(), 3);
}

TEST(AllocateParameterSet, AnAllocatedGroupIsLeftAsItIs) {
  ParFixture f(5, 2);
  f.s.par.FMDLT.allocate(7);
  allocate_parameter_set(f.s, f.rt);
  EXPECT_EQ(f.s.par.FMDLT.size(), 7);
  EXPECT_FALSE(f.s.par.SUBHGH.allocated());  // same group: not allocated at all
  EXPECT_EQ(f.s.par.BASE.size(), 5);         // the next group is

  // A second allocation keeps every group, its values and the comment count; only the
  // interception multiplier and its limits get their defaults again.
  f.s.par.AK(2) = 30.0f;
  f.s.par.FRATIO(2) = 0.5f;
  f.s.par.parfile_comment_count = 4;
  f.s.nrvr = 4;
  allocate_parameter_set(f.s, f.rt);
  EXPECT_EQ(f.s.par.FLZ_O.size(), 2);
  EXPECT_EQ(f.s.par.AK(2), 30.0f);
  EXPECT_EQ(f.s.par.FRATIO(2), 1.0f);
  EXPECT_EQ(f.s.par.parfile_comment_count, 4);
}

}  // namespace
}  // namespace zel
