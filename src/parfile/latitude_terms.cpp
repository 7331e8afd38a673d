// The sine, cosine and tangent of every grid's latitude, for the evaporation methods that need
// them (flgevp2 2: one latitude for the whole watershed; 4: a latitude per grid row counted from
// the origin's), and the reader's closing line.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr float kMetresPerDegree = 111120.0f;

void allocate_latitude_terms(ModelState& s) {
  if (s.par.SINLAT.allocated()) return;
  const std::int64_t n = std::max<std::int32_t>(s.na, 0);
  for (Array1<float>* a : {&s.par.SINLAT, &s.par.COSLAT, &s.par.TANLAT}) {
    a->allocate(n, "Error with allocation of rivtype in rdpar");
  }
}

// Pi is taken as 3.1416, the product formed before the division.
void set_terms(ParameterSet& par, std::int32_t n, float degrees) {
  const float r = (3.1416f * degrees) / 180.0f;
  par.SINLAT(n) = std::sin(r);
  par.COSLAT(n) = std::cos(r);
  par.TANLAT(n) = std::tan(r);
}

void one_latitude_for_all_grids(ParRead& p) {
  ParameterSet& par = p.s.par;
  if (par.lat == 0.0f) {
    show(p.rt.console, {"", "You have lat = 0.0  and flgevp2 = 2.0", "in the par file",
                        "flgevp2 = 2.0 requires a value for the lat",
                        "to use original monthly_climate_normals file",
                        "the value of lat in the par file must be set as",
                        "the mid north-south latitude of the watershed", ""});
    stop_run("Program aborted in read_par_parser @ L1713");
  }
  if (p.s.na < 1) return;  // no grid to give it to
  set_terms(par, 1, par.lat);
  for (std::int32_t n = 2; n <= p.s.na; ++n) {
    par.SINLAT(n) = par.SINLAT(1);
    par.COSLAT(n) = par.COSLAT(1);
    par.TANLAT(n) = par.TANLAT(1);
  }
}

// The latitude of a grid is that of its row's centre; the cell height is taken as metres.
void latitude_per_grid(ParRead& p) {
  ModelState& s = p.s;
  ParameterSet& par = s.par;
  p.rt.console.write_line(list_line(par.COORDSYS1));
  show(p.rt.console, {"", ""});
  p.rt.units.write(unit::profiles,
                   list_checked("Info: variable lat is calculated based on the latitude") +
                       list_checked("Info: of the origin given in the par file as", par.lat));
  const float step = s.ydelta / kMetresPerDegree;
  float north_most = -90.0f;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const float degrees = par.lat + (static_cast<float>(s.YYY(n)) - 0.5f) * step;
    north_most = std::max(north_most, degrees);
    set_terms(par, n, degrees);
  }
  p.rt.units.write(unit::profiles, list_checked("Info: north-most latitude:", north_most) +
                                       list_checked("Info: Please check"));
  p.rt.console.write_line("");
}

}  // namespace

void set_latitude_terms(ParRead& p) {
  allocate_latitude_terms(p.s);
  if (p.s.par.flgevp2 == 2.0f) one_latitude_for_all_grids(p);
  if (p.s.par.flgevp2 == 4.0f) latitude_per_grid(p);
  p.rt.units.write(unit::par_closing,
                   list_checked("Finished read_par_parser before return @ 9989"));
}

}  // namespace zel
