// The free-form reader: reads of mixed targets until the text runs out, and the fast path of
// blocks of numbers, which must read exactly what the one-by-one read gives.
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "harness.h"
#include "runtime/freeform.h"

namespace {

using zel::IoStatus;
using zel::ListReader;
using zel::StringSource;

// Reads of up to eight targets, whose kinds the bytes of `recipe` choose, until the text ends.
void read_mixed(const std::string& text, std::uint32_t recipe) {
  StringSource src(text);
  for (int read = 0; read < 64; ++read) {
    ListReader r(src);
    int i = 0;
    std::int16_t h = 0;
    float f = 0;
    double d = 0;
    char c = ' ';
    std::string s;
    zel::Text<4> t4;
    zel::Text<40> t40;
    for (int k = 0; k < 8; ++k) {
      switch ((recipe >> (4 * k)) & 0xF) {
        case 0:
          r >> i;
          break;
        case 1:
          r >> h;
          break;
        case 2:
        case 3:
          r >> f;
          break;
        case 4:
          r >> d;
          break;
        case 5:
          r >> c;
          break;
        case 6:
          r >> s;
          break;
        case 7:
          r >> t4;
          break;
        case 8:
          r >> t40;
          break;
        default:
          break;
      }
    }
    if (r.status() == IoStatus::end_of_file) return;
  }
}

bool same(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// `n` values at a time as a block and one by one, over the same text.
template <class T>
void compare_block_read(const std::string& text, std::size_t n) {
  StringSource block_src(text), single_src(text);
  for (int read = 0; read < 64; ++read) {
    std::vector<T> block(n, T(-7)), single(n, T(-7));
    ListReader b(block_src);
    b.read(std::span<T>(block));
    ListReader one(single_src);
    for (T& v : single) one >> v;
    if (b.status() != one.status()) zel::fuzz::finding("block and one-by-one reads end apart");
    for (std::size_t k = 0; k < n; ++k) {
      const bool equal = [&] {
        if constexpr (std::is_same_v<T, float>)
          return same(block[k], single[k]);
        else
          return block[k] == single[k];
      }();
      if (!equal)
        zel::fuzz::finding("block and one-by-one reads differ at value " + std::to_string(k));
    }
    if (b.status() != IoStatus::ok) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::uint32_t recipe;
  std::memcpy(&recipe, data, 4);
  const std::size_t n = 1 + data[4] % 16;
  const std::string text(zel::fuzz::as_text(data + 5, size - 5));
  zel::fuzz::run_reader([&] {
    read_mixed(text, recipe);
    compare_block_read<float>(text, n);
    compare_block_read<int>(text, n);
  });
  return 0;
}
