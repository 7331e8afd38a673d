// The rows of the classic parameter file, in file order.
#include "parfile/classic_layout.h"

namespace zel {

namespace {

using P = ParameterSet;
using S = Section;

// Each layout is a Fortran edit list: a five-column row name, the value in ten columns with three
// decimals, five blank columns, then the description in 40 columns, so a description of 44
// characters such as "bare ground equivalent veg height for evap`n" keeps only its first 40.
constexpr std::string_view kHeaderReal = "(A5,F10.3,TR5,A40)";
constexpr std::string_view kHeaderInteger = "(A5,I10,TR5,A40)";
// TR5 skips the five row-name columns, so each ten-column class name stands above that class's
// ten-column value in the rows below it.
constexpr std::string_view kNameLine = "(TR5,99A10)";
// Rows of per-class values, up to 99 in one edit list, each in ten-column exponent form with three
// digits after the point.
constexpr std::string_view kE = "(A5,99E10.3)";
constexpr std::string_view kF2 = "(A5,99F10.2)";
constexpr std::string_view kF0 = "(A5,99F10.0)";
// There is room for six values, but each row that uses it carries a single global scalar.
constexpr std::string_view kSingle = "(A5,6F10.3)";
// The method number takes ten columns with two decimals, and the row's trail fills the 60-column A
// field after it.
constexpr std::string_view kEvaporationMethod = "(A5,F10.2,A60)";
// Twelve five-column values, one for each month, are used for DIFF, HU and PRES, which hold 12
// entries each.
constexpr std::string_view kMonthly = "(A5,12F5.1)";

// The text after the evaporation method, in its 60 columns.
constexpr std::string_view kEvaporationMethods =
    " 1 = pan; 2 = Hargreaves; 3 = Priestley-Taylor              ";
// The trail is written at its full width into the A60 field, so its length must equal that width
// exactly.
static_assert(kEvaporationMethods.size() == 60);

// The entry is the TITLE and title_comment slot that each row refills on every call. The rows
// follow file order, not entry order: a10 to a12 use entries 67 to 69 but come after a9 at 99.
// numa's value is a constant, not the file's optimization row. Keys such as ":a1," end in a comma
// where a shorter key is the start of a longer one (":a10"); ":ak," and ":akfs" work the same way.
const HeaderRow kHeaderRows[] = {
    {71, "ver", "parameter file version number", from_member(at<&P::ver>), kHeaderReal},
    {72, "iopt", "debug level", from_row(S::global, ":iopt"), kHeaderInteger},
    {73, "itype", "Not used", from_row(S::global, ":itype"), kHeaderInteger},
    {74, "numa", "optimization 0=no 1=yes", constant<0>(), kHeaderInteger},
    {75, "nper", "opt delta 0=absolute 1=ratio", from_row(S::optimization, ":nper"),
     kHeaderInteger},
    {76, "kc", "no of times delta halved", from_row(S::optimization, ":kc"), kHeaderInteger},
    {77, "maxn", "max no of trials", from_row(S::optimization, ":maxn"), kHeaderInteger},
    {78, "ddsfl", "0=single run  1=DDS", from_row(S::optimization, ":ddsflg"), kHeaderInteger},
    {79, "itrce", "Tracer choice", from_row(S::global, ":itrace"), kHeaderInteger},
    {80, "errfl", "1=wMSE 2=SSE 3=wSSE 4=Dv 5=wDv 6=wSAE 7=Nash",
     from_row(S::optimization, ":errflg"), kHeaderInteger},
    {81, "typeo", "no of land classes optimized(part 2)",
     from_member(at<&AreaTalveron::classcount>), kHeaderInteger},
    {82, "nzel", "no of river classes optimized (part 2)", from_row(S::routing, ":RiverClasses"),
     kHeaderInteger},
    {91, "a1", "ice cover weighting factor", from_row(S::global, ":a1,"), kHeaderReal},
    {92, "a2", "Manning`s n correction for instream lakes", from_row(S::global, ":a2,"),
     kHeaderReal},
    {93, "a3", "error penalty coefficient", from_row(S::global, ":a3,"), kHeaderReal},
    {94, "a4", "error penalty threshold", from_row(S::global, ":a4,"), kHeaderReal},
    {95, "a5", "API coefficient", from_row(S::global, ":a5,"), kHeaderReal},
    {96, "a6", "Minimum routing time step in seconds", from_row(S::global, ":a6,"), kHeaderReal},
    {97, "a7", "weighting factor - old vs. new sca value", from_row(S::global, ":a7,"),
     kHeaderReal},
    {98, "a8", "min temperature time offset", from_row(S::global, ":a8,"), kHeaderReal},
    {99, "a9", "max heat deficit /swe ratio", from_row(S::global, ":a9,"), kHeaderReal},
    {67, "a10", "exponent on uz discharce function", from_row(S::global, ":a10"), kHeaderReal},
    {68, "a11", "bare ground equivalent veg height for evap`n", from_row(S::global, ":a11"),
     kHeaderReal},
    {69, "a12", "min precip rate for smearing", from_row(S::global, ":a12"), kHeaderReal},
};

// These are the row names for entries 70 and 83 to 90, which the river-class table below uses as
// its title numbers for mndr to pool and for rlake.
const TitleEntry kRiverRowTitles[] = {
    {70, "Rlake"}, {83, "mndr"},  {84, "aa2"},   {85, "aa3"},  {86, "aa4"},
    {87, "theta"}, {88, "widep"}, {89, "kcond"}, {90, "pool"},
};

// A row with title 0 and no literal name is a class-name line; it opens each of the two tables.
// CHNL is read from its member, not from a section row, and its five channel factors print as one
// row. The fmadj to elvrf rows carry literal names, because no TITLE entry names them.
const TableRow kClassTableRows[] = {
    // ---- the river-class table
    {0, {}, from_row(S::routing, ":RiverClassName"), kNameLine},
    {14, {}, from_row(S::routing, ":flz"), kE},
    {15, {}, from_row(S::routing, ":pwr"), kE},
    {16, {}, from_row(S::routing, ":r1n"), kE},
    {17, {}, from_row(S::routing, ":r2n"), kE},
    {83, {}, from_row(S::routing, ":mndr"), kE},
    {84, {}, from_row(S::routing, ":aa2"), kE},
    {85, {}, from_row(S::routing, ":aa3"), kE},
    {86, {}, from_row(S::routing, ":aa4"), kE},
    {87, {}, from_row(S::routing, ":theta"), kE},
    {88, {}, from_row(S::routing, ":widep"), kE},
    {89, {}, from_row(S::routing, ":kcond"), kE},
    {90, {}, from_row(S::routing, ":pool"), kE},
    {70, {}, from_row(S::routing, ":rlake"), kE},
    // ---- the land-class table
    {0, {}, from_row(S::hydrological, ":ClassName"), kNameLine},
    {6, {}, from_row(S::hydrological, ":ds,"), kE},
    {7, {}, from_row(S::hydrological, ":dsfs"), kE},
    {8, {}, from_row(S::hydrological, ":rec"), kE},
    {9, {}, from_row(S::hydrological, ":ak,"), kE},
    {10, {}, from_row(S::hydrological, ":akfs"), kE},
    {11, {}, from_row(S::hydrological, ":retn"), kE},
    {12, {}, from_row(S::hydrological, ":ak2,"), kE},
    {13, {}, from_row(S::hydrological, ":ak2fs"), kE},
    {18, {}, from_row(S::hydrological, ":r3,"), kE},
    {19, {}, from_row(S::hydrological, ":r3fs"), kE},
    {20, {}, from_row(S::hydrological, ":r4"), kE},
    {21, {}, from_member(at<&P::CHNL>), kE},  // the five channel factors
    {22, {}, from_row(S::snow, ":fm,"), kE},
    {23, {}, from_row(S::snow, ":base"), kE},
    {24, {}, from_row(S::snow, ":fmn"), kE},
    {25, {}, from_row(S::snow, ":uadj"), kE},
    {26, {}, from_row(S::snow, ":tipm"), kE},
    {27, {}, from_row(S::snow, ":rho"), kE},
    {28, {}, from_row(S::snow, ":whcl"), kE},
    {0, "fmadj", from_row(S::global, ":fmadjust"), kSingle},
    {0, "fmlow", from_row(S::global, ":fmalow"), kSingle},
    {0, "fmhgh", from_row(S::global, ":fmahigh"), kSingle},
    {0, "gladj", from_row(S::global, ":gladjust"), kSingle},
    {0, "rlaps", from_row(S::global, ":rlapse"), kSingle},
    {0, "elvrf", from_row(S::global, ":elvref"), kSingle},
    {31, {}, from_row(S::global, ":flgevp2"), kEvaporationMethod, kEvaporationMethods},
    {32, {}, from_row(S::global, ":albe"), kF2},
    {33, {}, from_row(S::snow, ":alb"), kF2},
    {34, {}, from_row(S::hydrological, ":fpet"), kF2},
    {35, {}, from_row(S::hydrological, ":ftall"), kF2},
    {36, {}, from_row(S::hydrological, ":flint"), kF0},
    {37, {}, from_row(S::hydrological, ":fcap"), kF2},
    {38, {}, from_row(S::hydrological, ":ffcap"), kF2},
    {39, {}, from_row(S::hydrological, ":spore"), kF2},
    {40, {}, from_row(S::snow, ":sublim_factor"), kF2},
    {41, {}, from_row(S::global, ":tempa2"), kF0},
    {42, {}, from_row(S::global, ":tempa3"), kF0},
    {43, {}, from_row(S::global, ":tton"), kF0},
    {44, {}, from_row(S::global, ":lat"), kF0},
    {45, {}, from_member(at<&P::DIFF>), kMonthly},
    {46, {}, from_member(at<&P::HU>), kMonthly},
    {47, {}, from_member(at<&P::PRES>), kMonthly},
};

using Per = LimitRows::Per;

// A limit row's title number is the same one its value row has in the class table (9 for ak, 14
// for flz), so both lines carry the same row name. The river rows r2n to rlake use literal names
// instead, and the Per::none rows give one limit set for a global scalar. The order follows the
// file, not the tables above.
const LimitRows kLimitRows[] = {
    {Per::land_class, 9, {}, "AK", from_row(S::hydrological, ":ak,")},
    {Per::land_class, 10, {}, "AKFS", from_row(S::hydrological, ":akfs")},
    {Per::land_class, 8, {}, "REC", from_row(S::hydrological, ":rec")},
    {Per::land_class, 18, {}, "R3", from_row(S::hydrological, ":r3,")},
    {Per::land_class, 34, {}, "FPET", from_row(S::hydrological, ":fpet")},
    {Per::land_class, 35, {}, "FTALL", from_row(S::hydrological, ":ftall")},
    {Per::land_class, 22, {}, "FM", from_row(S::snow, ":fm,")},
    {Per::land_class, 23, {}, "BASE", from_row(S::snow, ":base")},
    {Per::land_class, 40, {}, "sublimation", from_row(S::snow, ":sublim_factor")},
    {Per::land_class, 11, {}, "RETN", from_row(S::hydrological, ":retn")},
    {Per::land_class, 12, {}, "AK2", from_row(S::hydrological, ":ak2,")},
    {Per::land_class, 13, {}, "AK2FS", from_row(S::hydrological, ":ak2fs")},
    {Per::river_class, 14, {}, "FLZ_O", from_row(S::routing, ":flz")},
    {Per::river_class, 15, {}, "PWR_O", from_row(S::routing, ":pwr")},
    {Per::river_class, 0, "r2n", "R2N_O", from_row(S::routing, ":r2n")},
    {Per::river_class, 0, "theta", "THETA_O", from_row(S::routing, ":theta")},
    {Per::river_class, 0, "kcond", "KCOND_O", from_row(S::routing, ":kcond")},
    {Per::river_class, 0, "rlake", "RLAKE_O", from_row(S::routing, ":rlake")},
    {Per::none, 0, "a5", "a5", from_row(S::global, ":a5,")},
    {Per::none, 0, "fmadj", "fmadjust", from_row(S::global, ":fmadjust")},
    {Per::none, 0, "fmlow", "fmalow", from_row(S::global, ":fmalow")},
    {Per::none, 0, "fmhgh", "fmahigh", from_row(S::global, ":fmahigh")},
    {Per::none, 0, "gladj", "gladjust", from_row(S::global, ":gladjust")},
};

}  // namespace

// Each accessor returns a view of a static table, so the spans stay valid for the whole run and
// always list the rows in file order.
std::span<const HeaderRow> header_rows() {
  return kHeaderRows;
}
std::span<const TitleEntry> river_row_titles() {
  return kRiverRowTitles;
}
// Both class tables share one span: the river-class rows come first, then the land-class rows,
// each table starting at its class-name line.
std::span<const TableRow> class_table_rows() {
  return kClassTableRows;
}
std::span<const LimitRows> limit_rows() {
  return kLimitRows;
}

}  // namespace zel
