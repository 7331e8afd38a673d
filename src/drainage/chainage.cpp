#include <algorithm>
#include <cstdint>
#include <vector>

#include "drainage/rivers.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

// Marks of a grid during a search along the paths, beside the counts (0 or more) of the grids
// already worked out.
constexpr std::int32_t kNotWorkedOut = -1;
constexpr std::int32_t kOnPath = -2;

// Ends the run like an index outside the bounds when a per-rank list is shorter than na.
template <class T>
void require_ranks(const Array1<T>& a, std::int32_t na) {
  if (a.size() < na) index_error(a.name(), na, a.size());
}

}  // namespace

KeptNetwork::KeptNetwork(const Ranks& ranks, const Array1<std::int32_t>& NEWRANK,
                         const Array1<std::int32_t>& NEWNEXT)
    : na_(ranks.na), naa_(ranks.naa) {
  require_ranks(NEWRANK, na_);
  require_ranks(NEWNEXT, na_);
  const auto size = static_cast<std::size_t>(na_) + 1;
  // The old rank of every new rank; going down the old ranks leaves the lowest one that holds it.
  std::vector<std::int32_t> old_rank(size, 0);
  for (std::int32_t n = na_; n >= 1; --n) {
    const std::int32_t k = NEWRANK(n);
    if (k >= 1 && k <= na_) old_rank[static_cast<std::size_t>(k)] = n;
  }
  receiving_.assign(size, 0);
  kept_.assign(size, 0);
  for (std::int32_t n = 1; n <= na_; ++n) {
    const std::int32_t next = NEWNEXT(n);
    if (next >= 1 && next <= na_) receiving_[static_cast<std::size_t>(n)] = old_rank[next];
    const std::int32_t k = receiving_[static_cast<std::size_t>(n)];
    if (k != 0 && k <= n) down_the_ranks_ = false;
    kept_[static_cast<std::size_t>(n)] = ranks.RANK_2D(ranks.YYY(n), ranks.XXX(n)) >= 1;
  }
}

std::int32_t compute_chainage(const KeptNetwork& net, float al, Array1<float>& CHAINAGE) {
  require_ranks(CHAINAGE, net.na());
  float* chainage = CHAINAGE.data();  // chainage[n - 1] is CHAINAGE(n)
  std::int32_t longest = 0, farthest = 0;
  for (std::int32_t n = net.naa(); n >= 1; --n) {
    if (!net.kept(n)) continue;
    float& here = chainage[n - 1];
    if (const std::int32_t k = net.receiving(n); k != 0) here = chainage[k - 1] + al;
    if (here > static_cast<float>(longest)) {
      longest = truncated_int(here);
      farthest = n;
    }
  }
  return farthest;
}

RiverWalk mark_river(const KeptNetwork& net, std::int32_t source, std::int32_t river,
                     std::int32_t last_rank, Array1<std::int32_t>& CHANNEL,
                     std::vector<std::int32_t>& grids) {
  require_ranks(CHANNEL, net.na());
  grids.clear();
  for (std::int32_t n = source; n >= 1 && n <= last_rank;) {
    const std::int32_t on = CHANNEL(n);
    if (on == river) return {RiverWalk::End::loop, n};
    if (on != 0) break;
    CHANNEL(n) = river;
    grids.push_back(n);
    n = net.receiving(n);
  }
  std::sort(grids.begin(), grids.end());  // already so where grids drain to higher ranks
  return {};
}

TributarySearch::TributarySearch(const KeptNetwork& net, float al)
    : net_(net), al_(al), grids_off_river_(static_cast<std::size_t>(net.na()) + 1) {
  lengths_.push_back(truncated_int(al));
}

std::int32_t TributarySearch::path_length(std::int64_t grids_off_river) {
  while (static_cast<std::int64_t>(lengths_.size()) <= grids_off_river) {
    lengths_.push_back(truncated_int(static_cast<float>(lengths_.back()) + al_));
  }
  return lengths_[static_cast<std::size_t>(grids_off_river)];
}

// Each grid's count of grids off the rivers from it down, one pass from the highest rank: a grid
// on a river counts 0, any other one more than its receiving grid, whose count is final. A path
// that ends off the rivers leaves minus its last grid instead.
void TributarySearch::count_down_the_ranks(const std::int32_t* channel) {
  std::vector<std::int32_t>& count = grids_off_river_;
  for (std::int32_t n = net_.na(); n >= 1; --n) {
    const std::int32_t k = net_.receiving(n);
    if (channel[n - 1] != 0) {
      count[n] = 0;
    } else if (k == 0) {
      count[n] = -n;
    } else {
      count[n] = count[k] < 0 ? count[k] : count[k] + 1;
    }
  }
}

// The count of grid n and of the grids below it not yet worked out: down the receiving grids to a
// grid on a river or one already worked out, then back up the path.
RiverWalk TributarySearch::count_along_path(const std::int32_t* channel, std::int32_t n) {
  std::vector<std::int32_t>& count = grids_off_river_;
  path_.clear();
  std::int32_t below = 0;
  for (std::int32_t m = n;;) {
    count[m] = kOnPath;
    path_.push_back(m);
    const std::int32_t k = net_.receiving(m);
    if (k == 0) return {RiverWalk::End::dead_end, m};
    if (channel[k - 1] != 0) break;
    if (count[k] == kOnPath) return {RiverWalk::End::loop, k};
    if (count[k] >= 0) {
      below = count[k];
      break;
    }
    m = k;
  }
  for (auto it = path_.rbegin(); it != path_.rend(); ++it) count[*it] = ++below;
  return {};
}

RiverWalk TributarySearch::find(const Array1<std::int32_t>& CHANNEL) {
  require_ranks(CHANNEL, net_.na());
  const std::int32_t* channel = CHANNEL.data();  // channel[n - 1] is CHANNEL(n)
  std::vector<std::int32_t>& count = grids_off_river_;
  const bool down = net_.drains_down_the_ranks();
  if (down) {
    count_down_the_ranks(channel);
  } else {
    std::fill(count.begin(), count.end(), kNotWorkedOut);
  }
  std::int32_t longest = 0, source = 0;
  for (std::int32_t n = 1; n <= net_.naa(); ++n) {
    if (!net_.kept(n)) continue;
    const bool on_river = channel[n - 1] != 0;
    if (!down && !on_river && count[n] == kNotWorkedOut) {
      if (const RiverWalk walk = count_along_path(channel, n); walk.end != RiverWalk::End::done)
        return walk;
    }
    const std::int32_t c = on_river ? 0 : count[n];
    if (c < 0) return {RiverWalk::End::dead_end, -c};
    const std::int32_t d = path_length(c);
    if (d > longest) {
      longest = d;
      source = n;
    }
  }
  return {RiverWalk::End::done, source};
}

}  // namespace zel
