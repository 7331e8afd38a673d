// Cell arrays read and set row by row from the north, as a map file lists them, for readable
// comparisons.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "runtime/array.h"

namespace zel::test {

// Sets the cells of `a` from rows listed north first, each from west to east.
template <class T>
void set_from_north(Array2<T>& a, std::initializer_list<std::initializer_list<T>> rows) {
  std::int64_t j = static_cast<std::int64_t>(rows.size());
  for (const auto& row : rows) {
    std::int64_t i = 1;
    for (T v : row) a(j, i++) = v;
    --j;
  }
}

// The cells of rows 1..ycount and columns 1..xcount, listed north first.
template <class T>
std::vector<std::vector<T>> rows_from_north(const Array2<T>& a, std::int32_t ycount,
                                            std::int32_t xcount) {
  std::vector<std::vector<T>> rows;
  for (std::int32_t j = ycount; j >= 1; --j) {
    std::vector<T> row;
    for (std::int32_t i = 1; i <= xcount; ++i) row.push_back(a(j, i));
    rows.push_back(row);
  }
  return rows;
}

template <class T>
std::vector<std::vector<T>> zeros(std::int32_t ycount, std::int32_t xcount) {
  return std::vector<std::vector<T>>(ycount, std::vector<T>(xcount, T{}));
}

}  // namespace zel::test
