/*
 * Tests of set_latitude_terms, which sizes SINLAT, COSLAT and TANLAT to the grid count na and
 * fills them according to flgevp2. Method 2 gives every grid the terms of the one lat. Method 4
 * takes lat as the origin and gives each grid the latitude of its row's centre. Other methods
 * leave the arrays at zero. Each case that goes on writes the closing line to unit 63, which
 * kClosing matches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "parfile/post_read_fixture.h"
#include "runtime/freeform.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::lines;
using test::PostReadFixture;

const std::string kClosing = " Finished read_par_parser before return @ 9989\n";

// This uses 3.1416 for pi, as the code under test does, so the float terms can be compared
// exactly.
float radians(float degrees) {
  return (3.1416f * degrees) / 180.0f;
}

TEST(LatitudeTerms, OneLatitudeForAllGrids) {
  PostReadFixture f;
  f.s.na = 3;
  f.s.par.flgevp2 = 2.0f;
  f.s.par.lat = 45.0f;
  set_latitude_terms(f.p);
  const ParameterSet& p = f.s.par;
  ASSERT_EQ(p.SINLAT.size(), 3);
  for (std::int32_t n = 1; n <= 3; ++n) {
    EXPECT_EQ(p.SINLAT(n), std::sin(radians(45.0f)));
    EXPECT_EQ(p.COSLAT(n), std::cos(radians(45.0f)));
    EXPECT_EQ(p.TANLAT(n), std::tan(radians(45.0f)));
  }
  // 0.7071, about sin(45°), checks the conversion itself, which comparing with radians alone would
  // not.
  EXPECT_NEAR(p.SINLAT(2), 0.7071, 1e-4);
  EXPECT_EQ(f.con.shown(), "");
  EXPECT_EQ(f.fort(63), kClosing);
}

// Method 2 cannot go on without a latitude; with no grid there is nothing to give one to.
TEST(LatitudeTerms, MethodTwoNeedsALatitude) {
  {
    PostReadFixture f;
    f.s.par.flgevp2 = 2.0f;
    test::expect_stop([&] { set_latitude_terms(f.p); }, Ending::failure,
                      "Program aborted in read_par_parser @ L1713");
    EXPECT_EQ(f.con.shown(),
              lines({"", " You have lat = 0.0  and flgevp2 = 2.0", " in the par file",
                     " flgevp2 = 2.0 requires a value for the lat",
                     " to use original monthly_climate_normals file",
                     " the value of lat in the par file must be set as",
                     " the mid north-south latitude of the watershed", ""}));
  }
  {
    PostReadFixture f;
    // No grid leaves the arrays empty, and lat is nonzero so the latitude stop does not fire.
    f.s.na = 0;
    f.s.par.flgevp2 = 2.0f;
    f.s.par.lat = 0.01f;
    set_latitude_terms(f.p);
    EXPECT_EQ(f.s.par.SINLAT.size(), 0);
    EXPECT_EQ(f.fort(63), kClosing);
  }
}

// Grids of the fixture lie in rows 1 to 3; the latitude of a row is that of its centre.
TEST(LatitudeTerms, ALatitudePerGridRowFromTheOrigin) {
  PostReadFixture f;
  f.s.par.flgevp2 = 4.0f;
  f.s.par.lat = 49.0f;
  set_latitude_terms(f.p);
  // One row of 1000 m is turned into degrees at 111120 m per degree, about 0.009°. Row 1's centre
  // lies half a step north of the origin, and row 3's lies two and a half steps north.
  const float step = 1000.0f / 111120.0f;
  const float row1 = 49.0f + 0.5f * step;
  const float row3 = 49.0f + 2.5f * step;
  const ParameterSet& p = f.s.par;
  EXPECT_EQ(p.SINLAT(1), std::sin(radians(row1)));
  // Grid 2 shares row 1 with grid 1, and grid 9 lies in row 3.
  EXPECT_EQ(p.COSLAT(2), std::cos(radians(row1)));
  EXPECT_EQ(p.TANLAT(9), std::tan(radians(row3)));
  // lat itself stays the origin and is not replaced by any row's latitude.
  EXPECT_EQ(p.lat, 49.0f);
  EXPECT_EQ(f.con.shown(), " " + std::string(10, ' ') + "\n\n\n\n");
  // Unit 98 reports the origin given and the latitude of the north-most row centre.
  EXPECT_EQ(f.fort(98),
            lines({" Info: variable lat is calculated based on the latitude",
                   " Info: of the origin given in the par file as   49.00000    ",
                   list_line("Info: north-most latitude:", row3), " Info: Please check"}));
  EXPECT_EQ(f.fort(63), kClosing);
}

// Other methods leave the terms allocated and unfilled.
TEST(LatitudeTerms, OtherMethodsOnlyAllocateTheTerms) {
  PostReadFixture f;
  f.s.par.flgevp2 = 3.0f;
  f.s.par.lat = 45.0f;
  set_latitude_terms(f.p);
  EXPECT_EQ(f.s.par.TANLAT.size(), 9);
  // All nine entries are allocated and stay 0 under method 3.
  EXPECT_EQ(f.s.par.SINLAT(5), 0.0f);
  EXPECT_EQ(f.con.shown(), "");
  EXPECT_EQ(f.fort(63), kClosing);
}

}  // namespace
}  // namespace zel
