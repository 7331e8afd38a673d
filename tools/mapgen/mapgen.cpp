// Builds a generated map: the terrain, the basin of the outlet, and the values of every block.
#include "mapgen/mapgen.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "mapgen/detail.h"

namespace zel::mapgen {

namespace {

using detail::kColStep;
using detail::kRowStep;

// Each rule throws invalid_argument with its own message. The 2^31 - 1 cell limit keeps every cell
// index within the int32 that Terrain stores them in.
void check_options(const MapOptions& o) {
  auto fail = [](const std::string& why) { throw std::invalid_argument(why); };
  if (o.margin < 1) fail("the margin must be at least 1 cell");
  if (o.xcount - 2 * o.margin < 5 || o.ycount - 2 * o.margin < 5)
    fail("the grid must hold at least 5 x 5 cells inside its margins");
  if (static_cast<std::int64_t>(o.xcount) * o.ycount > (std::int64_t{1} << 31) - 1)
    fail("the grid has too many cells");
  if (o.class_count < 2 || o.class_count > 9) fail("the class count must be 2 to 9");
  // Written as !(x > 0) so that a NaN fails as well.
  if (!(o.cell_size > 0)) fail("the cell size must be above 0");
  if (!(o.base_elevation >= 1) || !(o.relief >= 0)) fail("base elevation >= 1 and relief >= 0");
  if (!(o.roughness > 0 && o.roughness < 1)) fail("the roughness must lie between 0 and 1");
  if (o.layout == MapLayout::fixed_column && o.xcount > 999)
    fail("the fixed-column layout holds at most 999 columns");
}

// The elevation the program reads for a level: the text the file holds, parsed as a float.
float level_elevation(std::int32_t level, MapLayout layout) {
  if (layout == MapLayout::fixed_column) return static_cast<float>(level);
  char text[24];
  char* end = std::to_chars(text, text + 16, level / 100).ptr;
  *end++ = '.';
  *end++ = static_cast<char>('0' + level % 100 / 10);
  *end++ = static_cast<char>('0' + level % 10);
  float v = 0;
  std::from_chars(text, end, v);
  return v;
}

// Basin cells next to a cell outside the basin lie partly outside it: a share of 25 to 100 percent.
int edge_fraction(const GeneratedMap& m, int row, int col) {
  for (int d = 1; d <= 8; ++d) {
    int r = row + kRowStep[d], c = col + kColStep[d];
    bool outside = r < 1 || r > m.ycount || c < 1 || c > m.xcount || m.is_outlet(r, c) ||
                   m.elevation[m.index(r, c)] <= 0.0f;
    if (outside) return 25 + static_cast<int>(detail::mix(m.seed ^ m.index(row, col)) % 76);
  }
  return 100;
}

}  // namespace

// Codes outside 1..8, such as 0 for cells with no direction, give no step.
int code_row_step(int code) {
  return code >= 1 && code <= 8 ? kRowStep[code] : 0;
}
int code_col_step(int code) {
  return code >= 1 && code <= 8 ? kColStep[code] : 0;
}

bool downstream_cell(const GeneratedMap& map, int row, int col, int& to_row, int& to_col) {
  int code = map.direction[map.index(row, col)];
  if (code < 1 || code > 8) return false;
  to_row = row + kRowStep[code];
  to_col = col + kColStep[code];
  // Returns false when the code is invalid or the step leaves the grid; with a valid code, to_row
  // and to_col are set even then.
  return to_row >= 1 && to_row <= map.ycount && to_col >= 1 && to_col <= map.xcount;
}

GeneratedMap generate_map(const MapOptions& o) {
  check_options(o);
  GeneratedMap m;
  m.xcount = o.xcount;
  m.ycount = o.ycount;
  m.xorigin = o.xorigin;
  m.yorigin = o.yorigin;
  m.cell_size = o.cell_size;
  m.projection = o.projection;
  m.datum = o.datum;
  m.zone = o.zone;
  m.layout = o.layout;
  m.comment = o.comment;
  m.seed = o.seed;

  // The region starts margin cells in from each side: margin 2 on 60 columns gives columns 3..58.
  detail::Region region{o.margin + 1, o.ycount - o.margin, o.margin + 1, o.xcount - o.margin};
  m.outlet_row = region.row0;
  // Picks a column in the middle third of the bottom row. Width 56 and col0 3 give 3 + 18 + hash %
  // 18, that is, columns 21..38.
  m.outlet_col = region.col0 + region.width() / 3 +
                 static_cast<int>(detail::mix(o.seed) %
                                  static_cast<unsigned>(std::max(1, region.width() / 3)));
  // One level step is a whole metre in fixed-column layout and a hundredth of a metre in free
  // form, matching level_elevation.
  const double step = o.layout == MapLayout::fixed_column ? 1.0 : 0.01;
  detail::Terrain t = detail::build_terrain(o, region, m.outlet_row, m.outlet_col, step);

  const std::size_t n = m.cell_count();
  const std::size_t outlet = m.index(m.outlet_row, m.outlet_col);
  m.elevation.assign(n, 0.0f);
  m.fraction.assign(n, 0);
  m.direction.assign(n, 0);

  // A cell belongs to the basin when its path ends at the outlet. Its receiving cell stands lower,
  // so the flood reached it earlier: one pass in flood order settles every cell.
  std::vector<std::uint8_t> drains(n, 0);
  drains[outlet] = 1;
  // A cell takes the drains flag of its receiver, which is already settled. Cells with code 0 keep
  // 0, so only chains that reach the outlet carry 1.
  for (std::int32_t k : t.order) {
    int code = t.code[static_cast<std::size_t>(k)];
    if (static_cast<std::size_t>(k) == outlet || code == 0) continue;
    int row = k / o.xcount + 1, col = k % o.xcount + 1;
    drains[static_cast<std::size_t>(k)] =
        drains[m.index(row + kRowStep[code], col + kColStep[code])];
  }
  for (std::size_t k = 0; k < n; ++k) {
    if (!drains[k] || k == outlet) continue;
    // The check comes before the store: 9999 m is the highest fixed-column elevation accepted.
    if (o.layout == MapLayout::fixed_column && t.level[k] > 9999)
      throw std::invalid_argument(
          "elevations above 9999 m do not fit the fixed-column layout: lower the relief");
    m.elevation[k] = level_elevation(t.level[k], o.layout);
    m.direction[k] = t.code[k];
  }
  // The outlet gets the marker elevation 0.001 and keeps its code. The loop below leaves its
  // fraction at 0 and does not count it in basin_cells.
  m.elevation[outlet] = 0.001f;
  m.direction[outlet] = t.code[outlet];

  for (int row = 1; row <= m.ycount; ++row)
    for (int col = 1; col <= m.xcount; ++col)
      if (m.elevation[m.index(row, col)] > 0.0f && !m.is_outlet(row, col)) {
        m.fraction[m.index(row, col)] = edge_fraction(m, row, col);
        ++m.basin_cells;
      }

  // Drainage areas: upstream cells first, that is the flood order backwards.
  const double cell_km2 = o.cell_size * o.cell_size / 1.0e6;
  m.drainage_area_km2.assign(n, 0.0);
  // Walking the flood order backwards reaches each cell after every cell that drains into it, so
  // its total is complete before it is passed on. Cells with fraction 0, the outlet included, are
  // skipped, so the outlet only receives.
  for (auto it = t.order.rbegin(); it != t.order.rend(); ++it) {
    std::size_t k = static_cast<std::size_t>(*it);
    if (m.fraction[k] == 0) continue;
    // A cell adds only its share inside the basin: a 1 km² cell at 40 percent adds 0.4.
    m.drainage_area_km2[k] += cell_km2 * m.fraction[k] / 100.0;
    int row = static_cast<int>(k / o.xcount) + 1, col = static_cast<int>(k % o.xcount) + 1;
    int code = m.direction[k];
    m.drainage_area_km2[m.index(row + kRowStep[code], col + kColStep[code])] +=
        m.drainage_area_km2[k];
  }

  // Runs last because it needs elevation, fraction, direction and drainage areas already set.
  detail::add_attributes(m, o);
  return m;
}

}  // namespace zel::mapgen
