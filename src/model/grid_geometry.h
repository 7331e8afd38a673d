// The geometry of a grid given by a header's origin, count and cell size along each axis, held to
// one set of rules for every header the run reads: the map, nca.r2s and dem.r2s.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "runtime/stop.h"

namespace zel {

// A grid as a header gives it: the south-west corner, the cell sizes and the counts.
struct GridGeometry {
  float xorigin = 0, yorigin = 0, xdelta = 0, ydelta = 0;
  std::int32_t xcount = 0, ycount = 0;
  // Whether a header line gave each origin. An origin of 0 is a real coordinate, so one that no
  // line gave cannot be told by its value.
  bool xorigin_given = true, yorigin_given = true;
};

// The grid of the map, from the header values the state holds.
inline GridGeometry map_geometry(const AreaTalveron& s) {
  return {.xorigin = s.xorigin,
          .yorigin = s.yorigin,
          .xdelta = s.xdelta,
          .ydelta = s.ydelta,
          .xcount = s.xcount,
          .ycount = s.ycount};
}

// The grid of the grid file whose header was read last.
inline GridGeometry grid_file_geometry(const GridFileHeader& h) {
  return {.xorigin = h.xorigin_temp,
          .yorigin = h.yorigin_temp,
          .xdelta = h.xdelta_temp,
          .ydelta = h.ydelta_temp,
          .xcount = h.xcount_temp,
          .ycount = h.ycount_temp};
}

// The arrays are sized by the counts, and each cell's area and each point's cell are found through
// the cell sizes: a header that lacks one of them, or gives it as 0 or less, describes no grid.
// The stop names the keyword and the header (`header`: "the map header", "the header of dem.r2s").
inline void check_counts_and_cell_sizes(std::int32_t xcount, std::int32_t ycount, float xdelta,
                                        float ydelta, std::string_view header) {
  auto refuse = [header](std::string_view keyword) {
    stop_run("Program aborted: " + std::string(keyword) + " in " + std::string(header) +
             " is missing, zero or negative");
  };
  if (xcount <= 0) refuse(":xCount");
  if (ycount <= 0) refuse(":yCount");
  if (!(xdelta > 0.0f)) refuse(":xDelta");
  if (!(ydelta > 0.0f)) refuse(":yDelta");
}

// origin + count × delta, in single precision as every coordinate of the grid is computed.
inline float far_edge(float origin, std::int32_t count, float delta) {
  return origin + static_cast<float>(count) * delta;
}

// Every coordinate the run derives along an axis (cell centres and corners, the points of the
// point files, the window's origin) lies between the origin and the far edge, so a far edge that
// is a finite number keeps them all finite. One beyond single precision stops the run, naming the
// keywords of `axis` ('x' or 'y') and the header's file (`where`).
inline void check_far_edge(char axis, float origin, std::int32_t count, float delta,
                           std::string_view where) {
  if (std::isfinite(far_edge(origin, count, delta))) return;
  const std::string a(1, axis);
  stop_run("Program aborted: :" + a + "Origin + :" + a + "Count x :" + a +
           "Delta in the header of " + std::string(where) +
           " places the far edge of the grid beyond single precision");
}

// A grid without its origin would be laid at 0, off the map or onto the wrong cells.
inline void check_origins_given(const GridGeometry& g, std::string_view header) {
  auto refuse = [header](std::string_view keyword) {
    stop_run("Program aborted: " + std::string(keyword) + " in " + std::string(header) +
             " is missing");
  };
  if (!g.xorigin_given) refuse(":xOrigin");
  if (!g.yorigin_given) refuse(":yOrigin");
}

// The one set of rules for a header's grid: counts and cell sizes first, since the arrays are
// sized by the counts, then the origins and the far edges. `header` names the header in the
// first stops ("the map header"), `file` its file in the others.
inline void check_grid_geometry(const GridGeometry& g, std::string_view header,
                                std::string_view file) {
  check_counts_and_cell_sizes(g.xcount, g.ycount, g.xdelta, g.ydelta, header);
  check_origins_given(g, header);
  check_far_edge('x', g.xorigin, g.xcount, g.xdelta, file);
  check_far_edge('y', g.yorigin, g.ycount, g.ydelta, file);
}

// "x 500000 to 530000 and y 4800000 to 4825000": the ranges that a grid covers.
inline std::string extents_text(const GridGeometry& g) {
  // The fewest digits that give the value back, without an exponent below 10^9.
  auto number = [](float v) {
    char buf[64];
    const auto format = std::fabs(v) < 1e9f ? std::chars_format::fixed : std::chars_format::general;
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v, format).ptr);
  };
  return "x " + number(g.xorigin) + " to " + number(far_edge(g.xorigin, g.xcount, g.xdelta)) +
         " and y " + number(g.yorigin) + " to " + number(far_edge(g.yorigin, g.ycount, g.ydelta));
}

// A side grid none of whose points falls in a cell of the map lies elsewhere (another origin,
// another unit, another zone): every cell would take the value of no point at all.
[[noreturn]] inline void refuse_grid_off_map(std::string_view file, const GridGeometry& grid,
                                             const GridGeometry& map) {
  stop_run("Program aborted: no point of " + std::string(file) +
           " falls in a cell of the map: the grid covers " + extents_text(grid) + ", the map " +
           extents_text(map));
}

}  // namespace zel
