#include <algorithm>
#include <cmath>

#include "drainage/drainage.h"
#include "drainage/network.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"

namespace zel {

namespace {

// The first map error of the run opens the error file with its title lines.
constexpr const char* kFirstErrorLayout =
    "(' ERROR: grid does not drain to lower grid',/,"
    "' next(i,j) set to n+1 <<<<<<FIX FIX FIX',/,"
    "' please fix - location n,row,col,next(i,j)/',4I5)";
constexpr const char* kErrorLayout = "(' please fix - location n,row,col,next(i,j)/',4I5)";

void report_map_errors(const std::vector<MapError>& errors, Runtime& rt, std::int32_t& no_errors) {
  for (const MapError& e : errors) {
    ++no_errors;
    const char* layout = no_errors == 1 ? kFirstErrorLayout : kErrorLayout;
    rt.units.write(unit::map_errors, format_checked(layout, e.n, e.row, e.col, e.next));
  }
}

// Grids in rank order lie scattered over the grid: the lines in rank order ask for the cells of
// the grid this many ranks on to be brought into the cache while they write one.
constexpr std::int32_t kLookAhead = 32;

void prefetch_cell(const ModelState& s, const Array2<std::int32_t>& a, std::int32_t n) {
  if (n <= s.na) a.prefetch(s.YYY(n), s.XXX(n));
}

// fort.1004: every basin grid and the grid it drains into.
void write_links(const ModelState& s, Runtime& rt) {
  const CompiledLayout line(list_line_layout(0, 2), 2);
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    prefetch_cell(s, s.NEXT_2D, n + kLookAhead);
    CompiledWriter w(line, rt.units.checked_buffer(unit::links));
    w << n << s.NEXT_2D(s.YYY(n), s.XXX(n));
    w.finish();
    rt.units.commit(unit::links);
  }
}

// The free-form line of a cell: x, y, rank, receiving rank and flow-order level. The point of a
// cell lies halfway across its width, a quarter of its height above its southern edge; x depends
// on the column alone and y on the row alone, so each is edited once and placed in the lines as
// it stands.
class PointLines {
 public:
  explicit PointLines(const ModelState& s) : s_(s), line_(list_line_layout(2, 3), 5) {
    const float x0 = s.xorigin + 0.5f * s.xdelta, y0 = s.yorigin + 0.25f * s.ydelta;
    for (std::int32_t i = 1; i <= s.xcount; ++i)
      x_.push_back(line_.edit(0, x0 + static_cast<float>(i - 1) * s.xdelta));
    for (std::int32_t j = 1; j <= s.ycount; ++j)
      y_.push_back(line_.edit(1, y0 + static_cast<float>(j - 1) * s.ydelta));
  }

  // Asks for the cell of grid n to be brought into the cache (grids in rank order lie scattered).
  void prefetch(std::int32_t n) const {
    if (n > s_.na) return;
    const std::int32_t j = s_.YYY(n), i = s_.XXX(n);
    for (const Array2<std::int32_t>* a : {&s_.RANK_2D, &s_.NEXT_2D, &s_.ORDER_2D})
      a->prefetch(j, i);
  }

  // Appends the line of cell (j, i) to `out`.
  void append(CheckedText& out, std::int32_t j, std::int32_t i) const {
    CompiledWriter w(line_, out);
    w.put_edited(x_.at(static_cast<std::size_t>(i - 1)));
    w.put_edited(y_.at(static_cast<std::size_t>(j - 1)));
    w << s_.RANK_2D(j, i) << s_.NEXT_2D(j, i) << s_.ORDER_2D(j, i);
    w.finish();
  }

