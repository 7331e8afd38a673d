/*
 * Holds the out-of-line parts of the array header. It formats bounds messages and stops the run,
 * and keeps a process-wide byte tally in a function-local static that is written out at exit when
 * ZEL_ARRAY_BYTES names a file. It also advises huge pages for large blocks and checks extent
 * products before storage is allocated.
 */
#include "runtime/array.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace zel {

namespace {

// Index (0,5) of a 3 x 4 array gives "(0,5) outside (1:3,1:4)". idx is walked in step with n, so
// both lists need the same length.
std::string bounds(std::initializer_list<std::int64_t> idx, std::initializer_list<std::int64_t> n) {
  std::string s = "(";
  auto i = idx.begin();
  for (auto e = n.begin(); e != n.end(); ++e, ++i) {
    if (e != n.begin()) s += ",";
    s += std::to_string(*i);
  }
  s += ") outside (";
  for (auto e = n.begin(); e != n.end(); ++e) {
    if (e != n.begin()) s += ",";
    s += "1:" + std::to_string(*e);
  }
  return s + ")";
}

[[noreturn]] void fail(const char* name, const std::string& where) {
  stop_io(std::string("Index out of bounds: array ") + name + " index " + where);
}

struct ArrayTally {
  std::int64_t held = 0, most = 0, all = 0;
};

ArrayTally& tally() {
  static ArrayTally t;
  return t;
}

void write_tally() {
  const char* path = std::getenv("ZEL_ARRAY_BYTES");
  if (path == nullptr || *path == '\0') return;
  if (std::FILE* f = std::fopen(path, "w")) {
    std::fprintf(f, "%lld %lld\n", static_cast<long long>(tally().most),
                 static_cast<long long>(tally().all));
    std::fclose(f);
  }
}

}  // namespace

void note_array_bytes(std::int64_t delta) {
  // The static initialiser registers write_tally once, on the first note, so a run that allocates
  // no array storage writes no file.
  static const bool reported = std::atexit(write_tally) == 0;
  (void)reported;
  ArrayTally& t = tally();
  t.held += delta;
  // most tracks the peak of held. all adds only increases, so freeing never lowers it.
  t.most = std::max(t.most, t.held);
  if (delta > 0) t.all += delta;
}

std::int64_t array_bytes_held() {
  return tally().held;
}

void index_error(const char* name, std::int64_t i, std::int64_t n) {
  fail(name, bounds({i}, {n}));
}

void index_error(const char* name, std::int64_t i, std::int64_t j, std::int64_t n1,
                 std::int64_t n2) {
  fail(name, bounds({i, j}, {n1, n2}));
}

void index_error(const char* name, std::int64_t i, std::int64_t j, std::int64_t k, std::int64_t n1,
                 std::int64_t n2, std::int64_t n3) {
  fail(name, bounds({i, j, k}, {n1, n2, n3}));
}

void prefer_huge_pages(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  // Blocks under 4 MiB get no advice. The range is narrowed inward to whole 4096-byte pages: a
  // block that starts 16 bytes past a page boundary is advised from the next boundary.
  constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
  if (bytes < 2 * kHuge) return;
  constexpr std::uintptr_t kPage = 4096;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + bytes) & ~(kPage - 1);
  // Only advice: where the system has no huge pages to give, the block works as it is.
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}

std::size_t checked_size(std::initializer_list<std::int64_t> extents, const std::string& message) {
  // Refuse what cannot be stored, before the allocation is tried: a negative extent or a product
  // beyond what an allocation of this process could hold.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 64;
  // The limit keeps the product at most a 64th of the int64 maximum, which leaves room for
  // elements of up to 64 bytes. Each step tests total against kLimit / e before it multiplies. A
  // zero extent makes the total 0, and no later extent can then fail.
  std::int64_t total = 1;
  for (std::int64_t e : extents) {
    if (e < 0 || (e > 0 && total > kLimit / e)) stop_run(message);
    total *= e;
  }
  return static_cast<std::size_t>(total);
}

}  // namespace zel
