// The rivers of the kept grids: chainage, the longest river and its tributaries, and the cells
// where reaches drain out. Functions over the per-rank lists and the cell arrays, with no files
// and no console; river_profiles.cpp and final_checks.cpp do the I/O around them.
//
// After the sub-watershed extraction two numberings stand side by side: the per-rank lists keep
// the old ranks 1..na, while RANK_2D and NEXT_2D hold the new ranks of the kept grids. NEWRANK(n)
// is the new rank of grid n and NEWNEXT(n) the new rank of its receiving grid; everything here is
// indexed by old rank.
#pragma once

#include <cstdint>
#include <vector>

#include "drainage/network.h"
#include "runtime/array.h"

namespace zel {

// ---- chainage.cpp

// The kept grids and their links in the old numbering. The receiving grid of grid n is the grid k
// whose NEWRANK(k) equals NEWNEXT(n) (the lowest such k, should there be several); n has none when
// NEWNEXT(n) is 0 or names no grid. Grid n is kept when RANK_2D at its cell is 1 or more.
class KeptNetwork {
 public:
  KeptNetwork(const Ranks& ranks, const Array1<std::int32_t>& NEWRANK,
              const Array1<std::int32_t>& NEWNEXT);

  std::int32_t na() const { return na_; }
  std::int32_t naa() const { return naa_; }
  bool kept(std::int32_t n) const { return kept_[static_cast<std::size_t>(n)] != 0; }
  // 0 when grid n has no receiving grid.
  std::int32_t receiving(std::int32_t n) const { return receiving_[static_cast<std::size_t>(n)]; }
  // True when every grid drains into a grid of higher rank, as on a consistent map.
  bool drains_down_the_ranks() const { return down_the_ranks_; }

 private:
  std::int32_t na_ = 0, naa_ = 0;
  bool down_the_ranks_ = true;
  std::vector<std::int32_t> receiving_;  // by old rank 0..na
  std::vector<std::uint8_t> kept_;
};

// How a walk or a search along the receiving grids ended.
struct RiverWalk {
  enum class End {
    done,      // `grid` is what was looked for (0 for none)
    dead_end,  // `grid` is on no river and has no receiving grid
    loop,      // `grid` lies on links that lead back to it
  };
  End end = End::done;
  std::int32_t grid = 0;
};

// The chainage of every kept basin grid (ranks naa down to 1): its receiving grid's chainage plus
// `al`, one pass from the lowest grid up. CHAINAGE must hold 0 for the grids not yet reached.
// Returns the farthest grid: the first one met whose chainage exceeds the greatest whole number of
// metres found before it (0 when none).
std::int32_t compute_chainage(const KeptNetwork& net, float al, Array1<float>& CHAINAGE);

// Marks river `river` in CHANNEL, from `source` down its receiving grids, up to (not including)
// the first grid that is already on a river or ranks above `last_rank`, or after a grid without a
// receiving grid; `grids` receives the grids marked, in rank order. Ends with `loop` when the walk
// comes back onto the river it is marking.
RiverWalk mark_river(const KeptNetwork& net, std::int32_t source, std::int32_t river,
                     std::int32_t last_rank, Array1<std::int32_t>& CHANNEL,
                     std::vector<std::int32_t>& grids);

// The search for the source of the next tributary. From each kept basin grid n (ranks 1..naa) a
// path runs down the receiving grids until it meets a grid on a river; its length d is `al`
// truncated, then for every grid on no river that the path passes through d = (d + al) truncated.
// The source is the first grid of the longest path (the lowest rank among equals). Every path
// length is worked out once per grid, so a search costs one pass over the grids: down the ranks
// when every grid drains into a higher rank, else along the paths.
class TributarySearch {
 public:
  TributarySearch(const KeptNetwork& net, float al);
  // `done` with the source (0 when no path is longer than 0); `dead_end` at the end of the first
  // path, in rank order of the grids searched, that ends before meeting a river; `loop`.
  RiverWalk find(const Array1<std::int32_t>& CHANNEL);

 private:
  void count_down_the_ranks(const std::int32_t* channel);
  RiverWalk count_along_path(const std::int32_t* channel, std::int32_t n);
  std::int32_t path_length(std::int64_t grids_off_river);
  const KeptNetwork& net_;
  float al_;
  std::vector<std::int32_t> grids_off_river_;  // by old rank, or one of the marks below
  std::vector<std::int32_t> path_;
  std::vector<std::int32_t> lengths_;  // the path length of 0, 1, 2 ... grids off the rivers
};

// ---- reach_outlets.cpp

// A cell whose grid drains out of its reach.
struct ReachOutlet {
  std::int32_t grid = 0;   // old rank
  std::int32_t reach = 0;  // 1..maxr
  friend bool operator==(const ReachOutlet&, const ReachOutlet&) = default;
};

// The basin grids whose reach number l (1..maxr) differs from that of their receiving grid, which
// NEXT_2D gives by new rank and NEWYYY, NEWXXX lead to; a grid without a receiving grid (NEXT_2D 0)
// never counts. Grouped by reach number and, within a reach, from rank naa down.
std::vector<ReachOutlet> reach_outlets(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                                       const Array2<std::int32_t>& IREACH_2D,
                                       const Array1<std::int32_t>& NEWYYY,
                                       const Array1<std::int32_t>& NEWXXX, std::int32_t maxr);

}  // namespace zel
