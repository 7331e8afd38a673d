/*
 * Tests the parameter-file reader on a realistic file of five land-cover classes and two river
 * classes, and on copies of it with one keyword line replaced. The first test reads every section
 * and compares each table row's member, element by element, with kExpected, then checks the exact
 * tail of the console. Two table-driven tests damage one keyword line and expect a single warning
 * naming that line, the section's closing echo, its own error text and its own stop suffix. The
 * last test shows a section with no opening marker being scanned from the file's first line. Each
 * case builds a fresh ParFixture, writes the file, then reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/stops.h"
#include "support/strings.h"

namespace zel {
namespace {

using test::contains;
using test::five_classes_file;
using test::lines;
using test::ParFixture;

using S = Section;

// What a row of the realistic file leaves in its member: one value per element, or a single value
// that every element holds. Texts are given trimmed.
struct Expected {
  // A single entry stands for every element: before comparing, the main test widens it to
  // value_count copies, so {1.1f} on a row with two values checks {1.1f, 1.1f}. Text rows leave
  // this empty.
  std::vector<float> values;
  // Empty by default so numeric rows expect no texts; ":ClassName" gives five trimmed names and no
  // values.
  std::vector<std::string> texts = {};
};

// Every keyword outside the global section (those are checked on their own), with what the
// realistic file of five land-cover classes and two river classes gives it.
const std::map<std::pair<S, std::string>, Expected> kExpected = {
    {{S::routing, ":RiverClasses"}, {{2}}},
    {{S::routing, ":RiverClassName"}, {{}, {"upland", "main"}}},
    {{S::routing, ":flz"}, {{1.0e-6f, 5.0e-6f}}},
    {{S::routing, ":pwr"}, {{2.5f, 2.0f}}},
    {{S::routing, ":r1n"}, {{0.1f, 0.08f}}},
    {{S::routing, ":r2n"}, {{0.045f, 0.035f}}},
    {{S::routing, ":mndr"}, {{1.0f, 1.2f}}},
    {{S::routing, ":aa2"}, {{1.1f}}},
    {{S::routing, ":aa3"}, {{0.043f}}},
    {{S::routing, ":aa4"}, {{1.0f}}},
    {{S::routing, ":theta"}, {{0.4f}}},
    {{S::routing, ":widep"}, {{20.0f, 40.0f}}},
    {{S::routing, ":kcond"}, {{0.1f}}},
    {{S::routing, ":pool"}, {{0.0f}}},
    {{S::routing, ":rlake"}, {{0.0f}}},

    {{S::hydrological, ":LandCoverClasses"}, {{5}}},
    {{S::hydrological, ":ClassName"}, {{}, {"forest", "crops", "wetland", "water", "impervious"}}},
    {{S::hydrological, ":ds,"}, {{5, 2, 10, 0, 1}}},
    {{S::hydrological, ":dsfs"}, {{5, 2, 10, 0, 1}}},
    {{S::hydrological, ":rec"}, {{0.1f, 0.2f, 0.05f, 0, 0.1f}}},
    {{S::hydrological, ":ak,"}, {{30, 10, 5, -1, 1}}},
    {{S::hydrological, ":akfs"}, {{15, 5, 2, -1, 1}}},
    {{S::hydrological, ":retn"}, {{50, 30, 100, 0, 5}}},
    {{S::hydrological, ":ak2,"}, {{0.1f, 0.05f, 0.01f, -1, 0.01f}}},
    {{S::hydrological, ":ak2fs"}, {{0.1f, 0.05f, 0.01f, -1, 0.01f}}},
    {{S::hydrological, ":r3,"}, {{40, 20, 10, 10, 10}}},
    {{S::hydrological, ":r3fs"}, {{40, 20, 10, 10, 10}}},
    {{S::hydrological, ":r4"}, {{10}}},
    {{S::hydrological, ":fpet"}, {{2, 3, 1.5f, 1, 2}}},
    {{S::hydrological, ":ftall"}, {{0.7f, 1, 1, 1, 1}}},
    {{S::hydrological, ":flint"}, {{1}}},
    {{S::hydrological, ":fcap"}, {{0.15f}}},
    {{S::hydrological, ":ffcap"}, {{0.1f}}},
    {{S::hydrological, ":spore"}, {{0.3f}}},
    {{S::hydrological, ":fratio"}, {{1.2f, 0.8f, 1, 1, 1}}},

    {{S::snow, ":fm,"}, {{0.1f, 0.15f, 0.12f, 0.1f, 0.2f}}},
    {{S::snow, ":base"}, {{-2, -1, -1, 0, -1}}},
    {{S::snow, ":fmn"}, {{0}}},
    {{S::snow, ":uadj"}, {{0}}},
    {{S::snow, ":tipm"}, {{0.1f}}},
    {{S::snow, ":rho"}, {{0.333f}}},
    {{S::snow, ":whcl"}, {{0.035f}}},
    {{S::snow, ":alb"}, {{0.11f}}},
    {{S::snow, ":sublim_factor"}, {{0.1f, 0.2f, 0.1f, 0, 0.1f}}},
    {{S::snow, ":sublim_rate"}, {{0}}},  // not in the file
    {{S::snow, ":idump"}, {{1, 2, 3, 4, 5}}},
    {{S::snow, ":snocap"}, {{250}}},
    {{S::snow, ":nsdc"}, {{1}}},
    {{S::snow, ":sdcsca"}, {{1}}},
    {{S::snow, ":sdcd"}, {{100, 50, 50, 50, 20}}},

    {{S::interception, ":IntCap_Jan"}, {{0.5f, 0.1f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Feb"}, {{0.5f, 0.1f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Mar"}, {{0.6f, 0.1f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Apr"}, {{1.0f, 0.2f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_May"}, {{1.5f, 0.5f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Jun"}, {{2.0f, 1.0f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Jul"}, {{2.0f, 1.5f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Aug"}, {{2.0f, 1.5f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Sep"}, {{1.5f, 1.0f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Oct"}, {{1.0f, 0.3f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Nov"}, {{0.6f, 0.1f, 0.5f, 0, 0}}},
    {{S::interception, ":IntCap_Dec"}, {{0.5f, 0.1f, 0.5f, 0, 0}}},

    {{S::monthly_evap, ":Montly_ET_Jan"}, {{0}}},
    {{S::monthly_evap, ":Montly_ET_Feb"}, {{0}}},
    {{S::monthly_evap, ":Montly_ET_Mar"}, {{10, 9, 11, 12, 0}}},
    {{S::monthly_evap, ":Montly_ET_Apr"}, {{40, 36, 44, 48, 0}}},
    {{S::monthly_evap, ":Montly_ET_May"}, {{90, 81, 99, 108, 0}}},
    {{S::monthly_evap, ":Montly_ET_Jun"}, {{120, 108, 132, 144, 0}}},
    {{S::monthly_evap, ":Montly_ET_Jul"}, {{130, 117, 143, 156, 0}}},
    {{S::monthly_evap, ":Montly_ET_Aug"}, {{110, 99, 121, 132, 0}}},
    {{S::monthly_evap, ":Montly_ET_Sep"}, {{70, 63, 77, 84, 0}}},
    {{S::monthly_evap, ":Montly_ET_Oct"}, {{30, 27, 33, 36, 0}}},
    {{S::monthly_evap, ":Montly_ET_Nov"}, {{5, 4.5f, 5.5f, 6, 0}}},
    {{S::monthly_evap, ":Montly_ET_Dec"}, {{0}}},

    {{S::optimization, ":numa"}, {{0}}},
    {{S::optimization, ":nper"}, {{1}}},
    {{S::optimization, ":kc"}, {{5}}},
    {{S::optimization, ":maxn"}, {{2000}}},
    {{S::optimization, ":ddsflg"}, {{0}}},
    {{S::optimization, ":errflg"}, {{1}}},
    {{S::api_limits, ":a5dlt"}, {{0.001f}}},
    {{S::api_limits, ":a5low"}, {{0.9f}}},
    {{S::api_limits, ":a5hgh"}, {{0.999f}}},

    {{S::hydrological_limits, ":akdlt"}, {{1}}},
    {{S::hydrological_limits, ":aklow"}, {{0.5f}}},
    {{S::hydrological_limits, ":akhgh"}, {{100}}},
    {{S::hydrological_limits, ":akfsdlt"}, {{1}}},
    {{S::hydrological_limits, ":akfslow"}, {{0.5f}}},
    {{S::hydrological_limits, ":akfshgh"}, {{100}}},
    {{S::hydrological_limits, ":recdlt"}, {{0.05f}}},
    {{S::hydrological_limits, ":reclow"}, {{0}}},
    {{S::hydrological_limits, ":rechgh"}, {{0.9f}}},
    {{S::hydrological_limits, ":r3dlt"}, {{1}}},
    {{S::hydrological_limits, ":r3low"}, {{1}}},
    {{S::hydrological_limits, ":r3hgh"}, {{100}}},
    {{S::hydrological_limits, ":fpetdlt"}, {{0.1f}}},
    {{S::hydrological_limits, ":fpetlow"}, {{0.5f}}},
    {{S::hydrological_limits, ":fpethgh"}, {{3}}},
    {{S::hydrological_limits, ":ftalldlt"}, {{0.1f}}},
    {{S::hydrological_limits, ":ftalllow"}, {{0.5f}}},
    {{S::hydrological_limits, ":ftallhgh"}, {{1.5f}}},
    {{S::hydrological_limits, ":fratiodlt"}, {{0.1f}}},
    {{S::hydrological_limits, ":fratiolow"}, {{0.5f}}},
    {{S::hydrological_limits, ":fratiohgh"}, {{2}}},
    {{S::hydrological_limits, ":retndlt"}, {{5}}},
    {{S::hydrological_limits, ":retnlow"}, {{0}}},
    {{S::hydrological_limits, ":retnhgh"}, {{200}}},
    {{S::hydrological_limits, ":ak2dlt"}, {{0.01f}}},
    {{S::hydrological_limits, ":ak2low"}, {{0}}},
    {{S::hydrological_limits, ":ak2hgh"}, {{0.5f}}},
    {{S::hydrological_limits, ":ak2fsdlt"}, {{0.01f}}},
    {{S::hydrological_limits, ":ak2fslow"}, {{0}}},
    {{S::hydrological_limits, ":ak2fshgh"}, {{0.5f}}},
    {{S::hydrological_limits, ":ak2scdlt"}, {{0.01f}}},  // the same member as ":ak2fsdlt"
    {{S::hydrological_limits, ":ak2schgh"}, {{0.5f}}},   // the same member as ":ak2fshgh"

    {{S::global_snow_limits, ":fmadjustdlt"}, {{0.1f}}},
    {{S::global_snow_limits, ":fmadjustlow"}, {{0}}},
    {{S::global_snow_limits, ":fmadjusthgh"}, {{1}}},
    {{S::global_snow_limits, ":fmalowdlt"}, {{0.1f}}},
    {{S::global_snow_limits, ":fmalowlow"}, {{0}}},
    {{S::global_snow_limits, ":fmalowhgh"}, {{1}}},
    {{S::global_snow_limits, ":fmahighdlt"}, {{0.1f}}},
    {{S::global_snow_limits, ":fmahighlow"}, {{0}}},
    {{S::global_snow_limits, ":fmahighhgh"}, {{1}}},
    {{S::global_snow_limits, ":gladjustdlt"}, {{0.1f}}},
    {{S::global_snow_limits, ":gladjustlow"}, {{0}}},
    {{S::global_snow_limits, ":gladjusthgh"}, {{1}}},

    {{S::snow_limits, ":fmdlt"}, {{0.01f}}},
    {{S::snow_limits, ":fmlow"}, {{0.05f}}},
    {{S::snow_limits, ":fmhgh"}, {{0.3f}}},
    {{S::snow_limits, ":basedlt"}, {{0.5f}}},
    {{S::snow_limits, ":baselow"}, {{-3}}},
    {{S::snow_limits, ":basehgh"}, {{2}}},
    {{S::snow_limits, ":subdlt"}, {{0.05f}}},
    {{S::snow_limits, ":sublow"}, {{0}}},
    {{S::snow_limits, ":subhgh"}, {{0.5f}}},

    {{S::routing_limits, ":flzdlt"}, {{1.0e-7f}}},
    {{S::routing_limits, ":flzlow"}, {{1.0e-8f}}},
    {{S::routing_limits, ":flzhgh"}, {{1.0e-4f}}},
    {{S::routing_limits, ":pwrdlt"}, {{0.1f}}},
    {{S::routing_limits, ":pwrlow"}, {{1}}},
    {{S::routing_limits, ":pwrhgh"}, {{3}}},
    {{S::routing_limits, ":r2ndlt"}, {{0.005f}}},
    {{S::routing_limits, ":r2nlow"}, {{0.02f}}},
    {{S::routing_limits, ":r2nhgh"}, {{0.1f}}},
    {{S::routing_limits, ":thetadlt"}, {{0.05f}}},
    {{S::routing_limits, ":thetalow"}, {{0.1f}}},
    {{S::routing_limits, ":thetahgh"}, {{0.9f}}},
    {{S::routing_limits, ":kconddlt"}, {{0.05f}}},
    {{S::routing_limits, ":kcondlow"}, {{0.01f}}},
    {{S::routing_limits, ":kcondhgh"}, {{1}}},
    {{S::routing_limits, ":rlakedlt"}, {{0.01f}}},
    {{S::routing_limits, ":rlakelow"}, {{0}}},
    {{S::routing_limits, ":rlakehgh"}, {{1}}},

    {{S::global_limits, ":rlapsedlt"}, {{0.0001f}}},
    {{S::global_limits, ":rlapselow"}, {{0}}},
    {{S::global_limits, ":rlapsehgh"}, {{0.001f}}},
    {{S::global_limits, ":tlapsedlt"}, {{0.001f}}},
    {{S::global_limits, ":tlapselow"}, {{0.005f}}},
    {{S::global_limits, ":tlapsehgh"}, {{0.008f}}},
    {{S::global_limits, ":radinfldlt"}, {{5}}},
    {{S::global_limits, ":radinfllow"}, {{20}}},
    {{S::global_limits, ":radinflhgh"}, {{100}}},
    {{S::global_limits, ":smoothdisdlt"}, {{2}}},
    {{S::global_limits, ":smoothdislow"}, {{5}}},
    {{S::global_limits, ":smoothdishgh"}, {{40}}},
};

// The elements of a row's member as read, texts trimmed.
Expected held(const ParamRow& row, ModelState& s) {
  // Both vectors start empty; the visit fills only the one that matches the element type of the
  // row's slots.
  Expected got;
  // row.locate(s) yields the RowSlots variant for the row's member, and std::visit instantiates
  // the lambda once for each alternative.
  std::visit(
      [&](const auto& slots) {
        // Elements are 1-based. A value_count of 0 or less reads nothing and leaves got empty.
        for (std::int64_t j = 1; j <= value_count(row, s); ++j) {
          const auto& v = slots(j);
          // remove_cvref_t strips the const reference so is_arithmetic sees the element type
          // itself; if constexpr keeps the text branch from being compiled for numbers.
          if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(v)>>) {
            // Integer members are widened to float, so ":RiverClasses" holding 2 equals the
            // expected {2}.
            got.values.push_back(static_cast<float>(v));
          } else {
            // Trimming makes the comparison ignore the blanks around a stored name.
            got.texts.emplace_back(v.trimmed());
          }
        }
      },
      row.locate(s));
  return got;
}

TEST(ReadParParser, ReadsEverySectionOfARealisticFile) {
  ParFixture f;
  f.write_par(five_classes_file());
  // Reading runs through the step for the snow, routing and global limits, so every section
  // checked below has been read.
  f.read_through(read_snow_routing_and_global_limits);
  for (const ParamRow& row : parameter_table()) {
    // Global rows are checked in their own tests, and rows with read false take no line of the
    // file.
    if (row.section == S::global || !row.read) continue;
    const auto it = kExpected.find({row.section, std::string(row.keyword)});
    // ASSERT ends the test at the first table row with no entry here, so each row that is read
    // needs an expected value in the map.
    ASSERT_NE(it, kExpected.end()) << "no expected value for " << row.keyword;
    Expected want = it->second;
    // Example: ":aa2" lists {1.1f}. If its row counts two values, want becomes {1.1f, 1.1f}.
    if (want.values.size() == 1) want.values.resize(value_count(row, f.s), want.values[0]);
    const Expected got = held(row, f.s);
    // Values and texts are both compared, so a row that returns the wrong kind of element fails on
    // one of the two.
    EXPECT_EQ(got.values, want.values) << row.keyword;
    EXPECT_EQ(got.texts, want.texts) << row.keyword;
  }
  const ParameterSet& par = f.s.par;
  // The file gives ":sublim_factor" but no ":sublim_rate", which the map expects to stay 0.
  EXPECT_EQ(par.sublimation_mode, 1);
  // Row 1 of both snow-cover curves holds 0 for each of the five classes. The values the ":sdcd"
  // and ":sdcsca" rows read are checked above through the rows' own slots.
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(par.SDCD(1, j), 0.0f);
    EXPECT_EQ(par.SDCSCA(1, j), 0.0f);
  }

  // The marker lines of every section after the global one, the echoes of the counts and the
  // class names; nothing else (no warning, no pause).
  const std::string shown = f.con.shown();
  const std::string after_global =
      " RoutingParLine - line          57\n"
      " :RiverClasses           2\n"
      " EndRoutingParLine - line          74\n"
      " HydrologicalParLine - line           76\n"
      " forest    crops     wetland   water     impervious\n"
      " EndHydrologicalParLine - line           99\n"
      " Passed EndSnowParLine - line          116\n"
      " EndInterceptionParLine - line          131\n"
      " EndMonthlyEvapParLine - line          146\n"
      " EndOptimizationParLine - line           55\n"
      " EndAPILimitsLine - line          190\n"
      " EndHydrologicalParLimitsLine - line          262\n"
      " EndGlobalSnowParLimitsLine - line          165\n"
      " EndSnowParLimitsLine - line          278\n"
      " EndRoutingParLimitsLine - line          218\n"
      " EndGlobalParLimitsLine - line          184\n";
  // The global section's last echo, the chnl(5) value, must come right before the first echo of
  // any later section, with nothing after the global-limits line.
  EXPECT_TRUE(shown.ends_with(" chnl(5)=  0.8000000    \n" + after_global)) << shown;
}

// A bad last keyword line of a section ends the run at that section's check, with its own words;
// the line is named first, with its number and keyword, as a bad line anywhere else is.
TEST(ReadParParser, EachSectionCheckStopsWithItsOwnText) {
  // One damaged file per case. Only the section's last keyword line is replaced, so the failure is
  // seen right before that section's check.
  struct Case {
    std::string key;      // the line replaced: the section's last keyword line
    std::string line;     // its bad replacement
    int number;           // its line in the file
    std::string closing;  // the section's closing line, if it has one after its lines
    // The text the section's check prints after its closing echo.
    std::string error;
    // The suffix that the stop message carries for this section's check.
    std::string stop;
  };
  // The bad forms cover a non-numeric value, too few values, a missing separator, a fraction for a
  // whole number (":errflg, 1.5") and a keyword with no values at all.
  const Case cases[] = {
      {":aa4", ":aa4, abc, 1.0, 1.0,", 72, " EndRoutingParLine - line          74\n",
       "error in :RoutingParameters", "@ 356"},
      {":spore", ":spore, 0.3, 0.3, x", 98, " EndHydrologicalParLine - line           99\n",
       "error in :HydrologicalParameters", "@ 401"},
      {":sdcsca", ":sdcsca, 1.0", 115, " Passed EndSnowParLine - line          116\n",
       "error in :SnowParameters", "@ 436"},
      {":IntCap_Dec", ":IntCap_Dec, 0.5, 0.1", 130, " EndInterceptionParLine - line          131\n",
       "error in :InterceptionParameterTable", "@ 509"},
      {":Montly_ET_Dec", ":Montly_ET_Dec, 0.0, zero", 145,
       " EndMonthlyEvapParLine - line          146\n", "error in :MonthlyEvaporatioTabble",
       "@ 593"},
      {":errflg", ":errflg, 1.5", 54, " EndOptimizationParLine - line           55\n",
       "error in :OptimizationSwitches", "@ 610"},
      {":r3hgh", ":r3hgh, 100.0", 261, " EndHydrologicalParLimitsLine - line          262\n",
       "error in HydrologicalParLimits", "@ 685"},
      {":gladjusthgh", ":gladjusthgh", 164, " EndGlobalSnowParLimitsLine - line          165\n",
       "error in GlobalSnowParLinmits", "@ 720"},
      {":subhgh", ":subhgh, 0.5 0.5", 277, " EndSnowParLimitsLine - line          278\n",
       "error in SnowParLimits", "@ 749"},
      {":rlakehgh", ":rlakehgh, 1.0 one", 217, " EndRoutingParLimitsLine - line          218\n",
       "error in RoutingParLimits ", "@ 797"},
      {":smoothdishgh", ":smoothdishgh, forty", 183,
       " EndGlobalParLimitsLine - line          184\n", "error in GlobalParLimits ", "@ 833"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // One typed newline answers the "hit enter to abort" pause that every case reaches.
    ParFixture f(5, 2, "\n");
    // five_classes_file swaps the line keyed by c.key for c.line and leaves the rest of the file
    // unchanged.
    f.write_par(five_classes_file({{c.key, c.line}}));
    // expect_stop runs the read and requires it to end with Ending::failure and exactly this
    // message.
    test::expect_stop([&] { f.read(); }, Ending::failure,
                      "Program aborted in read_par_parser " + c.stop);
    // The order is warning, closing echo, error text, a blank line, then the prompt. So the
    // section goes on reading to its closing marker after the bad line, and its check runs only
    // after that.
    EXPECT_TRUE(f.con.shown().ends_with(" Warning: bad or missing value in line " +
                                        std::to_string(c.number) + " of the par file (" + c.key +
                                        "): the values before it are kept\n" + c.closing + " " +
                                        c.error + "\n\nhit enter to abort the program\n"))
        << f.con.shown();
  }
}

// A bad keyword line followed by good ones still ends the run at its section's check, and is
// named once. The API limits, which have no check, are told by the check of the hydrological
// limits.
TEST(ReadParParser, AFailedLineIsNotForgottenByTheCheck) {
  struct Case {
    std::string key;   // the line replaced: one with lines of its section after it
    std::string line;  // its bad replacement
    int number;        // its line in the file
    std::string error;
    std::string stop;
  };
  // The bad line sits before good lines of its section. ":rlapsedlt, 1e39" gives a value too large
  // for a float and is treated as bad. ":a5low" lies in the API limits, whose failure is reported
  // by the hydrological limits' check.
  const Case cases[] = {
      {":flz", ":flz,                1.000E-06,abc,", 60, "error in :RoutingParameters", "@ 356"},
      {":fpet", ":fpet, 2.0, 3.0, x, 1.0, 2.0", 80, "error in :HydrologicalParameters", "@ 401"},
      {":IntCap_Jan", ":IntCap_Jan, 0.5, 0.1", 119, "error in :InterceptionParameterTable",
       "@ 509"},
      {":a5low", ":a5low, low", 188, "error in HydrologicalParLimits", "@ 685"},
      {":rlapsedlt", ":rlapsedlt, 1e39", 169, "error in GlobalParLimits ", "@ 833"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ParFixture f(5, 2, "\n");
    f.write_par(five_classes_file({{c.key, c.line}}));
    test::expect_stop([&] { f.read(); }, Ending::failure,
                      "Program aborted in read_par_parser " + c.stop);
    const std::string shown = f.con.shown();
    const std::string warning = " Warning: bad or missing value in line " +
                                std::to_string(c.number) + " of the par file (" + c.key +
                                "): the values before it are kept\n";
    EXPECT_TRUE(contains(shown, warning)) << shown;
    // find equal to rfind, together with the contains check above, means the warning appears
    // exactly once.
    EXPECT_EQ(shown.find(warning), shown.rfind(warning)) << shown;
    // The good lines after the bad one do not clear the failure: the run still ends at the check.
    EXPECT_TRUE(shown.ends_with(" " + c.error + "\n\nhit enter to abort the program\n")) << shown;
  }
}

// A section whose opening marker is missing is read from the first line of the file, keywords
// of other sections included, up to its closing marker.
TEST(ReadParParser, ASectionWithoutItsOpeningMarkerIsReadFromTheFirstLine) {
  ParFixture f(5, 2, "\n");
  f.write_par(lines({
      ":GlobalParameters",
      ":albe, 0.25, 0.5, 0.5, 0.5, 0.5",
      ":EndGlobalParameters",
      ":RoutingParameters",
      ":kcond, 7, 7",
      ":EndRoutingParameters",
      ":numa, 1",
      ":EndOptimizationSwitches",
      ":fm, 0.2, 0.2, 0.2, 0.2, 0.2",
      ":EndSnowParameters",
  }));
  // read_through returns the ParRead, so the marker positions it recorded can be inspected.
  ParRead p = f.read_through(read_optimization_sections);
  const ParameterSet& par = f.s.par;
  EXPECT_EQ(p.marker(S::optimization).open, 0);
  // The routing line ":kcond, 7, 7" starts with ":kc", so the optimization row takes its first
  // value.
  EXPECT_EQ(par.kc, 7);  // ":kcond" begins with ":kc"
  EXPECT_EQ(par.numa, 1);
  // The routing section still reads the same line under its own keyword, so both members get 7.
  EXPECT_EQ(par.KCOND_O(2), 7.0f);
  // The global ":albe" line (of which the global section reads one value) is also taken by the
  // snow keyword ":alb".
  EXPECT_EQ(par.albe, 0.25f);
  EXPECT_EQ(par.ALB(1), 0.25f);
  EXPECT_EQ(par.ALB(5), 0.5f);
  EXPECT_EQ(par.FM(5), 0.2f);
  EXPECT_TRUE(contains(f.con.shown(), " EndOptimizationParLine - line            8\n"));
}

}  // namespace
}  // namespace zel
