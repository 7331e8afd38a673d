#include <gtest/gtest.h>

#include <string>

#include "parfile/post_read_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::lines;
using test::PostReadFixture;

void set_months(ParameterSet& p, std::int32_t k, float all) {
  for (std::int32_t m = 1; m <= 12; ++m) p.H(m, k) = all;
}

// The factor follows the capacity's seasonal shape, on capacities raised to a11 first.
TEST(PetFactors, FollowTheSeasonalInterceptionCapacity) {
  PostReadFixture f;
  ParameterSet& p = f.s.par;
  p.a11 = 0.5f;
  p.FTALL(2) = 0.8f;
  set_months(p, 2, 1.5f);
  p.H(1, 2) = 1.0f;
  p.H(7, 2) = 2.0f;
  p.FTALL(3) = 0.7f;
  set_months(p, 3, 0.3f);  // all below a11
  derive_monthly_pet_factors(f.p);
  EXPECT_FLOAT_EQ(p.FPETMO(1, 2), 0.4f);
  EXPECT_FLOAT_EQ(p.FPETMO(7, 2), 0.8f);
  EXPECT_FLOAT_EQ(p.FPETMO(3, 2), 0.6f);
  for (std::int32_t m = 1; m <= 12; ++m) {
    EXPECT_EQ(p.H(m, 3), 0.5f);
    EXPECT_EQ(p.FPETMO(m, 3), 0.7f);
  }
}

// The floor of 0.01 comes after the factors: they keep the smaller capacity.
TEST(PetFactors, CapacitiesBelowTheFloorAreRaisedAfterTheFactors) {
  PostReadFixture f;
  ParameterSet& p = f.s.par;
  p.FTALL(1) = 1.0f;
  set_months(p, 1, 1.0f);
  p.H(1, 1) = 5e-3f;
  derive_monthly_pet_factors(f.p);
  EXPECT_EQ(p.FPETMO(1, 1), 5e-3f);
  EXPECT_EQ(p.H(1, 1), 0.01f);
}

// No capacity above 0 (the capacities and a11 all 0): the factors of a constant capacity, FTALL,
// with a note in the run log, where 0/0 would give no number.
TEST(PetFactors, AClassWithoutCapacityTakesFtall) {
  PostReadFixture f;
  ParameterSet& p = f.s.par;
  p.FTALL(5) = 0.9f;
  for (std::int32_t k = 1; k <= 4; ++k) set_months(p, k, 1.0f);
  derive_monthly_pet_factors(f.p);
  for (std::int32_t m = 1; m <= 12; ++m) EXPECT_EQ(p.FPETMO(m, 5), 0.9f);
  EXPECT_EQ(f.fort(unit::log),
            " Note: class           5 has no interception capacity above 0 (h and a11): its "
            "monthly PET factors are set to ftall\n");
}

// At debug level 2 the run log lists each class and the console has the trace line.
TEST(PetFactors, DebugLevelTwoListsTheMonthlyTables) {
  PostReadFixture f(2, 2);
  ParameterSet& p = f.s.par;
  f.s.iopt = 2;
  p.FTALL(1) = 0.8f;
  set_months(p, 1, 1.5f);
  p.H(7, 1) = 2.0f;
  p.FTALL(2) = 1.0f;
  set_months(p, 2, 123.0f);
  derive_monthly_pet_factors(f.p);
  EXPECT_EQ(f.con.shown(), " param 10a\n");
  EXPECT_EQ(
      f.fort(unit::log),
      lines({"hmax  2.00", "h(  ) 1.50 1.50 1.50 1.50 1.50 1.50 2.00 1.50 1.50 1.50 1.50 1.50",
             "fpetm 0.60 0.60 0.60 0.60 0.60 0.60 0.80 0.60 0.60 0.60 0.60 0.60", "hmax *****",
             "h(  )" + test::repeated("*****", 12), "fpetm" + test::repeated(" 1.00", 12)}));
}

TEST(PetFactors, RechargeCoefficientsAboveOneStop) {
  {
    PostReadFixture f;
    f.s.par.AK2(2) = 1.0f;
    f.s.par.AK2FS(2) = 1.0f;
    derive_monthly_pet_factors(f.p);  // 1.0 itself passes
  }
  {
    PostReadFixture f;
    f.s.par.AK2FS(2) = 1.5f;
    f.s.par.AK2(3) = 1.5f;
    test::expect_stop([&] { derive_monthly_pet_factors(f.p); }, Ending::failure,
                      " Please change value for AK2fs - must be lt 1");
    EXPECT_EQ(f.con.shown(), " AK2fs(    2) =   0.150E+01\n");
  }
}

// Over the river classes the file declares; the run goes on.
TEST(PetFactors, LowerZoneCoefficientsNotAboveZeroAreReported) {
  for (const std::int32_t nzel : {2, 0}) {
    PostReadFixture f;
    f.s.par.nzel = nzel;
    f.s.par.FLZ_O(2) = -0.01f;
    derive_monthly_pet_factors(f.p);
    EXPECT_EQ(f.con.shown(), nzel == 0 ? ""
                                       : "In read_par,flz_o( 2)=  -0.0100000 wrong parameter "
                                         "value - change flz(i) to +ve value\n");
  }
}

TEST(PetFactors, PotentialsFromTheInfiltrationCoefficients) {
  PostReadFixture f;
  ParameterSet& p = f.s.par;
  p.AK(1) = 3600.0f;
  p.AKFS(1) = 36.0f;
  p.AK(2) = 0.0f;
  p.POT(2) = 7.0f;
  p.POT(4) = 8.0f;  // the water class, whose coefficients are negative
  derive_monthly_pet_factors(f.p);
  EXPECT_FLOAT_EQ(p.POT(1), 100.0f);
  EXPECT_FLOAT_EQ(p.POTFS(1), 600.0f);
  EXPECT_EQ(p.POT(2), 7.0f);
  EXPECT_EQ(p.POT(4), 8.0f);
  EXPECT_EQ(p.POTFS(4), 0.0f);
}

}  // namespace
}  // namespace zel
