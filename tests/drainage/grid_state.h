// Model states built by hand for the drainage tests: a grid with every array the drainage
// routines touch, and cell values given row by row from the north, as a map file lists them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/model_state.h"

namespace zel::test {

// A state of `ycount` rows and `xcount` columns, as the main program allocates it before the
// ranking: everything 0, the geometry of a UTM grid of 1000 m cells.
inline ModelState make_grid_state(std::int32_t ycount, std::int32_t xcount) {
  ModelState s;
  s.ycount = ycount;
  s.xcount = xcount;
  s.xorigin = 500000.0f;
  s.yorigin = 5000000.0f;
  s.xdelta = 1000.0f;
  s.ydelta = 1000.0f;
  s.al = 1000.0f;
  for (Array2<float>* a : {&s.ELV_2D, &s.FRAC_2D, &s.FRAC_NCA_2D, &s.DA_2D, &s.DA_NCA_2D,
                           &s.SLOPE_2D, &s.CH_LENGTH_2D, &s.DUMMY})
    a->allocate(ycount, xcount);
  for (Array2<std::int32_t>* a : {&s.S_2D, &s.NEXT_2D, &s.ORDER_2D, &s.IREACH_2D})
    a->allocate(ycount, xcount);
  s.RANK_2D.allocate(ycount + 1, xcount + 1);
  s.YYY.allocate(std::int64_t{ycount} * xcount);
  s.XXX.allocate(std::int64_t{ycount} * xcount);
  return s;
}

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

// The basin of the drainage tests: four grids inside a blank border, draining to one outlet in
// the southern row. (3,2) drains south-east, (2,2) east and (3,3) south into (2,3), which drains
// south into the outlet (1,3).
//
//   row 4:  0     0     0      0
//   row 3:  0   110   100      0
//   row 2:  0   105    90      0
//   row 1:  0     0     0.001  0
inline ModelState four_by_four_basin() {
  ModelState s = make_grid_state(4, 4);
  set_from_north<float>(s.ELV_2D, {{0, 0, 0, 0},  //
                                   {0, 110, 100, 0},
                                   {0, 105, 90, 0},
                                   {0, 0, 0.001f, 0}});
  set_from_north<float>(s.FRAC_2D, {{0, 0, 0, 0},  //
                                    {0, 1.0e6f, 0.5e6f, 0},
                                    {0, 0.25e6f, 1.0e6f, 0},
                                    {0, 0, 0, 0}});
  set_from_north<std::int32_t>(s.S_2D, {{0, 0, 0, 0},  //
                                        {0, 3, 4, 0},
                                        {0, 2, 4, 0},
                                        {0, 0, 0, 0}});
  return s;
}

}  // namespace zel::test
