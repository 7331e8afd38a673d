// The parameter set: what the parameter file gives the model, as one member (`par`) of the shared
// state. Global scalars, one value per land-cover class (classcount entries), one per river class
// (nrvr entries), monthly tables, the optimisation limit triples (step DLT, lower limit LOW,
// upper limit HGH) and the file's leading comment lines. The arrays are allocated by the
// parameter-file reader in its allocation groups (marked below), when the counts are known; every
// value starts at zero. The river-class names `RIVTYPE`, the per-grid river parameters and `iopt`
// live in AreaTalveron, beside the other members of the whole family.
#pragma once

#include <cstdint>

#include "runtime/array.h"
#include "runtime/text.h"

namespace zel {

struct ParameterSet {
  // ---- global scalars
  std::int32_t itype = 0;   // channel type - floodplain/no
  std::int32_t itrace = 0;  // tracer choice
  float a1 = 0, a2 = 0, a3 = 0, a4 = 0, a5 = 0, a6 = 0, a7 = 0, a8 = 0, a9 = 0, a10 = 0, a11 = 0,
        a12 = 0, a13 = 0;
  float fmadjust = 0, fmalow = 0, fmahigh = 0, gladjust = 0;
  float rlapse = 0, tlapse = 0, elvref = 0, rainsnowtemp = 0, radiusinflce = 0, smoothdist = 0;
  float flgevp2 = 0, albe = 0, tempa2 = 0, tempa3 = 0, tton = 0, lat = 0;
  std::int32_t nzel = 0;  // river-class count the file declares

  // ---- optimisation switches and global limits
  std::int32_t numa = 0, nper = 0, kc = 0, maxn = 0, ddsflg = 0;
  std::int32_t errflg = 0;  // also the main program's per-grid check flag before the file is read
  float a5dlt = 0, a5low = 0, a5hgh = 0;
  float fmadjustdlt = 0, fmadjustlow = 0, fmadjusthgh = 0;
  float fmalowdlt = 0, fmalowlow = 0, fmalowhgh = 0;
  float fmahighdlt = 0, fmahighlow = 0, fmahighhgh = 0;
  float gladjustdlt = 0, gladjustlow = 0, gladjusthgh = 0;
  float rlapsedlt = 0, rlapselow = 0, rlapsehgh = 0;
  float tlapsedlt = 0, tlapselow = 0, tlapsehgh = 0;
  float radinfldlt = 0, radinfllow = 0, radinflhgh = 0;
  float smoothdisdlt = 0, smoothdislow = 0, smoothdishgh = 0;

  // ---- the file's comment lines and values the reader sets itself
  Array1<Text<72>> PARFILECOMMENT{"PARFILECOMMENT", 100};
  std::int32_t parfile_comment_count = 0;
  Array1<float> par_presets{"par_presets", 3};
  float itype_real = 0;               // `itype` as it stood before the file was read
  std::int32_t sublimation_mode = 0;  // 0 none, 1 factor, 2 daily rate kept per hour
  std::int32_t glacier_class = 0;
  std::int32_t classcount_parfile = 0;  // land-cover class count the file declares

  // ---- area4a: per land-cover class (CHNL: five channel factors)
  Array1<float> DS{"DS"}, DSFS{"DSFS"}, CHNL{"CHNL"}, R3{"R3"}, R4{"R4"}, R3FS{"R3FS"}, REC{"REC"},
      AK{"AK"}, AKFS{"AKFS"};
  Array1<float> R3LOW{"R3LOW"}, RECLOW{"RECLOW"}, AKLOW{"AKLOW"}, AKFSLOW{"AKFSLOW"},
      AK2FSLOW{"AK2FSLOW"};
  Array1<float> R3HGH{"R3HGH"}, RECHGH{"RECHGH"}, AKHGH{"AKHGH"}, AKFSHGH{"AKFSHGH"},
      AK2FSHGH{"AK2FSHGH"};
  Array1<float> R3DLT{"R3DLT"}, RECDLT{"RECDLT"}, AKDLT{"AKDLT"}, AKFSDLT{"AKFSDLT"},
      AK2FSDLT{"AK2FSDLT"};
  Array1<float> RETN{"RETN"}, AK2{"AK2"}, RETNLOW{"RETNLOW"}, AK2LOW{"AK2LOW"}, RETNHGH{"RETNHGH"},
      AK2HGH{"AK2HGH"}, RETNDLT{"RETNDLT"}, AK2DLT{"AK2DLT"}, AK2FS{"AK2FS"};
  Array1<float> FPET{"FPET"}, FPETDLT{"FPETDLT"}, FPETLOW{"FPETLOW"}, FPETHGH{"FPETHGH"};
  Array1<float> FTALL{"FTALL"}, FTALLDLT{"FTALLDLT"}, FTALLLOW{"FTALLLOW"}, FTALLHGH{"FTALLHGH"};
  Array1<float> FRATIO{"FRATIO"}, FRATIODLT{"FRATIODLT"}, FRATIOLOW{"FRATIOLOW"},
      FRATIOHGH{"FRATIOHGH"};
  // area4a, second part: (month, class) tables and the class names
  Array2<float> H{"H"}, FPETMO{"FPETMO"};
  Array1<Text<10>> NCLASS{"NCLASS"};

