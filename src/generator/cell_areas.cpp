// Cell areas, non-contributing areas and DEM statistics: the phase that runs right after the
// elevation, fraction and direction blocks are read.
#include "generator/cell_areas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "drainage/drainage.h"
#include "generator/phases.h"
#include "gridfile/gridfile.h"
#include "model/grid_geometry.h"
#include "model/projection.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr float kHalfPi = 1.5707964f;

// Latitude in radians of `degrees`, with pi taken as 2 * 1.5707964.
float radians(float degrees) {
  return degrees / 180.0f * 2.0f * kHalfPi;
}

// Length in km of a degree of latitude and of a degree of longitude at latitude `phi`.
float km_per_degree_latitude(float phi) {
  return 111.136f - 0.5623f * std::cos(2.0f * phi) + 0.0011f * std::cos(4.0f * phi);
}
float km_per_degree_longitude(float phi) {
  return 111.4172f * std::cos(phi) - 0.094f * std::cos(3.0f * phi) + 0.0002f * std::cos(5.0f * phi);
}

void metric_cell_areas(ModelState& s) {
  const float area = s.ydelta * s.xdelta;
  s.AREAMET.fill(area);
  s.al = std::sqrt(area);
  s.al_km_int = truncated_int(s.al / 1000.0f);
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      s.FRAC_2D(i, j) = s.FRAC_2D(i, j) * area;
      s.CH_LENGTH_2D(i, j) = s.al;
    }
  }
}

// Each row takes the latitude of its northern edge, so the cells of one row share one area.
void latlong_cell_areas(ModelState& s) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const float phi = radians(s.ydelta * static_cast<float>(i) + s.yorigin);
    const float area = s.ydelta * km_per_degree_latitude(phi) * s.xdelta *
                       km_per_degree_longitude(phi) * 1000.0f * 1000.0f;
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      s.AREAMET(i, j) = area;
      s.FRAC_2D(i, j) = s.FRAC_2D(i, j) * area;
      s.CH_LENGTH_2D(i, j) = std::sqrt(area);
    }
  }
  // The middle cell; a grid of one row or one column takes its first cell instead of none.
  const std::int32_t mid_row = std::max(1, s.ycount / 2);
  const std::int32_t mid_col = std::max(1, s.xcount / 2);
  s.al = std::sqrt(s.AREAMET(mid_row, mid_col));
  const float phi_m = radians(s.ydelta * static_cast<float>(s.ycount) * 0.5f + s.yorigin);
  s.center_deltax_km = s.xdelta * km_per_degree_longitude(phi_m);
  s.center_deltay_km = s.ydelta * km_per_degree_latitude(phi_m);
  s.al_km_int = truncated_int(s.al / 1000.0f);
}

struct Cell {
  std::int32_t row, col;
  std::string text() const {
    return "row " + std::to_string(row) + ", column " + std::to_string(col);
  }
};

// The first cell, row by row from the south-west, for which `bad(row, column)` holds.
template <class Bad>
std::optional<Cell> first_cell_where(const ModelState& s, Bad bad) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      if (bad(i, j)) return Cell{i, j};
    }
  }
  return std::nullopt;
}

// The first cell where `a` or `b` is not a finite number.
std::optional<Cell> first_cell_not_finite(const ModelState& s, const Array2<float>& a,
                                          const Array2<float>& b) {
  return first_cell_where(s, [&](std::int32_t i, std::int32_t j) {
    return !std::isfinite(a(i, j)) || !std::isfinite(b(i, j));
  });
}

// The 1-based index trunc(v) when it lies in 1..n, else 0; also 0 when v is not a number.
std::int64_t index_within(float v, std::int64_t n) {
  if (!(v >= 1.0f && v < 2147483648.0f)) return 0;
  const auto i = static_cast<std::int64_t>(v);
  return i <= n ? i : 0;
}

