// A small, filled parameter set for the writers: two land-cover classes (forest, crops), one
// river class (main) and three comment lines. Every value has at most three significant digits
// and three decimals, so that each layout of the keyword file shows it exactly and the reader
// gets the same value back.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "model/model_state.h"
#include "parfile/parfile.h"
#include "runtime/runtime.h"

namespace zel::test {

template <class T>
void set_values(Array1<T>& a, std::initializer_list<T> values) {
  std::int64_t j = 1;
  for (const T& v : values) a(j++) = v;
}

// The counts, the arrays of the main program and of the reader's groups, and the values. The
// state must not be allocated yet.
inline void fill_small_par_set(ModelState& s, Runtime& rt) {
  s.classcount = 2;
  s.nrvr = 1;
  s.na = 3;
  s.iopt = 0;
  s.FLN.allocate(601);
  s.RIVTYPE.allocate(s.na);
  ParameterSet& p = s.par;
  p.NSDC.allocate(2);
  p.SNOCAP.allocate(2);
  p.IDUMP.allocate(2);
  allocate_parameter_set(s, rt);

  p.parfile_comment_count = 3;
  p.PARFILECOMMENT(1) = "# Alder Creek above the weir";
  p.PARFILECOMMENT(2) = "# classes: forest, crops";
  p.PARFILECOMMENT(3) = "#";

  // ---- global values
  p.itype_real = 1.9f;
  p.itrace = 0;
  p.a1 = -999.0f, p.a2 = 2.0f, p.a3 = 0.05f, p.a4 = 0.03f, p.a5 = 0.985f, p.a6 = 900.0f;
  p.a7 = 0.9f, p.a8 = 0.1f, p.a9 = 0.333f, p.a10 = 1.0f, p.a11 = 0.05f, p.a12 = 0.001f;
  p.fmadjust = 0.1f, p.fmalow = 0.5f, p.fmahigh = 1.5f, p.gladjust = 1.0f;
  p.rlapse = 0.0003f, p.tlapse = 0.0065f, p.rainsnowtemp = 0.5f;
  p.radiusinflce = 50.0f, p.smoothdist = 20.0f, p.elvref = 350.0f, p.flgevp2 = 4.0f;
  p.albe = 0.11f, p.tempa2 = 40.0f, p.tempa3 = 50.0f, p.tton = 2.5f, p.lat = 49.25f;
  set_values(p.CHNL, {1.0f, 1.1f, 1.2f, 0.9f, 0.8f});
  p.numa = 0, p.nper = 1, p.kc = 5, p.maxn = 2000, p.errflg = 1;

  // ---- routing values of the one river class
  s.RIVTYPE(1) = "main";
  p.nzel = 1;
  p.FLZ_O(1) = 1.0e-6f, p.PWR_O(1) = 2.5f, p.R2N_O(1) = 0.045f, p.THETA_O(1) = 0.4f;
  p.KCOND_O(1) = 0.1f, p.RLAKE_O(1) = 0.0f, p.R1N_O(1) = 0.1f, p.AA2_O(1) = 1.1f;
  p.AA3_O(1) = 0.043f, p.WIDEP_O(1) = 40.0f, p.POOL_O(1) = 0.0f, p.MNDR_O(1) = 1.2f;
  p.AA4_O(1) = 1.0f, p.FPFACTOR_O(1) = 0.0f;

  // ---- hydrological values per class
  set_values(p.NCLASS, {Text10("forest"), Text10("crops")});
  set_values(p.FPET, {2.0f, 3.0f});
  set_values(p.FTALL, {0.7f, 1.0f});
  set_values(p.FRATIO, {1.2f, 0.8f});
  set_values(p.REC, {0.1f, 0.25f});
  set_values(p.AK, {10.0f, 25.0f});
  set_values(p.AKFS, {5.0f, 12.5f});
  set_values(p.RETN, {150.0f, 80.0f});
  set_values(p.AK2, {0.02f, 0.05f});
  set_values(p.AK2FS, {0.02f, 0.05f});
  set_values(p.R3, {20.0f, 10.0f});
  set_values(p.DS, {5.0f, 2.0f});
  set_values(p.DSFS, {5.0f, 2.0f});
  set_values(p.R3FS, {0.5f, 0.5f});
  set_values(p.R4, {10.0f, 10.0f});
  set_values(p.FLINT, {1.0f, 1.0f});
  set_values(p.FCAP, {150.0f, 100.0f});
  set_values(p.FFCAP, {0.1f, 0.1f});
  set_values(p.SPORE, {0.3f, 0.3f});

  // ---- snow values per class; the sublimation rate is held per hour
  set_values(p.FM, {0.1f, 0.12f});
  set_values(p.BASE, {-1.0f, 0.0f});
  p.sublimation_mode = 2;
  set_values(p.SUBLIM_RATE, {0.0625f, 0.03125f});
  p.SDCD(2, 1) = 100.0f, p.SDCD(2, 2) = 50.0f;
  p.SDCSCA(2, 1) = 1.0f, p.SDCSCA(2, 2) = 1.0f;
  set_values(p.FMN, {0.1f, 0.1f});
  set_values(p.UADJ, {0.0f, 0.0f});
  set_values(p.TIPM, {0.1f, 0.1f});
  set_values(p.RHO, {0.333f, 0.333f});
  set_values(p.WHCL, {0.035f, 0.035f});
  set_values(p.ALB, {0.11f, 0.11f});
  set_values(p.IDUMP, {1, 2});
  set_values(p.SNOCAP, {500.0f, 500.0f});
  set_values(p.NSDC, {1, 1});

  // ---- interception capacity per month, and a monthly evapotranspiration the file drops
  const float forest[12] = {1.0f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f};
  const float crops[12] = {0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f, 1.0f, 0.0f, 0.0f, 0.0f};
  for (int m = 1; m <= 12; ++m) {
    p.H(m, 1) = forest[m - 1];
    p.H(m, 2) = crops[m - 1];
    p.EVAP(1, m) = 3.5f;
    p.EVAP(2, m) = 2.5f;
  }

  // ---- optimisation limits: step, lower and upper limit
  p.fmadjustdlt = 0.01f, p.fmadjustlow = 0.05f, p.fmadjusthgh = 0.5f;
  p.fmalowdlt = 0.05f, p.fmalowlow = 0.3f, p.fmalowhgh = 1.0f;
  p.fmahighdlt = 0.1f, p.fmahighlow = 1.0f, p.fmahighhgh = 3.0f;
  p.gladjustdlt = 0.1f, p.gladjustlow = 0.5f, p.gladjusthgh = 2.0f;
  p.rlapsedlt = 0.0001f, p.rlapselow = 0.0f, p.rlapsehgh = 0.001f;
  p.tlapsedlt = 0.0005f, p.tlapselow = 0.003f, p.tlapsehgh = 0.009f;
  p.rainsnowtempdlt = 0.25f, p.rainsnowtemplow = -1.0f, p.rainsnowtemphgh = 2.0f;
  p.radinfldlt = 5.0f, p.radinfllow = 10.0f, p.radinflhgh = 100.0f;
  p.smoothdisdlt = 2.0f, p.smoothdislow = 5.0f, p.smoothdishgh = 50.0f;
  p.a5dlt = 0.001f, p.a5low = 0.95f, p.a5hgh = 0.999f;

  p.FLZDLT(1) = 1.0e-7f, p.FLZLOW(1) = 1.0e-7f, p.FLZHGH(1) = 1.0e-5f;
  p.PWRDLT(1) = 0.1f, p.PWRLOW(1) = 1.0f, p.PWRHGH(1) = 3.0f;
  p.R2NDLT(1) = 0.005f, p.R2NLOW(1) = 0.02f, p.R2NHGH(1) = 0.08f;
  p.THETADLT(1) = 0.05f, p.THETALOW(1) = 0.1f, p.THETAHGH(1) = 0.5f;
  p.KCONDDLT(1) = 0.05f, p.KCONDLOW(1) = 0.01f, p.KCONDHGH(1) = 1.0f;
  p.RLAKEDLT(1) = 0.1f, p.RLAKELOW(1) = 0.0f, p.RLAKEHGH(1) = 1.0f;
  p.R1NDLT(1) = 0.01f, p.R1NLOW(1) = 0.05f, p.R1NHGH(1) = 0.2f;
  p.AA2DLT(1) = 0.1f, p.AA2LOW(1) = 0.5f, p.AA2HGH(1) = 2.0f;
  p.AA3DLT(1) = 0.005f, p.AA3LOW(1) = 0.01f, p.AA3HGH(1) = 0.1f;
  p.WIDEPDLT(1) = 5.0f, p.WIDEPLOW(1) = 10.0f, p.WIDEPHGH(1) = 100.0f;
  p.POOLDLT(1) = 0.05f, p.POOLLOW(1) = 0.0f, p.POOLHGH(1) = 0.5f;

  set_values(p.FPETDLT, {0.1f, 0.2f});
  set_values(p.FPETLOW, {1.0f, 2.0f});
  set_values(p.FPETHGH, {3.0f, 4.0f});
  set_values(p.FTALLDLT, {0.05f, 0.05f});
  set_values(p.FTALLLOW, {0.5f, 0.8f});
  set_values(p.FTALLHGH, {1.0f, 1.2f});
  set_values(p.FRATIODLT, {-1.0f, -1.0f});
  set_values(p.FRATIOLOW, {0.1f, 0.1f});
  set_values(p.FRATIOHGH, {10.0f, 10.0f});
  set_values(p.RECDLT, {0.01f, 0.02f});
  set_values(p.RECLOW, {0.05f, 0.1f});
  set_values(p.RECHGH, {0.5f, 0.9f});
  set_values(p.AKDLT, {1.0f, 2.5f});
  set_values(p.AKLOW, {1.0f, 5.0f});
  set_values(p.AKHGH, {100.0f, 250.0f});
  set_values(p.AKFSDLT, {0.5f, 1.25f});
  set_values(p.AKFSLOW, {0.5f, 2.5f});
  set_values(p.AKFSHGH, {50.0f, 125.0f});
  set_values(p.RETNDLT, {10.0f, 5.0f});
  set_values(p.RETNLOW, {50.0f, 20.0f});
  set_values(p.RETNHGH, {300.0f, 200.0f});
  set_values(p.AK2DLT, {0.001f, 0.002f});
  set_values(p.AK2LOW, {0.005f, 0.01f});
  set_values(p.AK2HGH, {0.1f, 0.2f});
  set_values(p.AK2FSDLT, {0.001f, 0.002f});
  set_values(p.AK2FSLOW, {0.005f, 0.01f});
  set_values(p.AK2FSHGH, {0.1f, 0.2f});
  set_values(p.R3DLT, {1.0f, 0.5f});
  set_values(p.R3LOW, {5.0f, 2.0f});
  set_values(p.R3HGH, {50.0f, 25.0f});
  set_values(p.FMDLT, {0.01f, 0.01f});
  set_values(p.FMLOW, {0.05f, 0.06f});
  set_values(p.FMHGH, {0.3f, 0.35f});
  set_values(p.BASDLT, {0.1f, 0.1f});
  set_values(p.BASLOW, {-3.0f, -2.0f});
  set_values(p.BASHGH, {1.0f, 2.0f});
  set_values(p.SUBDLT, {0.01f, 0.01f});
  set_values(p.SUBLOW, {0.0f, 0.0f});
  set_values(p.SUBHGH, {0.125f, 0.0625f});
  set_values(p.SDCDDLT, {10.0f, 5.0f});
  set_values(p.SDCDLOW, {50.0f, 20.0f});
  set_values(p.SDCDHGH, {300.0f, 150.0f});
}

// The whole lines of a writer's `text` before the first line that begins with `prefix`: what a
// call that stopped at that line leaves in its file.
inline std::string lines_before(const std::string& text, const std::string& prefix) {
  if (text.starts_with(prefix)) return {};
  const std::size_t at = text.find("\n" + prefix);
  if (at == std::string::npos) throw std::logic_error("no line begins with " + prefix);
  return text.substr(0, at + 1);
}

}  // namespace zel::test
