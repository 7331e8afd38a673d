// Allocation of the parameter set, group by group. A group is allocated only when its first array
// is not yet allocated; otherwise the whole group stays as it is. Extents are the class counts of
// the main program (never those of the file), 0 for a count below 1.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "parfile/parfile.h"
#include "runtime/console_text.h"
#include "runtime/stop.h"

namespace zel {

namespace {

template <class T>
void allocate_all(std::initializer_list<Array1<T>*> arrays, std::int64_t n,
                  const std::string& fail) {
  // Every array of the list gets the same extent and failure text, in list order, so a failure
  // message names the group, not the array.
  for (Array1<T>* a : arrays) a->allocate(n, fail);
}

void allocate_area4a(ParameterSet& p, std::int64_t cc) {
  const std::string fail = "Warning: error with allocation of area4a arrays @ 142";
  allocate_all<float>({&p.DS, &p.DSFS}, cc, fail);
  // CHNL always has five entries, matching the :chnl(1) to :chnl(5) rows of the parameter table,
  // whatever the class count.
  p.CHNL.allocate(5, fail);
  allocate_all<float>(
      {&p.R3,       &p.R4,       &p.R3FS,     &p.REC,       &p.AK,        &p.AKFS,
       &p.R3LOW,    &p.RECLOW,   &p.AKLOW,    &p.AKFSLOW,   &p.AK2FSLOW,  &p.R3HGH,
       &p.RECHGH,   &p.AKHGH,    &p.AKFSHGH,  &p.AK2FSHGH,  &p.R3DLT,     &p.RECDLT,
       &p.AKDLT,    &p.AKFSDLT,  &p.AK2FSDLT, &p.RETN,      &p.AK2,       &p.RETNLOW,
       &p.AK2LOW,   &p.RETNHGH,  &p.AK2HGH,   &p.RETNDLT,   &p.AK2DLT,    &p.AK2FS,
       &p.FPET,     &p.FPETDLT,  &p.FPETLOW,  &p.FPETHGH,   &p.FTALL,     &p.FTALLDLT,
       &p.FTALLLOW, &p.FTALLHGH, &p.FRATIO,   &p.FRATIODLT, &p.FRATIOLOW, &p.FRATIOHGH},
      cc, fail);
}

void allocate_area4a_tables(ParameterSet& p, std::int64_t cc) {
  const std::string fail = "Warning: error with allocation of area4a arrays @ 186";
  // H is month by class (12, cc), while EVAP in allocate_evap is class by month (cc, 12); the
  // parameter table fills H by rows and EVAP by columns.
  p.H.allocate(12, cc, fail);
  p.FPETMO.allocate(12, cc, fail);
  p.NCLASS.allocate(cc, fail);
  // The comment count restarts at 0 only when this group is freshly allocated, not on later calls.
  p.parfile_comment_count = 0;
}

void allocate_areaoptsa(ParameterSet& p, std::int64_t cc) {
  allocate_all<float>({&p.FMDLT, &p.FMLOW, &p.FMHGH, &p.BASDLT, &p.BASLOW, &p.BASHGH, &p.SUBDLT,
                       &p.SUBLOW, &p.SUBHGH},
                      cc, "Warning: error with allocation of areaoptsa arrays @ 196");
  allocate_all<float>({&p.SDCDDLT, &p.SDCDLOW, &p.SDCDHGH}, cc,
                      "Warning: error with allocation of areaoptsa arrays @ 196");
}

void allocate_areamelta(ParameterSet& p, std::int64_t cc) {
  allocate_all<float>({&p.BASE, &p.FM, &p.FMN, &p.WHCL, &p.TIPM, &p.UADJ, &p.RHO}, cc,
                      "Warning: error with allocation of areamelta arrays in read_par");
}

void allocate_evap(ParameterSet& p, std::int64_t cc) {
  const std::string fail = "Warning: error with allocation of evap arrays in read_par";
  p.EVAP.allocate(cc, 12, fail);
  allocate_all<float>({&p.SUBLIM_FACTOR, &p.SUBLIM_RATE, &p.FLINT}, cc, fail);
  // DIFF, HU and, below, PRES have one entry per month, whatever the class count.
  allocate_all<float>({&p.DIFF, &p.HU}, 12, fail);
  allocate_all<float>({&p.FFCAP, &p.FCAP, &p.SPORE, &p.ALB}, cc, fail);
  p.PRES.allocate(12, fail);
  allocate_all<float>({&p.POT, &p.POTFS}, cc, fail);
}

// The console lines come before the stop, so the failure is caught on its way out.
void allocate_area4_limits(ParameterSet& p, Runtime& rt, std::int64_t nr) {
  try {
    allocate_all<float>(
        {&p.R2NLOW,   &p.R2NHGH,   &p.R2NDLT,   &p.THETADLT, &p.THETALOW, &p.THETAHGH, &p.WIDEPDLT,
         &p.WIDEPLOW, &p.WIDEPHGH, &p.KCONDDLT, &p.KCONDLOW, &p.KCONDHGH, &p.FLZLOW,   &p.FLZHGH,
         &p.FLZDLT,   &p.PWRLOW,   &p.PWRHGH,   &p.PWRDLT,   &p.RLAKELOW, &p.RLAKEHGH, &p.RLAKEDLT},
        nr, "area4 limits");
    allocate_all<float>({&p.R1NDLT, &p.R1NLOW, &p.R1NHGH, &p.AA2DLT, &p.AA2LOW, &p.AA2HGH,
                         &p.AA3DLT, &p.AA3LOW, &p.AA3HGH, &p.POOLDLT, &p.POOLLOW, &p.POOLHGH},
                        nr, "area4 limits");
  } catch (const Stop&) {
    // The caught Stop is not rethrown; after this advice, stop_run ends the run with its own text.
    show(rt.console, {"Error with allocation of area4 arrays in rdpar @ 524",
                      "Try setting numa = 0 in the par file", ""});
    stop_run("program aborted in rdpar @ 626");
  }
}

void allocate_area4_values(ParameterSet& p, std::int64_t nr) {
  allocate_all<float>({&p.FLZ_O, &p.PWR_O, &p.R1N_O, &p.R2N_O, &p.MNDR_O, &p.AA2_O, &p.AA3_O,
                       &p.AA4_O, &p.THETA_O, &p.WIDEP_O, &p.KCOND_O, &p.POOL_O, &p.RLAKE_O},
                      nr, "Error with allocation of area4 arrays in rdpar -2");
  p.FPFACTOR_O.allocate(nr, "Error with allocation of area4 arrays in rdpar -2");
}

void allocate_depletion_curve(ParameterSet& p, std::int64_t cc) {
  const std::string fail = "Error with allocation of areamelta arrays in read_par";
  // Both are 2 by cc; the parameter table reads only their second row, through the :sdcsca and
  // :sdcd lines.
  p.SDCD.allocate(2, cc, fail);
  p.SDCSCA.allocate(2, cc, fail);
}

// The main program sizes the river-class names by the grid count; a map with more river classes
// than grids needs more room. The names already there are kept.
void make_room_for_river_names(ModelState& s, std::int64_t nr) {
  // The new array takes the old one's name, and RIVTYPE is replaced only after the copy. Example:
  // with 3 names and nr 5, entries 1 to 3 are copied into a 5-entry array.
  Array1<Text10> names(s.RIVTYPE.name());
  names.allocate(nr, "Error with allocation of rivtype in rdpar");
  for (std::int64_t j = 1; j <= s.RIVTYPE.size(); ++j) names(j) = s.RIVTYPE(j);
  s.RIVTYPE = std::move(names);
}

}  // namespace

void allocate_parameter_set(ModelState& s, Runtime& rt) {
  ParameterSet& p = s.par;
  // Negative counts are clamped so the arrays come out empty: classcount -2 gives cc 0.
  const std::int64_t cc = std::max<std::int64_t>(s.classcount, 0);
  const std::int64_t nr = std::max<std::int64_t>(s.nrvr, 0);

  // RIVTYPE only grows: the first call sizes it to nr, a later call with more river classes
  // enlarges it, and one already larger is kept.
  if (!s.RIVTYPE.allocated()) s.RIVTYPE.allocate(nr, "Error with allocation of rivtype in rdpar");
  if (s.RIVTYPE.size() < nr) make_room_for_river_names(s, nr);
  // Each group is keyed on its first array, so a group allocated on an earlier call keeps its old
  // extents even if classcount or nrvr has changed since.
  if (!p.DS.allocated()) {
    allocate_area4a(p, cc);
    allocate_area4a_tables(p, cc);
  }
  if (!p.FMDLT.allocated()) allocate_areaoptsa(p, cc);
  if (!p.BASE.allocated()) allocate_areamelta(p, cc);
  if (!p.EVAP.allocated()) allocate_evap(p, cc);
  if (!p.R2NLOW.allocated()) allocate_area4_limits(p, rt, nr);
  if (!p.FLZ_O.allocated()) allocate_area4_values(p, nr);
  if (!p.SDCD.allocated()) allocate_depletion_curve(p, cc);

  // These four are reset on every call, whether or not their group was just allocated; the loop
  // uses the raw classcount, so a count of 0 or less sets nothing.
  for (std::int32_t j = 1; j <= s.classcount; ++j) {
    p.FRATIO(j) = 1.0f;
    p.FRATIODLT(j) = -1.0f;
    p.FRATIOLOW(j) = 0.1f;
    p.FRATIOHGH(j) = 10.0f;
  }
}

}  // namespace zel
