/*
 * Holds the tables that drive the parameter file: one SectionInfo per section, with its opening
 * and closing keywords and the texts used when the section is bad, and one ParamRow per keyword,
 * naming its section, shape, a locator for the member it fills, a name and how a bad read is
 * handled. The builders below set only the fields that differ and leave the rest at ParamRow's
 * defaults. The lookups just read these arrays: section_rows finds a section's run of rows,
 * find_row matches a keyword inside it, limit_triple gathers a parameter's step and bounds, and
 * value_count sizes a row for the current state.
 */
#include "parfile/parameter_table.h"

#include <algorithm>
#include <iterator>

#include "parfile/par_read.h"

namespace zel {

namespace {

using P = ParameterSet;
using S = Section;

// section_info indexes this array by the numeric value of Section, so the entries must stand in
// the enum's order. Each entry holds the opening and closing keywords and, last, an error text and
// a stop text; the :APILimits entry has both texts empty.
constexpr SectionInfo kSections[] = {
    {S::global, ":GlobalParameters", 19, ":EndGlobalParameters", "error in :GlobalParameters",
     "Program aborted in read_par_parser @ 322"},
    {S::routing, ":RoutingParameters", 18, ":EndRoutingParameters", "error in :RoutingParameters",
     "Program aborted in read_par_parser @ 356"},
    {S::hydrological, ":HydrologicalParam", 18, ":EndHydrologicalParam",
     "error in :HydrologicalParameters", "Program aborted in read_par_parser @ 401"},
    {S::snow, ":SnowParameters", 15, ":EndSnowParameters", "error in :SnowParameters",
     "Program aborted in read_par_parser @ 436"},
    {S::interception, ":InterceptionCapacity", 21, ":EndInterceptionCapacity",
     "error in :InterceptionParameterTable", "Program aborted in read_par_parser @ 509"},
    {S::monthly_evap, ":MonthlyEvap", 12, ":EndMonthlyEvap", "error in :MonthlyEvaporatioTabble",
     "Program aborted in read_par_parser @ 593"},
    {S::optimization, ":OptimizationSwitches", 21, ":EndOptimizationSwitches",
     "error in :OptimizationSwitches", "Program aborted in read_par_parser @ 610"},
    {S::api_limits, ":APILimits", 10, ":EndAPILimits", "", ""},
    {S::hydrological_limits, ":HydrologicalParLimits", 22, ":EndHydrologicalParLimits",
     "error in HydrologicalParLimits", "Program aborted in read_par_parser @ 685"},
    {S::global_snow_limits, ":GlobalSnowParLimits", 20, ":EndGlobalSnowParLimits",
     "error in GlobalSnowParLinmits", "Program aborted in read_par_parser @ 720"},
    {S::snow_limits, ":SnowParLimits", 14, ":EndSnowParLimits", "error in SnowParLimits",
     "Program aborted in read_par_parser @ 749"},
    {S::routing_limits, ":RoutingParLimits", 17, ":EndRoutingParLimits",
     "error in RoutingParLimits ", "Program aborted in read_par_parser @ 797"},
    {S::global_limits, ":GlobalParLimits", 16, ":EndGlobalParLimits", "error in GlobalParLimits ",
     "Program aborted in read_par_parser @ 833"},
};
// Only the count is checked: two entries swapped would still compile, and section_info would then
// hand back the wrong section.
static_assert(std::size(kSections) == kSectionCount);

// ---- row builders

// A global value whose bad read ends the run, echoed alone or after a label.
constexpr ParamRow global(std::string_view keyword, Locator locate, std::string_view name,
                          std::string_view label = {}) {
  // Example: the :a1, row passes label "a1=" and gets Echo::labelled, while the :a3, row passes no
  // label and gets Echo::value; every row built here stops the run on a bad read.
  return {S::global,
          keyword,
          Shape::scalar,
          locate,
          name,
          OnBad::stop,
          label.empty() ? Echo::value : Echo::labelled,
          label};
}

// The fields after name keep ParamRow's defaults; scalar, per_class and per_river differ only in
// shape, which value_count turns into 1, classcount or nrvr.
constexpr ParamRow scalar(Section section, std::string_view keyword, Locator locate,
                          std::string_view name) {
  return {section, keyword, Shape::scalar, locate, name};
}

constexpr ParamRow per_class(Section section, std::string_view keyword, Locator locate,
                             std::string_view name) {
  return {section, keyword, Shape::per_class, locate, name};
}

constexpr ParamRow per_river(Section section, std::string_view keyword, Locator locate,
                             std::string_view name) {
  return {section, keyword, Shape::per_river, locate, name};
}

// limit_of and bound are the only fields limit_triple matches on. In most limit rows limit_of is
// the name of the parameter's own row, such as "AK" or "FLZ_O"; the sublimation limits use
// "sublimation", which names no row.
constexpr ParamRow limit(Section section, std::string_view keyword, Shape shape, Locator locate,
                         std::string_view name, std::string_view parameter, Bound bound) {
  // The row starts as read, per ParamRow's defaults; limit rows that no file line fills are then
  // wrapped by written_only.
  ParamRow row{section, keyword, shape, locate, name};
  row.limit_of = parameter;
  row.bound = bound;
  return row;
}

// These wrappers fix section and shape per limit group: hydrological and snow limits are per
// class, routing limits per river class, and global snow and global limits scalar; API limit rows
// call limit directly.
constexpr ParamRow hydro_limit(std::string_view keyword, Locator locate, std::string_view name,
                               std::string_view parameter, Bound bound) {
  return limit(S::hydrological_limits, keyword, Shape::per_class, locate, name, parameter, bound);
}
constexpr ParamRow snow_limit(std::string_view keyword, Locator locate, std::string_view name,
                              std::string_view parameter, Bound bound) {
  return limit(S::snow_limits, keyword, Shape::per_class, locate, name, parameter, bound);
}
constexpr ParamRow river_limit(std::string_view keyword, Locator locate, std::string_view name,
                               std::string_view parameter, Bound bound) {
  return limit(S::routing_limits, keyword, Shape::per_river, locate, name, parameter, bound);
}
// Used for fmadjust, fmalow, fmahigh and gladjust, each a single value read in the global section.
constexpr ParamRow global_snow_limit(std::string_view keyword, Locator locate,
                                     std::string_view name, std::string_view parameter,
                                     Bound bound) {
  return limit(S::global_snow_limits, keyword, Shape::scalar, locate, name, parameter, bound);
}
// Used for rlapse, tlapse, radiusinflce, smoothdist and rainsnowtemp; the rainsnowtemp rows are
// written only.
constexpr ParamRow global_limit(std::string_view keyword, Locator locate, std::string_view name,
                                std::string_view parameter, Bound bound) {
  return limit(S::global_limits, keyword, Shape::scalar, locate, name, parameter, bound);
}

// find_row, limit_triple and value_count never look at read, so a written_only row is found and
// sized like any other.
constexpr ParamRow written_only(ParamRow row) {
  row.read = false;
  return row;
}

// Only the :iopt row uses it, which then takes OnBad::section_status in place of the stop that
// global sets.
constexpr ParamRow with_status(ParamRow row) {
  row.on_bad = OnBad::section_status;
  return row;
}

// A row whose line is followed by a step of its own.
constexpr ParamRow with_after(ParamRow row, RowAction action) {
  // Five rows carry such a step: the river-class count, the land-cover count, the class names and
  // the two sublimation rows.
  row.after = action;
  return row;
}

// dlt, low and hgh pick which of the three slots of a LimitTriple a limit row fills.
constexpr Bound dlt = Bound::dlt, low = Bound::low, hgh = Bound::hgh;

// Rows must stand grouped by section in the order of Section, because section_rows finds a section
// by binary search; a row out of that order breaks the searches. Keywords are compared whole, so
// ":a1," and ":a10" are distinct entries. The :iopt and :RiverClassName rows locate members of
// AreaTalveron, all others members of ParameterSet. Interception rows fill month rows of H(month,
// class) through row_of, evaporation rows fill class columns of EVAP(class, month) through
// column_of, and two keywords may share one member, as :ak2fsdlt and :ak2scdlt do.
const ParamRow kRows[] = {
    // ---- global parameters
    with_status(global(":iopt", at<&AreaTalveron::iopt>, "iopt", "iopt=")),
    global(":itype", at<&P::itype>, "itype", "itype="),
    global(":itrace", at<&P::itrace>, "itrace", "itrace="),
    global(":a1,", at<&P::a1>, "a1", "a1="),
    global(":a2,", at<&P::a2>, "a2", "a2="),
    global(":a3,", at<&P::a3>, "a3"),
    global(":a4,", at<&P::a4>, "a4"),
    global(":a5,", at<&P::a5>, "a5"),
    global(":a6,", at<&P::a6>, "a6"),
    global(":a7,", at<&P::a7>, "a7"),
    global(":a8,", at<&P::a8>, "a8"),
    global(":a9,", at<&P::a9>, "a9"),
    global(":a10", at<&P::a10>, "a10", "a10="),
    global(":a11", at<&P::a11>, "a11"),
    global(":a12", at<&P::a12>, "a12", "a12="),
    written_only(global(":a13", at<&P::a13>, "a13")),
    global(":fmadjust", at<&P::fmadjust>, "fmadjust"),
    global(":fmalow", at<&P::fmalow>, "fmalow"),
    global(":fmahigh", at<&P::fmahigh>, "fmahigh"),
    global(":gladjust", at<&P::gladjust>, "gladjust"),
    global(":rlapse", at<&P::rlapse>, "rlapse"),
    global(":tlapse", at<&P::tlapse>, "tlapse"),
    global(":elvref", at<&P::elvref>, "elvref", "elvref="),
    global(":rainsnowtemp", at<&P::rainsnowtemp>, "rainsnowtemp"),
    global(":radiusinflce", at<&P::radiusinflce>, "radiusinflce"),
    global(":smoothdist", at<&P::smoothdist>, "smoothdist"),
    global(":flgevp2", at<&P::flgevp2>, "flgevp2"),
    global(":albe", at<&P::albe>, "albe"),
    global(":tempa2", at<&P::tempa2>, "tempa2"),
    global(":tempa3", at<&P::tempa3>, "tempa3"),
    global(":tton", at<&P::tton>, "tton"),
    global(":lat", at<&P::lat>, "lat"),
    global(":chnl(1)", element<&P::CHNL, 1>, "CHNL(1)", "chnl(1)="),
    global(":chnl(2)", element<&P::CHNL, 2>, "CHNL(2)"),
    global(":chnl(3)", element<&P::CHNL, 3>, "CHNL(3)"),
    global(":chnl(4)", element<&P::CHNL, 4>, "CHNL(4)"),
    global(":chnl(5)", element<&P::CHNL, 5>, "CHNL(5)", "chnl(5)="),

    // ---- routing parameters
    with_after({S::routing, ":RiverClasses", Shape::scalar, at<&P::nzel>, "nzel", OnBad::stop,
                Echo::token_and_value},
               check_river_class_count),
    per_river(S::routing, ":RiverClassName", at<&AreaTalveron::RIVTYPE>, "RIVTYPE"),
    per_river(S::routing, ":flz", at<&P::FLZ_O>, "FLZ_O"),
    per_river(S::routing, ":pwr", at<&P::PWR_O>, "PWR_O"),
    per_river(S::routing, ":r1n", at<&P::R1N_O>, "R1N_O"),
    per_river(S::routing, ":r2n", at<&P::R2N_O>, "R2N_O"),
    per_river(S::routing, ":mndr", at<&P::MNDR_O>, "MNDR_O"),
    per_river(S::routing, ":aa2", at<&P::AA2_O>, "AA2_O"),
    per_river(S::routing, ":aa3", at<&P::AA3_O>, "AA3_O"),
    per_river(S::routing, ":aa4", at<&P::AA4_O>, "AA4_O"),
    per_river(S::routing, ":theta", at<&P::THETA_O>, "THETA_O"),
    per_river(S::routing, ":widep", at<&P::WIDEP_O>, "WIDEP_O"),
    per_river(S::routing, ":kcond", at<&P::KCOND_O>, "KCOND_O"),
    per_river(S::routing, ":pool", at<&P::POOL_O>, "POOL_O"),
    per_river(S::routing, ":rlake", at<&P::RLAKE_O>, "RLAKE_O"),
    written_only(per_river(S::routing, ":fpfactor", at<&P::FPFACTOR_O>, "FPFACTOR_O")),

    // ---- hydrological parameters (the ":LandCoverClasses" count line comes first)
    with_after(scalar(S::hydrological, ":LandCoverClasses", at<&P::classcount_parfile>,
                      "classcount_parfile"),
               check_land_class_count),
    with_after(per_class(S::hydrological, ":ClassName", at<&P::NCLASS>, "NCLASS"),
               show_class_names),
    per_class(S::hydrological, ":ds,", at<&P::DS>, "DS"),
    per_class(S::hydrological, ":dsfs", at<&P::DSFS>, "DSFS"),
    per_class(S::hydrological, ":rec", at<&P::REC>, "REC"),
    per_class(S::hydrological, ":ak,", at<&P::AK>, "AK"),
    per_class(S::hydrological, ":akfs", at<&P::AKFS>, "AKFS"),
    per_class(S::hydrological, ":retn", at<&P::RETN>, "RETN"),
    per_class(S::hydrological, ":ak2,", at<&P::AK2>, "AK2"),
    per_class(S::hydrological, ":ak2fs", at<&P::AK2FS>, "AK2FS"),
    per_class(S::hydrological, ":r3,", at<&P::R3>, "R3"),
    per_class(S::hydrological, ":r3fs", at<&P::R3FS>, "R3FS"),
    per_class(S::hydrological, ":r4", at<&P::R4>, "R4"),
    per_class(S::hydrological, ":fpet", at<&P::FPET>, "FPET"),
    per_class(S::hydrological, ":ftall", at<&P::FTALL>, "FTALL"),
    per_class(S::hydrological, ":flint", at<&P::FLINT>, "FLINT"),
    per_class(S::hydrological, ":fcap", at<&P::FCAP>, "FCAP"),
    per_class(S::hydrological, ":ffcap", at<&P::FFCAP>, "FFCAP"),
    per_class(S::hydrological, ":spore", at<&P::SPORE>, "SPORE"),
    per_class(S::hydrological, ":fratio", at<&P::FRATIO>, "FRATIO"),

    // ---- snow parameters
    per_class(S::snow, ":fm,", at<&P::FM>, "FM"),
    per_class(S::snow, ":base", at<&P::BASE>, "BASE"),
    per_class(S::snow, ":fmn", at<&P::FMN>, "FMN"),
    per_class(S::snow, ":uadj", at<&P::UADJ>, "UADJ"),
    per_class(S::snow, ":tipm", at<&P::TIPM>, "TIPM"),
    per_class(S::snow, ":rho", at<&P::RHO>, "RHO"),
    per_class(S::snow, ":whcl", at<&P::WHCL>, "WHCL"),
    per_class(S::snow, ":alb", at<&P::ALB>, "ALB"),
    with_after(per_class(S::snow, ":sublim_factor", at<&P::SUBLIM_FACTOR>, "SUBLIM_FACTOR"),
               take_sublimation_factor),
    with_after(per_class(S::snow, ":sublim_rate", at<&P::SUBLIM_RATE>, "SUBLIM_RATE"),
               take_sublimation_rate),
    per_class(S::snow, ":idump", at<&P::IDUMP>, "IDUMP"),
    per_class(S::snow, ":snocap", at<&P::SNOCAP>, "SNOCAP"),
    per_class(S::snow, ":nsdc", at<&P::NSDC>, "NSDC"),
    per_class(S::snow, ":sdcsca", row_of<&P::SDCSCA, 2>, "SDCSCA(2,)"),
    per_class(S::snow, ":sdcd", row_of<&P::SDCD, 2>, "SDCD(2,)"),

    // ---- interception capacity: H(month, class)
    per_class(S::interception, ":IntCap_Jan", row_of<&P::H, 1>, "H(1,)"),
    per_class(S::interception, ":IntCap_Feb", row_of<&P::H, 2>, "H(2,)"),
    per_class(S::interception, ":IntCap_Mar", row_of<&P::H, 3>, "H(3,)"),
    per_class(S::interception, ":IntCap_Apr", row_of<&P::H, 4>, "H(4,)"),
    per_class(S::interception, ":IntCap_May", row_of<&P::H, 5>, "H(5,)"),
    per_class(S::interception, ":IntCap_Jun", row_of<&P::H, 6>, "H(6,)"),
    per_class(S::interception, ":IntCap_Jul", row_of<&P::H, 7>, "H(7,)"),
    per_class(S::interception, ":IntCap_Aug", row_of<&P::H, 8>, "H(8,)"),
    per_class(S::interception, ":IntCap_Sep", row_of<&P::H, 9>, "H(9,)"),
    per_class(S::interception, ":IntCap_Oct", row_of<&P::H, 10>, "H(10,)"),
    per_class(S::interception, ":IntCap_Nov", row_of<&P::H, 11>, "H(11,)"),
    per_class(S::interception, ":IntCap_Dec", row_of<&P::H, 12>, "H(12,)"),

    // ---- monthly evapotranspiration: EVAP(class, month)
    per_class(S::monthly_evap, ":Montly_ET_Jan", column_of<&P::EVAP, 1>, "EVAP(,1)"),
    per_class(S::monthly_evap, ":Montly_ET_Feb", column_of<&P::EVAP, 2>, "EVAP(,2)"),
    per_class(S::monthly_evap, ":Montly_ET_Mar", column_of<&P::EVAP, 3>, "EVAP(,3)"),
    per_class(S::monthly_evap, ":Montly_ET_Apr", column_of<&P::EVAP, 4>, "EVAP(,4)"),
    per_class(S::monthly_evap, ":Montly_ET_May", column_of<&P::EVAP, 5>, "EVAP(,5)"),
    per_class(S::monthly_evap, ":Montly_ET_Jun", column_of<&P::EVAP, 6>, "EVAP(,6)"),
    per_class(S::monthly_evap, ":Montly_ET_Jul", column_of<&P::EVAP, 7>, "EVAP(,7)"),
    per_class(S::monthly_evap, ":Montly_ET_Aug", column_of<&P::EVAP, 8>, "EVAP(,8)"),
    per_class(S::monthly_evap, ":Montly_ET_Sep", column_of<&P::EVAP, 9>, "EVAP(,9)"),
    per_class(S::monthly_evap, ":Montly_ET_Oct", column_of<&P::EVAP, 10>, "EVAP(,10)"),
    per_class(S::monthly_evap, ":Montly_ET_Nov", column_of<&P::EVAP, 11>, "EVAP(,11)"),
    per_class(S::monthly_evap, ":Montly_ET_Dec", column_of<&P::EVAP, 12>, "EVAP(,12)"),

    // ---- optimisation switches
    scalar(S::optimization, ":numa", at<&P::numa>, "numa"),
    scalar(S::optimization, ":nper", at<&P::nper>, "nper"),
    scalar(S::optimization, ":kc", at<&P::kc>, "kc"),
    scalar(S::optimization, ":maxn", at<&P::maxn>, "maxn"),
    scalar(S::optimization, ":ddsflg", at<&P::ddsflg>, "ddsflg"),
    scalar(S::optimization, ":errflg", at<&P::errflg>, "errflg"),

    // ---- API limits
    limit(S::api_limits, ":a5dlt", Shape::scalar, at<&P::a5dlt>, "a5dlt", "a5", dlt),
    limit(S::api_limits, ":a5low", Shape::scalar, at<&P::a5low>, "a5low", "a5", low),
    limit(S::api_limits, ":a5hgh", Shape::scalar, at<&P::a5hgh>, "a5hgh", "a5", hgh),

    // ---- hydrological parameter limits
    hydro_limit(":akdlt", at<&P::AKDLT>, "AKDLT", "AK", dlt),
    hydro_limit(":aklow", at<&P::AKLOW>, "AKLOW", "AK", low),
    hydro_limit(":akhgh", at<&P::AKHGH>, "AKHGH", "AK", hgh),
    hydro_limit(":akfsdlt", at<&P::AKFSDLT>, "AKFSDLT", "AKFS", dlt),
    hydro_limit(":akfslow", at<&P::AKFSLOW>, "AKFSLOW", "AKFS", low),
    hydro_limit(":akfshgh", at<&P::AKFSHGH>, "AKFSHGH", "AKFS", hgh),
    hydro_limit(":recdlt", at<&P::RECDLT>, "RECDLT", "REC", dlt),
    hydro_limit(":reclow", at<&P::RECLOW>, "RECLOW", "REC", low),
    hydro_limit(":rechgh", at<&P::RECHGH>, "RECHGH", "REC", hgh),
    hydro_limit(":r3dlt", at<&P::R3DLT>, "R3DLT", "R3", dlt),
    hydro_limit(":r3low", at<&P::R3LOW>, "R3LOW", "R3", low),
    hydro_limit(":r3hgh", at<&P::R3HGH>, "R3HGH", "R3", hgh),
    hydro_limit(":fpetdlt", at<&P::FPETDLT>, "FPETDLT", "FPET", dlt),
    hydro_limit(":fpetlow", at<&P::FPETLOW>, "FPETLOW", "FPET", low),
    hydro_limit(":fpethgh", at<&P::FPETHGH>, "FPETHGH", "FPET", hgh),
    hydro_limit(":ftalldlt", at<&P::FTALLDLT>, "FTALLDLT", "FTALL", dlt),
    hydro_limit(":ftalllow", at<&P::FTALLLOW>, "FTALLLOW", "FTALL", low),
    hydro_limit(":ftallhgh", at<&P::FTALLHGH>, "FTALLHGH", "FTALL", hgh),
    hydro_limit(":fratiodlt", at<&P::FRATIODLT>, "FRATIODLT", "FRATIO", dlt),
    hydro_limit(":fratiolow", at<&P::FRATIOLOW>, "FRATIOLOW", "FRATIO", low),
    hydro_limit(":fratiohgh", at<&P::FRATIOHGH>, "FRATIOHGH", "FRATIO", hgh),
    hydro_limit(":retndlt", at<&P::RETNDLT>, "RETNDLT", "RETN", dlt),
    hydro_limit(":retnlow", at<&P::RETNLOW>, "RETNLOW", "RETN", low),
    hydro_limit(":retnhgh", at<&P::RETNHGH>, "RETNHGH", "RETN", hgh),
    hydro_limit(":ak2dlt", at<&P::AK2DLT>, "AK2DLT", "AK2", dlt),
    hydro_limit(":ak2low", at<&P::AK2LOW>, "AK2LOW", "AK2", low),
    hydro_limit(":ak2hgh", at<&P::AK2HGH>, "AK2HGH", "AK2", hgh),
    hydro_limit(":ak2fsdlt", at<&P::AK2FSDLT>, "AK2FSDLT", "AK2FS", dlt),
    hydro_limit(":ak2fslow", at<&P::AK2FSLOW>, "AK2FSLOW", "AK2FS", low),
    hydro_limit(":ak2fshgh", at<&P::AK2FSHGH>, "AK2FSHGH", "AK2FS", hgh),
    // Second keywords for the step and upper limit of AK2FS.
    hydro_limit(":ak2scdlt", at<&P::AK2FSDLT>, "AK2FSDLT", "AK2FS", dlt),
    hydro_limit(":ak2schgh", at<&P::AK2FSHGH>, "AK2FSHGH", "AK2FS", hgh),

    // ---- global snow parameter limits
    global_snow_limit(":fmadjustdlt", at<&P::fmadjustdlt>, "fmadjustdlt", "fmadjust", dlt),
    global_snow_limit(":fmadjustlow", at<&P::fmadjustlow>, "fmadjustlow", "fmadjust", low),
    global_snow_limit(":fmadjusthgh", at<&P::fmadjusthgh>, "fmadjusthgh", "fmadjust", hgh),
    global_snow_limit(":fmalowdlt", at<&P::fmalowdlt>, "fmalowdlt", "fmalow", dlt),
    global_snow_limit(":fmalowlow", at<&P::fmalowlow>, "fmalowlow", "fmalow", low),
    global_snow_limit(":fmalowhgh", at<&P::fmalowhgh>, "fmalowhgh", "fmalow", hgh),
    global_snow_limit(":fmahighdlt", at<&P::fmahighdlt>, "fmahighdlt", "fmahigh", dlt),
    global_snow_limit(":fmahighlow", at<&P::fmahighlow>, "fmahighlow", "fmahigh", low),
    global_snow_limit(":fmahighhgh", at<&P::fmahighhgh>, "fmahighhgh", "fmahigh", hgh),
    global_snow_limit(":gladjustdlt", at<&P::gladjustdlt>, "gladjustdlt", "gladjust", dlt),
    global_snow_limit(":gladjustlow", at<&P::gladjustlow>, "gladjustlow", "gladjust", low),
    global_snow_limit(":gladjusthgh", at<&P::gladjusthgh>, "gladjusthgh", "gladjust", hgh),

    // ---- snow parameter limits (the sublimation limits belong to SUBLIM_FACTOR or to
    // SUBLIM_RATE, whichever the file gave)
    snow_limit(":fmdlt", at<&P::FMDLT>, "FMDLT", "FM", dlt),
    snow_limit(":fmlow", at<&P::FMLOW>, "FMLOW", "FM", low),
    snow_limit(":fmhgh", at<&P::FMHGH>, "FMHGH", "FM", hgh),
    snow_limit(":basedlt", at<&P::BASDLT>, "BASDLT", "BASE", dlt),
    snow_limit(":baselow", at<&P::BASLOW>, "BASLOW", "BASE", low),
    snow_limit(":basehgh", at<&P::BASHGH>, "BASHGH", "BASE", hgh),
    snow_limit(":subdlt", at<&P::SUBDLT>, "SUBDLT", "sublimation", dlt),
    snow_limit(":sublow", at<&P::SUBLOW>, "SUBLOW", "sublimation", low),
    snow_limit(":subhgh", at<&P::SUBHGH>, "SUBHGH", "sublimation", hgh),
    // No line of the file fills the limits of the depletion curve.
    written_only(snow_limit(":sdcddlt", at<&P::SDCDDLT>, "SDCDDLT", "SDCD", dlt)),
    written_only(snow_limit(":sdcdlow", at<&P::SDCDLOW>, "SDCDLOW", "SDCD", low)),
    written_only(snow_limit(":sdcdhgh", at<&P::SDCDHGH>, "SDCDHGH", "SDCD", hgh)),

    // ---- routing parameter limits
    river_limit(":flzdlt", at<&P::FLZDLT>, "FLZDLT", "FLZ_O", dlt),
    river_limit(":flzlow", at<&P::FLZLOW>, "FLZLOW", "FLZ_O", low),
    river_limit(":flzhgh", at<&P::FLZHGH>, "FLZHGH", "FLZ_O", hgh),
    river_limit(":pwrdlt", at<&P::PWRDLT>, "PWRDLT", "PWR_O", dlt),
    river_limit(":pwrlow", at<&P::PWRLOW>, "PWRLOW", "PWR_O", low),
    river_limit(":pwrhgh", at<&P::PWRHGH>, "PWRHGH", "PWR_O", hgh),
    river_limit(":r2ndlt", at<&P::R2NDLT>, "R2NDLT", "R2N_O", dlt),
    river_limit(":r2nlow", at<&P::R2NLOW>, "R2NLOW", "R2N_O", low),
    river_limit(":r2nhgh", at<&P::R2NHGH>, "R2NHGH", "R2N_O", hgh),
    river_limit(":thetadlt", at<&P::THETADLT>, "THETADLT", "THETA_O", dlt),
    river_limit(":thetalow", at<&P::THETALOW>, "THETALOW", "THETA_O", low),
    river_limit(":thetahgh", at<&P::THETAHGH>, "THETAHGH", "THETA_O", hgh),
    river_limit(":kconddlt", at<&P::KCONDDLT>, "KCONDDLT", "KCOND_O", dlt),
    river_limit(":kcondlow", at<&P::KCONDLOW>, "KCONDLOW", "KCOND_O", low),
    river_limit(":kcondhgh", at<&P::KCONDHGH>, "KCONDHGH", "KCOND_O", hgh),
    river_limit(":rlakedlt", at<&P::RLAKEDLT>, "RLAKEDLT", "RLAKE_O", dlt),
    river_limit(":rlakelow", at<&P::RLAKELOW>, "RLAKELOW", "RLAKE_O", low),
    river_limit(":rlakehgh", at<&P::RLAKEHGH>, "RLAKEHGH", "RLAKE_O", hgh),
    // No line of the file fills the width-depth limits.
    written_only(river_limit(":widepdlt", at<&P::WIDEPDLT>, "WIDEPDLT", "WIDEP_O", dlt)),
    written_only(river_limit(":wideplow", at<&P::WIDEPLOW>, "WIDEPLOW", "WIDEP_O", low)),
    written_only(river_limit(":widephgh", at<&P::WIDEPHGH>, "WIDEPHGH", "WIDEP_O", hgh)),
    // Nor those of the overbank roughness, the channel area terms and the pools.
    written_only(river_limit(":r1ndlt", at<&P::R1NDLT>, "R1NDLT", "R1N_O", dlt)),
    written_only(river_limit(":r1nlow", at<&P::R1NLOW>, "R1NLOW", "R1N_O", low)),
    written_only(river_limit(":r1nhgh", at<&P::R1NHGH>, "R1NHGH", "R1N_O", hgh)),
    written_only(river_limit(":aa2dlt", at<&P::AA2DLT>, "AA2DLT", "AA2_O", dlt)),
    written_only(river_limit(":aa2low", at<&P::AA2LOW>, "AA2LOW", "AA2_O", low)),
    written_only(river_limit(":aa2hgh", at<&P::AA2HGH>, "AA2HGH", "AA2_O", hgh)),
    written_only(river_limit(":aa3dlt", at<&P::AA3DLT>, "AA3DLT", "AA3_O", dlt)),
    written_only(river_limit(":aa3low", at<&P::AA3LOW>, "AA3LOW", "AA3_O", low)),
    written_only(river_limit(":aa3hgh", at<&P::AA3HGH>, "AA3HGH", "AA3_O", hgh)),
    written_only(river_limit(":pooldlt", at<&P::POOLDLT>, "POOLDLT", "POOL_O", dlt)),
    written_only(river_limit(":poollow", at<&P::POOLLOW>, "POOLLOW", "POOL_O", low)),
    written_only(river_limit(":poolhgh", at<&P::POOLHGH>, "POOLHGH", "POOL_O", hgh)),

    // ---- global parameter limits
    global_limit(":rlapsedlt", at<&P::rlapsedlt>, "rlapsedlt", "rlapse", dlt),
    global_limit(":rlapselow", at<&P::rlapselow>, "rlapselow", "rlapse", low),
    global_limit(":rlapsehgh", at<&P::rlapsehgh>, "rlapsehgh", "rlapse", hgh),
    global_limit(":tlapsedlt", at<&P::tlapsedlt>, "tlapsedlt", "tlapse", dlt),
    global_limit(":tlapselow", at<&P::tlapselow>, "tlapselow", "tlapse", low),
    global_limit(":tlapsehgh", at<&P::tlapsehgh>, "tlapsehgh", "tlapse", hgh),
    global_limit(":radinfldlt", at<&P::radinfldlt>, "radinfldlt", "radiusinflce", dlt),
    global_limit(":radinfllow", at<&P::radinfllow>, "radinfllow", "radiusinflce", low),
    global_limit(":radinflhgh", at<&P::radinflhgh>, "radinflhgh", "radiusinflce", hgh),
    global_limit(":smoothdisdlt", at<&P::smoothdisdlt>, "smoothdisdlt", "smoothdist", dlt),
    global_limit(":smoothdislow", at<&P::smoothdislow>, "smoothdislow", "smoothdist", low),
    global_limit(":smoothdishgh", at<&P::smoothdishgh>, "smoothdishgh", "smoothdist", hgh),
    // No line of the file fills the limits of the rain/snow temperature.
    written_only(global_limit(":rainsnowtempdlt", at<&P::rainsnowtempdlt>, "rainsnowtempdlt",
                              "rainsnowtemp", dlt)),
    written_only(global_limit(":rainsnowtemplow", at<&P::rainsnowtemplow>, "rainsnowtemplow",
                              "rainsnowtemp", low)),
    written_only(global_limit(":rainsnowtemphgh", at<&P::rainsnowtemphgh>, "rainsnowtemphgh",
                              "rainsnowtemp", hgh)),
};

}  // namespace

// The span views the static array, so it stays valid for the whole run and lists sections in enum
// order.
std::span<const SectionInfo> sections() {
  return kSections;
}

const SectionInfo& section_info(Section section) {
  // Example: Section::snow yields the :SnowParameters entry only because kSections lists sections
  // in the enum's order.
  return kSections[static_cast<int>(section)];
}

std::span<const ParamRow> parameter_table() {
  // Every row of every section, written_only rows included, in table order.
  return kRows;
}

// Both searches rely on the grouping of kRows. Example: for S::snow, first lands on the :fm, row
// and last on :IntCap_Jan, the first row past the snow run; a section with no rows gives first ==
// last and an empty span.
std::span<const ParamRow> section_rows(Section section) {
  // The rows stand section by section, in reading order.
  const ParamRow* first = std::partition_point(
      std::begin(kRows), std::end(kRows), [&](const ParamRow& r) { return r.section < section; });
  // The second search starts at first, where every row is of this section or a later one, so the
  // predicate holds for a prefix, as partition_point needs.
  const ParamRow* last = std::partition_point(
      first, std::end(kRows), [&](const ParamRow& r) { return r.section == section; });
  return {first, last};
}

// Returns the first row of the section whose keyword equals the given one exactly, or nullptr;
// values_of turns a nullptr into a logic_error.
const ParamRow* find_row(Section section, std::string_view keyword) {
  for (const ParamRow& row : section_rows(section)) {
    // Only rows of the given section are compared, so the same keyword under another section is
    // never returned.
    if (row.keyword == keyword) return &row;
  }
  return nullptr;
}

// Scans all rows, whatever their section, and keeps for each of dlt, low and hgh the first row
// naming parameter. Example: for "AK2FS" dlt takes :ak2fsdlt, which comes before :ak2scdlt, and
// hgh takes :ak2fshgh; "SUBLIM_FACTOR" matches nothing, since those limits name "sublimation".
LimitTriple limit_triple(std::string_view parameter) {
  LimitTriple t;
  for (const ParamRow& row : kRows) {
    if (row.limit_of != parameter) continue;
    // Any bound that is neither dlt nor low lands in the hgh slot.
    const ParamRow** slot = row.bound == Bound::dlt   ? &t.dlt
                            : row.bound == Bound::low ? &t.low
                                                      : &t.hgh;
    // A filled slot is kept, so a later row for the same bound never replaces the first.
    if (!*slot) *slot = &row;
  }
  // A parameter with no limit rows, such as "DS", gets back the triple as it was first built.
  return t;
}

// The count is read from the state at call time, so it follows classcount and nrvr as they are
// then, not classcount_parfile as read; a negative count comes back unchanged, and for_each_value
// then runs no iteration.
std::int64_t value_count(const ParamRow& row, const ModelState& s) {
  switch (row.shape) {
    case Shape::per_class:
      return s.classcount;
    case Shape::per_river:
      return s.nrvr;
    case Shape::scalar:
      break;
  }
  // Scalar rows, scalar limit rows included, carry one value; a shape outside the three cases also
  // ends here.
  return 1;
}

}  // namespace zel
