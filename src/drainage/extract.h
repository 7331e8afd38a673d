// The cut of a sub-watershed out of the ranked grids, and the dense renumbering of the grids it
// keeps: functions over the ranks and the cell arrays, with no files and no console. Each pass is
// one sweep over the ranks, from high to low: every grid drains into a grid of higher rank, so
// a grid's receiving grid has been decided before the grid itself.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "drainage/network.h"
#include "model/model_state.h"
#include "runtime/array.h"

namespace zel {

// Which grids the sub-watershed keeps, by old rank 1..na; none at first.
class KeptGrids {
 public:
  explicit KeptGrids(std::int32_t na) : flag_(static_cast<std::size_t>(na < 0 ? 1 : na + 1), 0) {}
  // False for a rank outside 1..na.
  bool operator()(std::int32_t n) const {
    return n >= 1 && static_cast<std::size_t>(n) < flag_.size() && flag_[n] != 0;
  }
  void keep(std::int32_t n) { flag_.at(static_cast<std::size_t>(n)) = 1; }
  void drop(std::int32_t n) { flag_.at(static_cast<std::size_t>(n)) = 0; }

 private:
  std::vector<std::uint8_t> flag_;
};

// The first `count` entries of a list of ranks; a count beyond the list ends the run like an
// index outside its bounds.
std::span<const std::int32_t> first_entries(const Array1<std::int32_t>& list, std::int32_t count);

// Clears the receiving grid of the outlets of the map (ranks naa+1..na).
void clear_outlet_links(const Ranks& ranks, Array2<std::int32_t>& NEXT_2D);

// Keeps each chosen outlet grid (ranks 1..na) that is not kept yet and has a receiving grid (an
// outlet of the map has none once its link is cleared). Returns the positions (1-based) of the
// entries kept, in list order.
std::vector<std::int32_t> keep_chosen_outlets(const Ranks& ranks,
                                              const Array2<std::int32_t>& NEXT_2D,
                                              std::span<const std::int32_t> outlets,
                                              KeptGrids& kept);

// Keeps every grid that drains, directly or through other grids, into a kept grid; a chosen
// outlet above naa (one that drains straight out of the map) keeps every grid up to its rank,
// whatever that grid drains into.
void keep_upstream_grids(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                         std::span<const std::int32_t> outlets, KeptGrids& kept);

// Drops every kept grid that drains, directly or through other grids, into an inlet grid (ranks
// 1..na); the inlet grids themselves stay, unless one drains through another. Returns the
// position (1-based) of the first inlet grid that is not kept once the cut is done, 0 when every
// inlet grid is kept.
std::int32_t cut_above_inlets(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                              std::span<const std::int32_t> inlets, KeptGrids& kept);

// Gives the kept grids the new ranks 1..na_new in the order of their old ranks: NEWRANK (0 for a
// grid not kept), NEWYYY, NEWXXX and na_new; NEWNEXT is cleared.
void number_kept_grids(ModelState& s, const KeptGrids& kept);

// Links the kept grids in the new numbering (NEWNEXT: 0 for an outlet of the map and for a grid
// whose receiving grid is not kept) and writes the new numbers into RANK_2D and NEXT_2D, 0 at the
// cells of the grids not kept; the in-basin area of every grid without a receiving grid in the
// new numbering becomes 0.
void relink_kept_grids(ModelState& s, const KeptGrids& kept);

}  // namespace zel