  // ---- areaoptsa: snow limits per land-cover class
  Array1<float> FMDLT{"FMDLT"}, FMLOW{"FMLOW"}, FMHGH{"FMHGH"};
  Array1<float> BASDLT{"BASDLT"}, BASLOW{"BASLOW"}, BASHGH{"BASHGH"};
  Array1<float> SUBDLT{"SUBDLT"}, SUBLOW{"SUBLOW"}, SUBHGH{"SUBHGH"};

  // ---- areamelta: snow values per land-cover class
  Array1<float> BASE{"BASE"}, FM{"FM"}, FMN{"FMN"}, WHCL{"WHCL"}, TIPM{"TIPM"}, UADJ{"UADJ"},
      RHO{"RHO"};
  // The main program allocates these three (classcount entries) before the file is read.
  Array1<std::int32_t> NSDC{"NSDC"};
  Array1<float> SNOCAP{"SNOCAP"};
  Array1<std::int32_t> IDUMP{"IDUMP"};

  // ---- evap: EVAP is (class, month); DIFF, HU, PRES have 12 entries
  Array2<float> EVAP{"EVAP"};
  Array1<float> SUBLIM_FACTOR{"SUBLIM_FACTOR"}, SUBLIM_RATE{"SUBLIM_RATE"}, FLINT{"FLINT"};
  Array1<float> DIFF{"DIFF"}, HU{"HU"};
  Array1<float> FFCAP{"FFCAP"}, FCAP{"FCAP"}, SPORE{"SPORE"}, ALB{"ALB"};
  Array1<float> PRES{"PRES"};
  Array1<float> POT{"POT"}, POTFS{"POTFS"};

  // ---- area4: limits per river class
  Array1<float> R2NLOW{"R2NLOW"}, R2NHGH{"R2NHGH"}, R2NDLT{"R2NDLT"};
  Array1<float> THETADLT{"THETADLT"}, THETALOW{"THETALOW"}, THETAHGH{"THETAHGH"};
  Array1<float> WIDEPDLT{"WIDEPDLT"}, WIDEPLOW{"WIDEPLOW"}, WIDEPHGH{"WIDEPHGH"};
  Array1<float> KCONDDLT{"KCONDDLT"}, KCONDLOW{"KCONDLOW"}, KCONDHGH{"KCONDHGH"};
  Array1<float> FLZLOW{"FLZLOW"}, FLZHGH{"FLZHGH"}, FLZDLT{"FLZDLT"};
  Array1<float> PWRLOW{"PWRLOW"}, PWRHGH{"PWRHGH"}, PWRDLT{"PWRDLT"};
  Array1<float> RLAKELOW{"RLAKELOW"}, RLAKEHGH{"RLAKEHGH"}, RLAKEDLT{"RLAKEDLT"};

  // ---- area4: values per river class, copied to the grids of each class after reading
  Array1<float> FLZ_O{"FLZ_O"}, PWR_O{"PWR_O"}, R1N_O{"R1N_O"}, R2N_O{"R2N_O"}, MNDR_O{"MNDR_O"},
      AA2_O{"AA2_O"}, AA3_O{"AA3_O"}, AA4_O{"AA4_O"}, THETA_O{"THETA_O"}, WIDEP_O{"WIDEP_O"},
      KCOND_O{"KCOND_O"}, POOL_O{"POOL_O"}, RLAKE_O{"RLAKE_O"};

  // ---- areamelta, depletion curve: (point 1..2, class)
  Array2<float> SDCD{"SDCD"}, SDCSCA{"SDCSCA"};

  // ---- latitude terms per grid (na entries)
  Array1<float> SINLAT{"SINLAT"}, COSLAT{"COSLAT"}, TANLAT{"TANLAT"};

  // ---- what only the writers use: no line of the file fills these members, so they hold
  // zeros and blanks until a caller sets them. The arrays are allocated with the reader's
  // groups (marked).
  float ver = 0;  // layout version of the file written last
  float rainsnowtempdlt = 0, rainsnowtemplow = 0, rainsnowtemphgh = 0;
  Array1<float> FPFACTOR_O{"FPFACTOR_O"};  // area4: per river class
  // area4 limits: per river class
  Array1<float> R1NDLT{"R1NDLT"}, R1NLOW{"R1NLOW"}, R1NHGH{"R1NHGH"};
  Array1<float> AA2DLT{"AA2DLT"}, AA2LOW{"AA2LOW"}, AA2HGH{"AA2HGH"};
  Array1<float> AA3DLT{"AA3DLT"}, AA3LOW{"AA3LOW"}, AA3HGH{"AA3HGH"};
  Array1<float> POOLDLT{"POOLDLT"}, POOLLOW{"POOLLOW"}, POOLHGH{"POOLHGH"};
  // areaoptsa: limits of the depletion curve's snow water equivalent, per land-cover class
  Array1<float> SDCDDLT{"SDCDDLT"}, SDCDLOW{"SDCDLOW"}, SDCDHGH{"SDCDHGH"};
  // The classic layout's row names and their descriptions, by parameter number, and its
  // heading lines.
  Array1<Text<5>> TITLE{"TITLE", 200};
  Array1<Text<40>> title_comment{"title_comment", 100};
  Array1<Text<80>> HEADING{"HEADING", 3};
  // The files the keyword writer writes, by slot; its caller names them.
  Array1<Text<256>> FILENAME{"FILENAME", 100};

  // The coordinate-system word of the family's parameter set. Nothing of this program sets it, so
  // the latitude step echoes it blank, like every text that starts unset.
  Text<10> COORDSYS1;
};

}  // namespace zel
