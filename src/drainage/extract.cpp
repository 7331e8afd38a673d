/*
 * Cuts a sub-watershed out of the ranked grids and renumbers the grids it keeps. A KeptGrids set
 * is filled by keep_chosen_outlets and then keep_upstream_grids, and thinned by cut_above_inlets.
 * clear_outlet_links must run first, so that the map outlets have a zero link and are skipped as
 * chosen outlets. number_kept_grids must precede relink_kept_grids, which reads the new ranks and
 * the cleared NEWNEXT to rewrite NEXT_2D, RANK_2D and FRAC_2D.
 */
#include "drainage/extract.h"

#include <algorithm>

namespace zel {

namespace {

std::int32_t highest(std::span<const std::int32_t> ranks) {
  // 0 for an empty list, so a sweep starting from it does nothing.
  return ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end());
}

}  // namespace

std::span<const std::int32_t> first_entries(const Array1<std::int32_t>& list, std::int32_t count) {
  if (count <= 0) return {};
  if (count > list.size()) index_error(list.name(), count, list.size());
  return {list.data(), static_cast<std::size_t>(count)};
}

void clear_outlet_links(const Ranks& ranks, Array2<std::int32_t>& NEXT_2D) {
  std::int32_t* next = cell_data(NEXT_2D, ranks.ycount, ranks.xcount);
  for (std::int32_t n = ranks.na; n >= ranks.naa + 1; --n) next[ranks.cell(n, "NEXT_2D")] = 0;
}

std::vector<std::int32_t> keep_chosen_outlets(const Ranks& ranks,
                                              const Array2<std::int32_t>& NEXT_2D,
                                              std::span<const std::int32_t> outlets,
                                              KeptGrids& kept) {
  const std::int32_t* next = cell_data(NEXT_2D, ranks.ycount, ranks.xcount);
  std::vector<std::int32_t> positions;
  for (std::size_t l = 0; l < outlets.size(); ++l) {
    const std::int32_t n = outlets[l];
    // A repeated outlet is already kept at its second entry, so only its first position is
    // returned.
    if (!kept(n) && next[ranks.cell(n, "NEXT_2D")] > 0) {
      kept.keep(n);
      positions.push_back(static_cast<std::int32_t>(l + 1));
    }
  }
  return positions;
}

void keep_upstream_grids(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                         std::span<const std::int32_t> outlets, KeptGrids& kept) {
  const std::int32_t* next = cell_data(NEXT_2D, ranks.ycount, ranks.xcount);
  // Every grid up to the highest chosen outlet above naa stays.
  std::int32_t keep_all_to = 0;
  for (std::int32_t n : outlets)
    if (n > ranks.naa) keep_all_to = std::max(keep_all_to, n);
  // With outlets {5} and naa 10, grid 3 draining into 5 is kept, and grid 2 draining into 3 then
  // sees 3 already kept. Grids above the highest outlet are never looked at.
  for (std::int32_t n = std::min(highest(outlets), ranks.na); n >= 1; --n) {
    if (kept(n)) continue;
    if (n <= keep_all_to || kept(next[ranks.cell(n, "NEXT_2D")])) kept.keep(n);
  }
}

std::int32_t cut_above_inlets(const Ranks& ranks, const Array2<std::int32_t>& NEXT_2D,
                              std::span<const std::int32_t> inlets, KeptGrids& kept) {
  const std::int32_t* next = cell_data(NEXT_2D, ranks.ycount, ranks.xcount);
  // Marks the inlet grids and the grids dropped because they drain into a marked grid. A kept
  // grid that drains into a grid the sub-watershed does not keep is no inlet's upstream area: it
  // stays.
  std::vector<std::uint8_t> cut(static_cast<std::size_t>(ranks.na) + 1, 0);
  for (std::int32_t n : inlets) cut.at(static_cast<std::size_t>(n)) = 1;
  for (std::int32_t n = highest(inlets) - 1; n >= 1; --n) {
    if (!kept(n)) continue;
    const std::int32_t m = next[ranks.cell(n, "NEXT_2D")];
    // A dropped grid is marked as cut too, so the grids draining into it fall in turn; a kept
    // inlet that drains through another inlet is dropped the same way.
    if (m >= 1 && m <= ranks.na && cut[static_cast<std::size_t>(m)]) {
      kept.drop(n);
      cut[static_cast<std::size_t>(n)] = 1;
    }
  }
  // Example: inlets {7, 4}, where 4 drains into 7, leave 4 dropped and return 2.
  for (std::size_t l = 0; l < inlets.size(); ++l)
    if (!kept(inlets[l])) return static_cast<std::int32_t>(l + 1);
  return 0;
}

void number_kept_grids(ModelState& s, const KeptGrids& kept) {
  std::int32_t k = 0;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.NEWNEXT(n) = 0;
    s.NEWRANK(n) = 0;
    if (!kept(n)) continue;
    // Example: kept old ranks {2, 5} get NEWRANK 1 and 2, and na_new becomes 2.
    ++k;
    s.NEWYYY(k) = s.YYY(n);
    s.NEWXXX(k) = s.XXX(n);
    s.NEWRANK(n) = k;
  }
  s.na_new = k;
}

void relink_kept_grids(ModelState& s, const KeptGrids& kept) {
  const Ranks ranks = ranks_of(s);
  std::int32_t* next = cell_data(s.NEXT_2D, s.ycount, s.xcount);
  float* frac = cell_data(s.FRAC_2D, s.ycount, s.xcount);
  for (std::int32_t n = 1; n <= s.na; ++n) {
    // Outlets and grids that are not kept stay at the 0 set by number_kept_grids.
    if (!kept(n) || n > s.naa) continue;
    const std::int32_t m = next[ranks.cell(n, "NEXT_2D")];
    s.NEWNEXT(n) = m >= 1 && m <= s.na ? s.NEWRANK(m) : 0;
  }
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int64_t c = ranks.cell(n, "NEXT_2D");
    s.RANK_2D(s.YYY(n), s.XXX(n)) = s.NEWRANK(n);
    if (n <= s.naa) next[c] = s.NEWNEXT(n);
    // This zeroes the area of grids that are not kept, of outlets, and of kept grids whose
    // receiving grid was dropped.
    if (s.NEWNEXT(n) == 0) frac[c] = 0.0f;
  }
}

}  // namespace zel
