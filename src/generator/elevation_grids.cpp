// The elevation grids: the mean and the largest DEM elevation of every cell of the kept window,
// written through the r2c writer as elv_means.r2c and elv_max.r2c.
#include <cstdint>
#include <string>
#include <string_view>

#include "generator/phases.h"
#include "gridfile/gridfile.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

constexpr std::int32_t kSlot = 99;  // the file-name slot of the grid file at hand

// The header record of a grid of the kept window. The projection, ellipsoid and zone stay as
// the reading of dem.r2s left them.
void describe_kept_window(ModelState& s) {
  s.author = "talveron/zel";
  s.source = "dem.r2s";
  s.attunits = "masl";
  s.xorigin_temp = s.xorigin + static_cast<float>(s.wcols) * s.xdelta;
  s.yorigin_temp = s.yorigin + static_cast<float>(s.srows) * s.ydelta;
  s.xcount_temp = s.xcount - s.wcols - s.ecols;
  s.ycount_temp = s.ycount - s.srows - s.nrows;
  s.xdelta_temp = s.xdelta;
  s.ydelta_temp = s.ydelta;
  s.sample_date = "unknown";
  s.sample_time = "unknown";
  s.unitconv = 0.0f;
  s.ncomments = 0;
}

// OUTARRAY from row 1 and column 1 on: the kept window of `grid`, its southern row first.
void copy_kept_window(ModelState& s, const Array2<float>& grid) {
  for (std::int32_t j = s.srows + 1; j <= s.ycount - s.nrows; ++j) {
    for (std::int32_t i = s.wcols + 1; i <= s.xcount - s.ecols; ++i) {
      s.OUTARRAY(j - s.srows, i - s.wcols) = grid(j, i);
    }
  }
}

// A single-grid file of OUTARRAY: the header call and the data call, values in F8.2.
void write_grid_file(ModelState& s, Runtime& rt, std::string_view file) {
  s.FLN(kSlot) = file;
  write_r2c(s, rt, unit::aux, kSlot, 0, 1, 0, 0, 12);
  write_r2c(s, rt, unit::aux, kSlot, 0, 1, 0, 1, 12);
  rt.console.write_line(list_line(std::string(file) + " written"));
}

}  // namespace

void write_elevation_grids(ModelState& s, Runtime& rt) {
  if (s.dem_answer != 'y') return;
  describe_kept_window(s);
  s.name = "mean grid elevations";
  copy_kept_window(s, s.ELV_DEM);
  write_grid_file(s, rt, "elv_means.r2c");

  s.name = "max grid elevations";  // the rest of the record as for the means
  copy_kept_window(s, s.ELV_MAX);
  write_grid_file(s, rt, "elv_max.r2c");
}

}  // namespace zel
