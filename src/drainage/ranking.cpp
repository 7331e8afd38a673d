#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "drainage/network.h"

namespace zel {
namespace {

// The bits of a positive float grow with its value, so their distance from the bits of +infinity
// is a key that grows as the elevation falls.
std::uint32_t descending_key(float elevation) {
  constexpr auto kInfinity = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::infinity());
  return kInfinity - std::bit_cast<std::uint32_t>(elevation);
}

// Sorts entries (a key in the upper 32 bits, a cell index in the lower 32) by key, keeping entries
// of equal key in the order they come: a least-significant-digit radix sort on the key, 11 bits a
// pass, skipping a digit that every entry shares.
void stable_sort_by_key(std::vector<std::uint64_t>& entries) {
  constexpr int kBits = 11;
  constexpr std::uint64_t kMask = (std::uint64_t{1} << kBits) - 1;
  std::vector<std::uint64_t> sorted(entries.size());
  for (int shift = 32; shift < 64; shift += kBits) {
    std::array<std::size_t, std::size_t{1} << kBits> start{};
    for (std::uint64_t e : entries) ++start[(e >> shift) & kMask];
    bool one_digit = false;
    std::size_t sum = 0;
    for (std::size_t& s : start) {
      if (s == entries.size()) one_digit = true;
      std::size_t count = s;
      s = sum;
      sum += count;
    }
    if (one_digit) continue;
    for (std::uint64_t e : entries) sorted[start[(e >> shift) & kMask]++] = e;
    entries.swap(sorted);
  }
}

}  // namespace

std::int32_t rank_by_elevation(const Array2<float>& ELV_2D, std::int32_t ycount,
                               std::int32_t xcount, Array2<std::int32_t>& RANK_2D,
                               Array1<std::int32_t>& YYY, Array1<std::int32_t>& XXX) {
  const float* elv = cell_data(ELV_2D, ycount, xcount);
  if (RANK_2D.rows() < ycount || RANK_2D.cols() < xcount)
    index_error(RANK_2D.name(), ycount, xcount, RANK_2D.rows(), RANK_2D.cols());
  for (std::int32_t j = 1; j <= ycount; ++j) std::fill_n(RANK_2D.row(j), xcount, 0);

  // Ranks are 4-byte integers, so a grid that can be ranked has fewer than 2^31 cells and a cell
  // index fits the lower half of an entry. The cells are listed in visiting order (south to north,
  // west to east), which a stable sort by elevation keeps among equal elevations. NaN fails the
  // test and is never ranked.
  const std::int64_t cells = std::int64_t{ycount} * xcount;
  std::vector<std::uint64_t> entries;
  entries.reserve(
      static_cast<std::size_t>(std::count_if(elv, elv + cells, [](float e) { return e > 0.0f; })));
  for (std::int64_t c = 0; c < cells; ++c) {
    if (elv[c] > 0.0f)
      entries.push_back(std::uint64_t{descending_key(elv[c])} << 32 |
                        static_cast<std::uint64_t>(c));
  }
  stable_sort_by_key(entries);

  std::int32_t n = 0;
  for (std::uint64_t e : entries) {
    const auto c = static_cast<std::int64_t>(e & 0xffffffffu);
    const auto j = static_cast<std::int32_t>(c / xcount + 1);
    const auto i = static_cast<std::int32_t>(c % xcount + 1);
    ++n;
    YYY(n) = j;
    XXX(n) = i;
    RANK_2D(j, i) = n;
  }
  return n;
}

}  // namespace zel
