#include <algorithm>

#include "drainage/network.h"

namespace zel {

InflowOffsets::InflowOffsets(std::int32_t xcount) {
  for (int k = 1; k <= 8; ++k) from[k] = -(std::int64_t{kRowStep[k]} * xcount + kColStep[k]);
}

namespace {

// The rows (or columns) of the cells whose feeder with step `step` along this axis may be looked
// at, out of 1..count.
struct Span {
  std::int32_t first, last;
};

Span cells_with_feeder(InflowRule rule, int step, std::int32_t count) {
  if (rule == InflowRule::interior_cells) return {2, count - 1};
  // The feeder lies at cell - step: a feeder off the cell's own line must be in 2..count-1.
  if (step == 0) return {1, count};
  return {std::max(1, 2 + step), std::min(count, count - 1 + step)};
}

}  // namespace

InflowSets inflow_sets(const Array2<std::int32_t>& S_2D, std::int32_t ycount, std::int32_t xcount,
                       InflowRule rule) {
  const std::int32_t* code = cell_data(S_2D, ycount, xcount);
  InflowSets sets(static_cast<std::size_t>(std::int64_t{ycount} * xcount), 0);
  const InflowOffsets off(xcount);
  // One sweep per code over the cells where its feeder may be looked at; storage order throughout.
  for (int k = 1; k <= 8; ++k) {
    const Span rows = cells_with_feeder(rule, kRowStep[k], ycount);
    const Span cols = cells_with_feeder(rule, kColStep[k], xcount);
    const auto bit = static_cast<std::uint8_t>(1u << (k - 1));
    for (std::int32_t j = rows.first; j <= rows.last; ++j) {
      const std::int64_t row = std::int64_t{j - 1} * xcount;
      for (std::int32_t i = cols.first; i <= cols.last; ++i) {
        const std::int64_t c = row + (i - 1);
        if (code[c + off.from[k]] == k) sets[static_cast<std::size_t>(c)] |= bit;
      }
    }
  }
  return sets;
}

}  // namespace zel
