#include "runtime/array.h"

#include <limits>

namespace zel {

namespace {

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

}  // namespace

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

std::size_t checked_size(std::initializer_list<std::int64_t> extents, const std::string& message) {
  // Refuse what cannot be stored, before the allocation is tried: a negative extent or a product
  // beyond what an allocation of this process could hold.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 64;
  std::int64_t total = 1;
  for (std::int64_t e : extents) {
    if (e < 0 || (e > 0 && total > kLimit / e)) stop_run(message);
    total *= e;
  }
  return static_cast<std::size_t>(total);
}

}  // namespace zel