// Calls non_ca when the areas are wanted, then nets FRAC_2D of the used share.
void settle_non_contributing_areas(ModelState& s, Runtime& rt) {
  if (s.nca_answer != 'y') {
    show(rt.console, {"", "frac will NOT be adjusted for nca",
                      "but the class areas may be depending on your answer", ""});
    s.nca_flag = false;
  } else {
    non_ca(s, rt);
  }
  rt.console.write_line(list_line("back from non_ca"));
  // Also with a share of 0: the drainage areas read FRAC_NCA_2D whenever the switch is set.
  if (s.nca_flag) compute_frac_nca(s);
}

void compute_dem_statistics(ModelState& s, Runtime& rt) {
  show(rt.console, {"", "A DEM file has been found", "so mean grid elevations will be calculated",
                    "and written to a files: elev_means.r2c",
                    "These mean elevations will be used for lapse rate",
                    "adjustments to temperature & precip if left in", "the basin directory", "",
                    "reading dem.r2s file"});
  s.FLN(99) = "dem.r2s";
  read_r2s_beta(s, rt, 99, s.FLN(99).view());

  rt.console.write_line(list_line(s.xdelta, s.xdelta_temp, s.ydelta, s.ydelta_temp));
  const float points = (s.xdelta / s.xdelta_temp + 1.0f) * (s.ydelta / s.ydelta_temp + 1.0f);
  rt.console.write_line(list_line("no points in the dem.r2s file:", truncated_int(points)));

  start_dem_statistics(s);
  const std::int32_t step = dem_progress_step(s.ycount_temp);
  std::int64_t placed = 0;
  for (std::int32_t ii = 1; ii <= s.ycount_temp; ++ii) {
    if (ii % step == 0) rt.console.write_line(list_line("doing row", ii, "/", s.ycount_temp));
    placed += add_dem_row(s, ii);
  }
  if (placed == 0) refuse_grid_off_map("dem.r2s", grid_file_geometry(s), map_geometry(s));
  rt.console.write_line(list_line("calculating means"));
  compute_dem_means(s);
  check_dem_statistics(s);
  rt.console.write_line(list_line("Done calculating mean elevations"));
  rt.console.write_line("");
}

// A missing dem.r2s switches the statistics, and the elevation grids written from them, off.
void give_up_dem_statistics(ModelState& s, Runtime& rt) {
  show(rt.console, {"", "WARNING:", "The file dem.r2s is NOT found",
                    "so the elv_means.r2c file can not be created.",
                    "The implication is that lapse rate computations will",
                    "be based on the channel elevations and not the mean", "grid elevations", ""});
  s.dem_answer = 'n';
  rt.console.write_line(list_line("answer_dem =", s.dem_answer));
  rt.console.pause("Program pause in zel @ 1017 - hit enter to continue");
}

}  // namespace

float limited_slopemin(float slopemin) {
  if (!(slopemin >= 1.0e-7f)) slopemin = 1.0e-7f;
  if (slopemin > 1.0f) slopemin = 1.0f;
  return slopemin;
}

void compute_cell_areas_from_geometry(ModelState& s) {
  // Map units are metres on UTM and CARTESIAN grids, degrees on any other.
  const Projection projection = projection_of(s.COORDSYS);
  if (projection == Projection::utm || projection == Projection::cartesian) {
    metric_cell_areas(s);
  } else {
    latlong_cell_areas(s);
  }
}

// Finite header values and percentages can still multiply beyond single precision (:xDelta and
// :yDelta of 1e20, a percentage of 1e37): such an area would reach every later sum as Infinity.
// Tiny cell sides (1e-23 m or degrees) multiply to an area that single precision rounds to 0,
// and the fractions of the tables are divided by the area.
void check_cell_areas(const ModelState& s) {
  const std::optional<Cell> cell = first_cell_where(s, [&](std::int32_t i, std::int32_t j) {
    return !(s.AREAMET(i, j) > 0.0f) || !std::isfinite(s.AREAMET(i, j)) ||
           !std::isfinite(s.FRAC_2D(i, j));
  });
  if (!cell) return;
  const std::string map(s.FN1.trimmed());
  if (s.AREAMET(cell->row, cell->col) <= 0.0f) {
    stop_run("Program aborted: :xDelta and :yDelta of " + map + " give the cell at " +
             cell->text() + " an area of zero or less");
  }
  stop_run("Program aborted: :xDelta, :yDelta and the fraction block of " + map +
           " give the cell at " + cell->text() + " an area that is not a finite number");
}

