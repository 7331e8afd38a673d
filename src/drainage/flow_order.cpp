/*
 * Computes flow-order levels for the grids and ranks the grids again by those levels.
 * mark_source_grids seeds ORDER_2D with 0 or 1 at each basin grid. raise_flow_orders then walks
 * ranks 1..naa, lifting each grid above its feeders, and sets the outlets one level above the
 * largest. rank_by_flow_order bucket-sorts every cell with a level in 1..max_order+1 into RANK_2D,
 * YYY and XXX. The inflow sets give, for each cell, the codes of the neighbours that drain into
 * it.
 */
#include <algorithm>
#include <bit>

#include "drainage/network.h"

namespace zel {

void mark_source_grids(const Ranks& ranks, const InflowSets& counted,
                       Array2<std::int32_t>& ORDER_2D) {
  std::int32_t* order = cell_data(ORDER_2D, ranks.ycount, ranks.xcount);
  for (std::int32_t n = 1; n <= ranks.naa; ++n) {
    const std::int64_t c = ranks.cell(n, ORDER_2D.name());
    order[c] = counted[static_cast<std::size_t>(c)] != 0 ? 0 : 1;
  }
}

std::int32_t raise_flow_orders(const Ranks& ranks, const InflowSets& counted,
                               Array2<std::int32_t>& ORDER_2D) {
  const std::int32_t ycount = ranks.ycount, xcount = ranks.xcount;
  std::int32_t* order = cell_data(ORDER_2D, ycount, xcount);
  const InflowOffsets off(xcount);
  // A neighbour of a later rank still holds its mark (0 or 1); the pass is not repeated.
  for (std::int32_t n = 1; n <= ranks.naa; ++n) {
    const std::int64_t c = ranks.cell(n, ORDER_2D.name());
    std::int32_t o = order[c];
    // Bit k-1 stands for a feeder with code k, and codes &= codes - 1 clears the lowest set bit,
    // so each feeder is visited once. For example, codes 0b101 yields codes 1 and then 3.
    for (unsigned codes = counted[static_cast<std::size_t>(c)]; codes != 0; codes &= codes - 1) {
      o = std::max(o, order[c + off.from[std::countr_zero(codes) + 1]] + 1);
    }
    order[c] = o;
  }

  const std::int64_t cells = std::int64_t{ycount} * xcount;
  // The maximum is taken over every cell of the array, not only the basin grids, and is floored at
  // 0, so an empty grid gives 0.
  const std::int32_t max_order =
      std::max(0, cells > 0 ? *std::max_element(order, order + cells) : 0);
  for (std::int32_t n = ranks.naa + 1; n <= ranks.na; ++n) {
    order[ranks.cell(n, ORDER_2D.name())] = max_order + 1;
  }
  return max_order;
}

std::int32_t rank_by_flow_order(const Array2<std::int32_t>& ORDER_2D, std::int32_t max_order,
                                std::int32_t ycount, std::int32_t xcount,
                                Array2<std::int32_t>& RANK_2D, Array1<std::int32_t>& YYY,
                                Array1<std::int32_t>& XXX) {
  const std::int32_t* order = cell_data(ORDER_2D, ycount, xcount);
  if (RANK_2D.rows() < ycount || RANK_2D.cols() < xcount)
    index_error(RANK_2D.name(), ycount, xcount, RANK_2D.rows(), RANK_2D.cols());
  for (std::int32_t j = 1; j <= ycount; ++j) std::fill_n(RANK_2D.row(j), xcount, 0);

  // A bucket sort by order: first the first new rank of every order 1..max_order+1, then the
  // cells in visiting order, which keeps them from the south and from the west within an order.
  const std::int64_t cells = std::int64_t{ycount} * xcount;
  const std::int64_t last = std::int64_t{max_order} + 1;
  std::vector<std::int32_t> next_rank(static_cast<std::size_t>(last + 2), 0);
  for (std::int64_t c = 0; c < cells; ++c) {
    if (order[c] >= 1 && order[c] <= last) ++next_rank[static_cast<std::size_t>(order[c]) + 1];
  }
  next_rank[1] = 1;
  // Counts sit one slot above their order, so the prefix sum leaves the first rank of each order
  // in its own slot. For example, three cells of order 1 and two of order 2 give starts 1 and 4.
  for (std::int64_t k = 2; k <= last + 1; ++k) next_rank[k] += next_rank[k - 1];

  std::int32_t ranked = 0;
  for (std::int64_t c = 0; c < cells; ++c) {
    // Cells at order 0 or beyond last get no rank and keep the 0 written above.
    if (order[c] < 1 || order[c] > last) continue;
    const std::int32_t n = next_rank[static_cast<std::size_t>(order[c])]++;
    const auto j = static_cast<std::int32_t>(c / xcount + 1);
    const auto i = static_cast<std::int32_t>(c % xcount + 1);
    YYY(n) = j;
    XXX(n) = i;
    RANK_2D(j, i) = n;
    ++ranked;
  }
  return ranked;
}

}  // namespace zel
