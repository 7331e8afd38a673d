// The basin outline and surface, the depression filling and the drainage directions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "mapgen/detail.h"

namespace zel::mapgen::detail {

namespace {

// The outline of the basin: an ellipse standing on the outlet, bent by a few random harmonics,
// made ragged by a fractal. `s` is below 1 inside the outline and 1 on it.
class Outline {
 public:
  Outline(const MapOptions& o, const Region& region, int outlet_row, int outlet_col)
      : half_height_(0.47 * region.height()), half_width_(0.42 * region.width()) {
    for (int i = 0; i < kHarmonics; ++i)
      phase_[i] = 6.283185307179586 * unit_hash(o.seed, 7, static_cast<std::uint64_t>(i));
    // The outlet sits just inside the outline's southernmost point.
    centre_row_ = outlet_row + 0.97 * half_height_ * radius(-1.5707963267948966);
    centre_col_ = outlet_col;
  }
  double s(int row, int col) const {
    double dy = (row - centre_row_) / half_height_, dx = (col - centre_col_) / half_width_;
    return std::hypot(dx, dy) / radius(std::atan2(dy, dx));
  }

 private:
  static constexpr int kHarmonics = 4;
  double radius(double theta) const {
    static constexpr int harmonic[kHarmonics] = {2, 3, 5, 7};
    static constexpr double amplitude[kHarmonics] = {0.12, 0.08, 0.05, 0.03};
    double r = 1.0;
    for (int i = 0; i < kHarmonics; ++i)
      r += amplitude[i] * std::sin(harmonic[i] * theta + phase_[i]);
    return r;
  }
  double half_height_, half_width_, centre_row_ = 0, centre_col_ = 0;
  double phase_[kHarmonics] = {};
};

}  // namespace

Terrain build_terrain(const MapOptions& o, const Region& region, int outlet_row, int outlet_col,
                      double step) {
  const int xc = o.xcount, w = region.width(), h = region.height();
  const std::size_t n = static_cast<std::size_t>(xc) * o.ycount;
  auto at = [xc](int row, int col) {
    return static_cast<std::size_t>(row - 1) * xc + static_cast<std::size_t>(col - 1);
  };
  auto local = [&](int row, int col) {
    return static_cast<std::size_t>(row - region.row0) * w + (col - region.col0);
  };
  Terrain t;
  t.level.assign(n, -1);
  t.code.assign(n, 0);

  // Inside the outline a valley rises from the outlet towards a ridge along the outline, under a
  // fractal surface that makes the rivers wander and leaves depressions for the filling.
  Outline outline(o, region, outlet_row, outlet_col);
  std::vector<float> noise =
      FractalNoise(w, h, mix(o.seed ^ 0x5eed), std::max(w, h) / 1.5, o.roughness, 12).grid();
  FractalNoise ragged(w, h, mix(o.seed ^ 0xd1de), std::max(w, h) / 6.0, 0.5, 4);
  const double reach = 2.0 * 0.47 * h + 1.0;
  const double near_outlet = std::max(2.0, 0.15 * std::min(w, h));
  std::vector<std::uint8_t> inside(n, 0);
  std::vector<std::int32_t> raw(static_cast<std::size_t>(w) * h);  // levels before the filling
  for (int r = region.row0; r <= region.row1; ++r) {
    for (int c = region.col0; c <= region.col1; ++c) {
      std::size_t k = local(r, c);
      double s = outline.s(r, c);
      inside[at(r, c)] = s + 0.12 * (ragged.at(c - region.col0, r - region.row0) - 0.5) <= 1.0;
      double d_outlet = std::hypot(r - outlet_row, c - outlet_col);
      double valley = std::pow(std::min(1.0, d_outlet / reach), 0.9);
      double ridge =
          std::exp(-(s - 1.0) * (s - 1.0) / 0.02) * std::min(1.0, d_outlet / near_outlet);
      double z = o.base_elevation + o.relief * (0.45 * valley + 0.35 * ridge + 0.6 * noise[k]);
      raw[k] = static_cast<std::int32_t>(std::max(1.0, std::round(z / step)));
    }
  }
  std::vector<float>().swap(noise);
  inside[at(outlet_row, outlet_col)] = 1;
  if (outlet_row + 1 <= region.row1) inside[at(outlet_row + 1, outlet_col)] = 1;

  // The mouth: the one basin cell that drains into the outlet, its lowest neighbour inside the
  // outline (the one to the north when that is among the lowest). A program that follows the
  // rivers down to the outlet needs a single cell there.
  const std::size_t outlet = at(outlet_row, outlet_col);
  int mouth_row = outlet_row + 1, mouth_col = outlet_col;  // inside the outline, as set above
  for (int d = 1; d <= 8; ++d) {
    int nr = outlet_row + kRowStep[d], nc = outlet_col + kColStep[d];
    if (!region.contains(nr, nc) || !inside[at(nr, nc)]) continue;
    if (raw[local(nr, nc)] < raw[local(mouth_row, mouth_col)]) {
      mouth_row = nr;
      mouth_col = nc;
    }
  }
  const std::size_t mouth = at(mouth_row, mouth_col);

  // Priority flood from the outlet alone, through the mouth and then the cells inside the
  // outline: cells leave the queue lowest first, and each cell reached from a neighbour stands at
  // least one step above it, so every cell reached has a strictly lower neighbour on a path to the
  // outlet, and the flood order never goes down. Every cell but the mouth is reached from a cell
  // other than the outlet, so it has such a neighbour besides the outlet. Levels are whole steps,
  // so the queue is a list of cells per level.
  std::vector<std::vector<std::int32_t>> bucket;
  auto push = [&](std::size_t k, std::int32_t level) {
    t.level[k] = level;
    if (static_cast<std::size_t>(level) >= bucket.size()) bucket.resize(level + 1024);
    bucket[static_cast<std::size_t>(level)].push_back(static_cast<std::int32_t>(k));
  };
  push(outlet, 0);
  for (std::size_t level = 0; level < bucket.size(); ++level) {
    // Cells pushed from here on go to higher levels, so this list no longer grows.
    std::vector<std::int32_t> cells;
    cells.swap(bucket[level]);
    for (std::int32_t k : cells) {
      t.order.push_back(k);
      if (static_cast<std::size_t>(k) == outlet) {
        push(mouth, std::max(raw[local(mouth_row, mouth_col)], 1));
        continue;
      }
      int row = k / xc + 1, col = k % xc + 1;
      for (int d = 1; d <= 8; ++d) {
        int nr = row + kRowStep[d], nc = col + kColStep[d];
        if (!region.contains(nr, nc)) continue;
        std::size_t nk = at(nr, nc);
        if (!inside[nk] || t.level[nk] >= 0) continue;
        push(nk, std::max(raw[local(nr, nc)], static_cast<std::int32_t>(level) + 1));
      }
    }
  }

  // Steepest lower neighbour among the cells reached, the outlet for the mouth alone; of equal
  // slopes the first code wins.
  const double diagonal = std::sqrt(2.0);
  for (int r = region.row0; r <= region.row1; ++r) {
    for (int c = region.col0; c <= region.col1; ++c) {
      std::size_t k = at(r, c);
      if (t.level[k] < 0) continue;
      double best = 0.0;
      int best_code = 0;
      for (int d = 1; d <= 8; ++d) {
        int nr = r + kRowStep[d], nc = c + kColStep[d];
        if (!region.contains(nr, nc)) continue;
        std::int32_t below = t.level[at(nr, nc)];
        if (below < 0 || (at(nr, nc) == outlet && k != mouth)) continue;
        int drop = t.level[k] - below;
        if (drop <= 0) continue;
        double slope = (d % 2 == 1) ? drop / diagonal : drop;
        if (slope > best) {
          best = slope;
          best_code = d;
        }
      }
      t.code[k] = static_cast<std::int8_t>(best_code);
    }
  }
  // The outlet passes its water on southwards, out of the region.
  t.code[outlet] = 4;
  return t;
}

}  // namespace zel::mapgen::detail
