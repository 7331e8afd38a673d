// River classes, contours, channels, the lake, land cover and bankfull values of a generated map.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "mapgen/detail.h"

namespace zel::mapgen::detail {

namespace {

// Cells that take part in the network: the basin cells and the outlet.
bool on_network(const GeneratedMap& m, std::size_t k) {
  return m.fraction[k] > 0 || k == m.index(m.outlet_row, m.outlet_col);
}

std::vector<std::string> class_names(int count) {
  static const char* const kLand[] = {"forest", "crops", "grass", "shrubs", "barren", "rock"};
  std::vector<std::string> names;
  if (count == 2) return {"forest", "impervious"};
  int land = count == 3 ? 1 : count - 3;
  for (int i = 0; i < land; ++i) names.push_back(kLand[i]);
  if (count >= 4) names.push_back("wetland");
  names.push_back("water");
  names.push_back("impervious");
  return names;
}

// Main river classes by drainage area: 3 for the trunk (a fifth of the basin or more upstream),
// 2 for the tributaries (a fiftieth or more), 1 elsewhere.
void set_river_classes(GeneratedMap& m) {
  const std::size_t outlet = m.index(m.outlet_row, m.outlet_col);
  const double total = m.drainage_area_km2[outlet];
  m.river_class.assign(m.cell_count(), 0);
  for (std::size_t k = 0; k < m.cell_count(); ++k) {
    if (!on_network(m, k)) continue;
    double share = total > 0 ? m.drainage_area_km2[k] / total : 0;
    m.river_class[k] = share >= 0.2 ? 3 : share >= 0.02 ? 2 : 1;
  }
}

// Contour crossings from the largest drop to a neighbouring network cell; channel counts fall
// from the headwaters (1 to 3) to the trunk (1).
void set_contours_and_channels(GeneratedMap& m) {
  const std::size_t outlet = m.index(m.outlet_row, m.outlet_col);
  m.contours.assign(m.cell_count(), 0);
  m.channels.assign(m.cell_count(), 0);
  for (int row = 1; row <= m.ycount; ++row) {
    for (int col = 1; col <= m.xcount; ++col) {
      std::size_t k = m.index(row, col);
      if (!on_network(m, k)) continue;
      double relief = 0;
      for (int d = 1; d <= 8; ++d) {
        int r = row + code_row_step(d), c = col + code_col_step(d);
        if (r < 1 || r > m.ycount || c < 1 || c > m.xcount) continue;
        std::size_t nk = m.index(r, c);
        if (m.fraction[nk] > 0)
          relief = std::max(relief, std::fabs(double(m.elevation[k]) - m.elevation[nk]));
      }
      m.contours[k] = k == outlet ? 1 : std::clamp(1 + int(relief / contour_interval), 1, 99);
      int spread = 4 - m.river_class[k];  // 3, 2 or 1 choices
      m.channels[k] = k == outlet ? 1 : 1 + int(mix(m.seed * 31 + k) % unsigned(spread));
    }
  }
}

// The trunk of the river from the outlet upstream, always into the neighbour with the largest
// drainage area.
std::vector<std::size_t> main_stem(const GeneratedMap& m) {
  std::vector<std::size_t> stem;
  int row = m.outlet_row, col = m.outlet_col;
  while (true) {
    stem.push_back(m.index(row, col));
    int best_row = 0, best_col = 0;
    double best = 0;
    for (int d = 1; d <= 8; ++d) {
      int r = row + code_row_step(d), c = col + code_col_step(d);
      if (r < 1 || r > m.ycount || c < 1 || c > m.xcount || m.fraction[m.index(r, c)] == 0)
        continue;
      int to_row = 0, to_col = 0;
      if (!downstream_cell(m, r, c, to_row, to_col) || to_row != row || to_col != col) continue;
      if (m.drainage_area_km2[m.index(r, c)] > best) {
        best = m.drainage_area_km2[m.index(r, c)];
        best_row = r;
        best_col = c;
      }
    }
    if (best_row == 0) return stem;
    row = best_row;
    col = best_col;
  }
}

// One lake (reach 1) on the trunk where about half of the basin drains into it: a few trunk
// cells and their orthogonal neighbours. Returns the lake cells, trunk cells first.
std::vector<std::size_t> mark_lake(GeneratedMap& m, std::size_t& trunk_cells) {
  m.reach.assign(m.cell_count(), 0);
  trunk_cells = 0;
  std::vector<std::size_t> stem = main_stem(m);
  if (stem.size() < 10 || m.basin_cells < 200) return {};
  const double total = m.drainage_area_km2[stem.front()];
  std::size_t first = 1;
  while (first < stem.size() && m.drainage_area_km2[stem[first]] > 0.6 * total) ++first;
  std::size_t length = std::clamp<std::size_t>(stem.size() / 8, 2, 5);
  if (first + length >= stem.size()) return {};
  std::vector<std::size_t> lake(stem.begin() + first, stem.begin() + first + length);
  trunk_cells = lake.size();
  for (std::size_t i = 0; i < trunk_cells; ++i) {
    int row = int(lake[i] / m.xcount) + 1, col = int(lake[i] % m.xcount) + 1;
    for (int d = 2; d <= 8; d += 2) {
      int r = row + code_row_step(d), c = col + code_col_step(d);
      if (r < 1 || r > m.ycount || c < 1 || c > m.xcount) continue;
      std::size_t k = m.index(r, c);
      if (m.fraction[k] > 0 && std::find(lake.begin(), lake.end(), k) == lake.end())
        lake.push_back(k);
    }
  }
  for (std::size_t k : lake) m.reach[k] = 1;
  return lake;
}

// Splits `total` percent over classes in proportion to their weights, in whole percents that add
// up to `total` (largest remainders first, the lower class on a tie).
void share_out(int total, const std::vector<double>& weight, const std::vector<int>& classes,
               std::vector<int>& percent) {
  double sum = 0;
  for (int c : classes) sum += weight[c];
  if (classes.empty()) return;
  if (sum <= 0) {
    percent[classes.front()] += total;
    return;
  }
  int given = 0;
  std::vector<std::pair<double, int>> rest;
  for (int c : classes) {
    double exact = total * weight[c] / sum;
    int whole = int(exact);
    percent[c] += whole;
    given += whole;
    rest.push_back({-(exact - whole), c});
  }
  std::sort(rest.begin(), rest.end());
  for (int i = 0; given < total; ++i, ++given) percent[rest[i % rest.size()].second] += 1;
}

// Land cover: patches of the land classes from smooth noise, wetland on flat ground, water along
// the rivers and on the lake, impervious ground around a town near the outlet.
void set_land_cover(GeneratedMap& m, const std::vector<std::size_t>& lake,
                    std::size_t trunk_lake_cells) {
  const int count = static_cast<int>(m.class_names.size());
  const int impervious = count - 1;
  const int water = count >= 3 ? count - 2 : -1;
  const int wetland = count >= 4 ? count - 3 : -1;
  const int land = count == 2 ? 1 : count == 3 ? 1 : count - 3;
  std::vector<int> soft;  // classes shared out by weight
  for (int c = 0; c < land; ++c) soft.push_back(c);
  if (wetland >= 0) soft.push_back(wetland);

  std::vector<FractalNoise> field;
  const double wavelength = std::max(m.xcount, m.ycount) / 3.0;
  for (int c = 0; c < count; ++c)
    field.emplace_back(m.xcount, m.ycount, mix(m.seed + 101 * (c + 1)), wavelength, 0.5, 3);

  std::vector<std::uint8_t> lake_kind(m.cell_count(), 0);  // 1 trunk, 2 shore
  for (std::size_t i = 0; i < lake.size(); ++i) lake_kind[lake[i]] = i < trunk_lake_cells ? 1 : 2;

  const double town = 0.08 * std::max(m.xcount, m.ycount) + 1.0;
  m.class_percent.assign(count, {});
  for (std::vector<int>& grid : m.class_percent) grid.assign(m.cell_count(), 0);
  std::vector<int> percent(count);
  std::vector<double> weight(count);
  for (int row = 1; row <= m.ycount; ++row) {
    for (int col = 1; col <= m.xcount; ++col) {
      std::size_t k = m.index(row, col);
      if (!on_network(m, k)) continue;
      std::fill(percent.begin(), percent.end(), 0);
      std::uint64_t h = mix(m.seed ^ (k * 0x9e37ULL));
      if (lake_kind[k] != 0 && water >= 0) {
        percent[water] = lake_kind[k] == 1 ? 100 : 70;
        percent[wetland >= 0 ? wetland : 0] += 100 - percent[water];
      } else {
        int fixed = 0;
        if (water >= 0) {
          int rc = m.river_class[k];
          percent[water] = rc == 3 ? 4 + int(h % 9) : rc == 2 ? int(h % 4) : 0;
          fixed += percent[water];
        }
        double d = std::hypot(row - m.outlet_row, col - m.outlet_col) / town;
        percent[impervious] = int(std::lround(25.0 * std::exp(-d * d))) + int((h >> 8) % 3 == 0);
        fixed += percent[impervious];
        for (int c = 0; c < land; ++c)
          weight[c] = std::pow(double(field[c].at(col - 1, row - 1)), 3.0);
        if (wetland >= 0) {
          double flat = m.contours[k] <= 1 ? 1.0 : 0.25;
          weight[wetland] = 0.6 * flat * std::pow(double(field[wetland].at(col - 1, row - 1)), 2.0);
        }
        share_out(100 - fixed, weight, soft, percent);
      }
      for (int c = 0; c < count; ++c) m.class_percent[c][k] = percent[c];
    }
  }
}

}  // namespace

void add_attributes(GeneratedMap& m, const MapOptions& o) {
  m.class_names = class_names(o.class_count);
  set_river_classes(m);
  set_contours_and_channels(m);
  std::size_t trunk_lake_cells = 0;
  std::vector<std::size_t> lake;
  if (o.lake)
    lake = mark_lake(m, trunk_lake_cells);
  else
    m.reach.assign(m.cell_count(), 0);
  set_land_cover(m, lake, trunk_lake_cells);
  if (o.bankfull) {
    m.bankfull.assign(m.cell_count(), 0.0f);
    for (std::size_t k = 0; k < m.cell_count(); ++k)
      m.bankfull[k] = static_cast<float>(m.drainage_area_km2[k] / 6.0 + 0.1);
  }
}

}  // namespace zel::mapgen::detail