void compute_frac_nca(ModelState& s) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      s.FRAC_NCA_2D(i, j) =
          std::max(1.0f, s.FRAC_2D(i, j) * (1.0f - s.NCA(i, j) * s.nca_effective));
    }
  }
}

void start_dem_statistics(ModelState& s) {
  const std::string fail = "Error with allocation of elv_dem in zel @ 905";
  s.ELV_DEM.allocate(s.ycount, s.xcount, fail);
  s.OUTARRAY.allocate(s.ycount, s.xcount, fail);
  s.ELV_SUM.allocate(s.ycount, s.xcount, fail);
  s.ELV_MAX.allocate(s.ycount, s.xcount, fail);
  s.ELV_COUNT.allocate(s.ycount, s.xcount, fail);
  s.ELV_MAX.fill(-1000.0f);
}

std::int64_t add_dem_row(ModelState& s, std::int32_t ii) {
  // Each point is the south-west corner of its DEM cell.
  const float y = static_cast<float>(ii - 1) * s.ydelta_temp + s.yorigin_temp;
  const std::int64_t i = index_within((y - s.yorigin) / s.ydelta + 1.0f, s.ycount);
  if (i == 0) return 0;
  std::int64_t placed = 0;
  const float* values = s.INARRAY.row(ii);
  for (std::int32_t jj = 1; jj <= s.xcount_temp; ++jj) {
    const float x = static_cast<float>(jj - 1) * s.xdelta_temp + s.xorigin_temp;
    const std::int64_t j = index_within((x - s.xorigin) / s.xdelta + 1.0f, s.xcount);
    if (j == 0) continue;
    ++placed;
    const float v = values[jj - 1];
    if (v > 0.0f) {
      // The mean is over the elevations above 0 alone: the first of them replaces the mark of a
      // cell reached so far only by points of no elevation (a sum of 0 means none was added).
      if (s.ELV_SUM(i, j) == 0.0f) s.ELV_COUNT(i, j) = 0;
      s.ELV_SUM(i, j) = s.ELV_SUM(i, j) + v;
      s.ELV_COUNT(i, j) = s.ELV_COUNT(i, j) + 1;
      if (v > s.ELV_MAX(i, j)) s.ELV_MAX(i, j) = v;
    }
    // A point of no elevation still marks its cell as reached.
    s.ELV_COUNT(i, j) = std::max(s.ELV_COUNT(i, j), 1);
  }
  return placed;
}

void compute_dem_means(ModelState& s) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    for (std::int32_t j = 1; j <= s.xcount; ++j) {
      const std::int32_t n = s.ELV_COUNT(i, j);
      s.ELV_DEM(i, j) = n >= 1 ? s.ELV_SUM(i, j) / static_cast<float>(n) : -999.0f;
    }
  }
}

void check_dem_statistics(const ModelState& s) {
  const std::optional<Cell> cell = first_cell_not_finite(s, s.ELV_DEM, s.ELV_MAX);
  if (!cell) return;
  stop_run("Program aborted: the elevations of dem.r2s in the cell at " + cell->text() +
           " give a mean or largest value that is not a finite number");
}

std::int32_t dem_progress_step(std::int32_t ycount_temp) {
  return std::max(1, ycount_temp / 10);
}

void compute_cell_areas(ModelState& s, Runtime& rt) {
  s.slopemin = limited_slopemin(s.slopemin);
  compute_cell_areas_from_geometry(s);
  check_cell_areas(s);
  settle_non_contributing_areas(s, rt);

  const bool dem_found = UnitTable::exists("dem.r2s");
  if (s.dem_answer != 'y') return;
  if (dem_found) {
    compute_dem_statistics(s, rt);
  } else {
    give_up_dem_statistics(s, rt);
  }
}

}  // namespace zel