 private:
  const ModelState& s_;
  CompiledLayout line_;
  std::vector<CompiledLayout::EditedValue> x_, y_;
};

// next.xyz: every cell, from the southern row up and from west to east.
void write_cell_points(const ModelState& s, Runtime& rt) {
  const PointLines points(s);
  rt.units.open_or_stop(unit::next_points, "next.xyz", FileStatus::replace);
  for (std::int32_t j = 1; j <= s.ycount; ++j) {
    for (std::int32_t i = 1; i <= s.xcount; ++i) {
      points.append(rt.units.checked_buffer(unit::next_points), j, i);
      rt.units.commit(unit::next_points);
    }
  }
  rt.units.close(unit::next_points);
}

// rank_n2.xyz: the basin grids in rank order.
void write_grid_points(const ModelState& s, Runtime& rt) {
  const PointLines points(s);
  rt.units.open_or_stop(unit::rank_points, "rank_n2.xyz", FileStatus::replace);
  for (std::int32_t n = 1; n <= s.naa; ++n) {
    points.prefetch(n + kLookAhead);
    points.append(rt.units.checked_buffer(unit::rank_points), s.YYY(n), s.XXX(n));
    rt.units.commit(unit::rank_points);
  }
  rt.units.close(unit::rank_points);
}

}  // namespace

std::vector<MapError> link_grids(ModelState& s, float slopemin) {
  const std::int32_t ycount = s.ycount, xcount = s.xcount, naa = s.naa;
  const std::int32_t* code = cell_data(s.S_2D, ycount, xcount);
  const float* elv = cell_data(s.ELV_2D, ycount, xcount);
  std::int32_t* next = cell_data(s.NEXT_2D, ycount, xcount);
  float* length = cell_data(s.CH_LENGTH_2D, ycount, xcount);
  float* slope = cell_data(s.SLOPE_2D, ycount, xcount);
  if (s.RANK_2D.rows() < ycount || s.RANK_2D.cols() < xcount)
    index_error(s.RANK_2D.name(), ycount, xcount, s.RANK_2D.rows(), s.RANK_2D.cols());
  const float orthogonal = s.al;
  const float diagonal = s.al * 1.4142f;

  // A link reads only its own cell and its receiving cell and writes only its own cell, so the
  // grids are taken row by row, in storage order, and the errors put back in rank order.
  std::vector<MapError> errors;
  for (std::int32_t j = 1; j <= ycount; ++j) {
    const std::int32_t* rank = s.RANK_2D.row(j);
    for (std::int32_t i = 1; i <= xcount; ++i) {
      const std::int32_t n = rank[i - 1];
      if (n < 1 || n > naa) continue;
      const std::int64_t c = std::int64_t{j - 1} * xcount + (i - 1);

      // A code that points off the grid names no neighbour: the grid keeps no receiving rank and
      // falls to the map-error path below.
      const std::int32_t k = code[c];
      if (is_direction_code(k)) {
        const std::int32_t jr = j + kRowStep[k], ir = i + kColStep[k];
        if (jr >= 1 && jr <= ycount && ir >= 1 && ir <= xcount) {
          next[c] = s.RANK_2D(jr, ir);
          length[c] = is_diagonal_code(k) ? diagonal : orthogonal;
          slope[c] = (elv[c] - elv[std::int64_t{jr - 1} * xcount + (ir - 1)]) / length[c];
        }
      }
      // fmax takes the other value when one is not a number, so a NaN slope is floored too.
      slope[c] = std::fmax(slopemin, std::fmax(slope[c], 1e-7f));

      if (next[c] <= n) {
        errors.push_back(MapError{n, j, i, next[c]});
        next[c] = n + 1;
        slope[c] = -slope[c];
      }
    }
  }
  std::sort(errors.begin(), errors.end(),
            [](const MapError& a, const MapError& b) { return a.n < b.n; });
  return errors;
}

void grade(ModelState& s, Runtime& rt, const float& slopemin, std::int32_t& no_errors) {
  const std::vector<MapError> errors = link_grids(s, slopemin);
  report_map_errors(errors, rt, no_errors);
  write_links(s, rt);
  write_cell_points(s, rt);
  write_grid_points(s, rt);
}

}  // namespace zel
