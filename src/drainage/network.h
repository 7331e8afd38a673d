// The drainage-network algorithms: functions over the cell arrays and the per-rank lists, with no
// files and no console. arrange.cpp, grade.cpp and ftch.cpp do the I/O around them.
//
// Cells are addressed (row, column), row 1 the southern row and column 1 the western column. The
// hot loops index the row-by-row storage of a cell array directly (flat index (row-1)*xcount +
// column-1) once its extents have been checked, so that they cost no bounds test per neighbour.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model_state.h"
#include "runtime/array.h"

namespace zel {

// Row and column steps of direction codes 1..8 (row + 1 is north, column + 1 is east): 1 north-
// east, 2 east, 3 south-east, 4 south, 5 south-west, 6 west, 7 north-west, 8 north. Index 0 is
// not a code.
inline constexpr int kRowStep[9] = {0, 1, 0, -1, -1, -1, 0, 1, 1};
inline constexpr int kColStep[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};

inline bool is_direction_code(std::int32_t code) {
  return code >= 1 && code <= 8;
}
inline bool is_diagonal_code(std::int32_t code) {
  return code % 2 == 1;
}

// The storage of a cell array of `ycount` rows and `xcount` columns, for flat indexing. An array
// of other extents ends the run like an index outside its bounds.
template <class T>
T* cell_data(Array2<T>& a, std::int32_t ycount, std::int32_t xcount) {
  if (a.rows() < ycount || a.cols() != xcount)
    index_error(a.name(), ycount, xcount, a.rows(), a.cols());
  return a.data();
}
template <class T>
const T* cell_data(const Array2<T>& a, std::int32_t ycount, std::int32_t xcount) {
  return cell_data(const_cast<Array2<T>&>(a), ycount, xcount);
}

// The grids in rank order, as the ranking leaves them: grid n lies at (YYY(n), XXX(n)), and
// RANK_2D holds n at that cell; ranks 1..naa are the basin grids and naa+1..na the outlets.
struct Ranks {
  std::int32_t ycount = 0, xcount = 0;
  const Array1<std::int32_t>& YYY;
  const Array1<std::int32_t>& XXX;
  const Array2<std::int32_t>& RANK_2D;
  std::int32_t na = 0, naa = 0;

  bool is_basin_grid(std::int32_t j, std::int32_t i) const {
    const std::int32_t n = RANK_2D(j, i);
    return n >= 1 && n <= naa;
  }

  // Flat index of the cell of rank n; a position outside the grid ends the run like an index
  // outside the bounds of `array`.
  std::int64_t cell(std::int32_t n, const char* array) const {
    std::int32_t j = YYY(n), i = XXX(n);
    if (j < 1 || j > ycount || i < 1 || i > xcount) index_error(array, j, i, ycount, xcount);
    return static_cast<std::int64_t>(j - 1) * xcount + (i - 1);
  }
};

inline Ranks ranks_of(const ModelState& s) {
  return Ranks{s.ycount, s.xcount, s.YYY, s.XXX, s.RANK_2D, s.na, s.naa};
}

// ---- inflow.cpp

// Flat offsets from a cell to the neighbour that drains into it with code k (1..8).
struct InflowOffsets {
  explicit InflowOffsets(std::int32_t xcount);
  std::int64_t from[9] = {};
};

// Which neighbours of a cell are looked at for its inflow.
enum class InflowRule {
  // The drainage areas: all eight, at every cell off the outermost rows and columns; none there.
  interior_cells,
  // The flow-order levels: a neighbour whose row differs from the cell's must lie in
  // 2..ycount-1, one whose column differs in 2..xcount-1.
  counted_neighbours,
};

// For every cell (by flat index), bit k-1 set when the neighbour at the offset of code k is
// looked at under the rule and carries code k, that is drains into the cell.
using InflowSets = std::vector<std::uint8_t>;
InflowSets inflow_sets(const Array2<std::int32_t>& S_2D, std::int32_t ycount, std::int32_t xcount,
                       InflowRule rule);

// ---- ranking.cpp

// Ranks every cell whose elevation is above 0 (never one that is not a number), highest first;
// cells of equal elevation take consecutive ranks from the southern row up and, within a row, from
// west to east. Clears RANK_2D over rows 1..ycount and columns 1..xcount (its spare row and column
// are left alone) and fills it, YYY and XXX. Returns the number of ranked cells.
std::int32_t rank_by_elevation(const Array2<float>& ELV_2D, std::int32_t ycount,
                               std::int32_t xcount, Array2<std::int32_t>& RANK_2D,
                               Array1<std::int32_t>& YYY, Array1<std::int32_t>& XXX);

// ---- drainage_area.cpp

// One pass over the basin grids in rank order: each grid takes its own `area` (square metres)
// times 1.0E-6 plus, in the fixed order of the direction codes, the value already in `da` at every
// neighbour whose code points at it. A grid in the outermost rows or columns takes no inflow;
// returns how many such grids were met, for the caller's warnings.
std::int64_t accumulate_drainage_areas(const Ranks& ranks, const Array2<std::int32_t>& S_2D,
                                       const Array2<float>& area, Array2<float>& da);

// ---- flow_order.cpp

// Marks of the basin grids in ORDER_2D: 1 where no counted neighbour drains into the grid, else 0.
// `counted` holds the inflow sets of the counted_neighbours rule.
void mark_source_grids(const Ranks& ranks, const InflowSets& counted,
                       Array2<std::int32_t>& ORDER_2D);
// One pass in rank order raises each basin grid's order above the orders its counted neighbours
// hold at that moment; then the outlets take one more than the largest order M. Returns M.
std::int32_t raise_flow_orders(const Ranks& ranks, const InflowSets& counted,
                               Array2<std::int32_t>& ORDER_2D);
// Ranks the grids again by increasing order (1..max_order+1), within one order from the southern
// row up and from west to east, into RANK_2D (cleared over the grid first), YYY and XXX. Returns
// the number of grids ranked.
std::int32_t rank_by_flow_order(const Array2<std::int32_t>& ORDER_2D, std::int32_t max_order,
                                std::int32_t ycount, std::int32_t xcount,
                                Array2<std::int32_t>& RANK_2D, Array1<std::int32_t>& YYY,
                                Array1<std::int32_t>& XXX);

// ---- grade.cpp

// A basin grid whose receiving grid does not rank after it, as found before it is relinked.
struct MapError {
  std::int32_t n = 0, row = 0, col = 0, next = 0;
};

// Links every basin grid (ranks 1..naa in RANK_2D) to its receiving grid: NEXT_2D, CH_LENGTH_2D
// and SLOPE_2D at the grid's cell. A grid whose receiving rank is not above its own (none, or a
// code that names no neighbour inside the grid) drains to the next rank with its slope negated.
// Returns those grids in rank order.
std::vector<MapError> link_grids(ModelState& s, float slopemin);

// ---- ftch.cpp

// The fetch of every lake grid (a basin grid with a reach number other than 0) in the eight
// directions, in cell sides, into FETCH_2D (ycount x xcount x 8, zero elsewhere): the length of
// the unbroken line of cells of the same reach that starts at the neighbour in that direction,
// plus 0.5 (orthogonal) or 0.7 (diagonal). Lines never step onto the outermost row or column on
// the side they move towards. Returns which rows (1..ycount) hold a lake grid: the other rows of
// every plane stay 0, and untouched.
std::vector<bool> compute_fetch(const Ranks& ranks, const Array2<std::int32_t>& IREACH_2D,
                                Array3<float>& FETCH_2D);

}  // namespace zel
