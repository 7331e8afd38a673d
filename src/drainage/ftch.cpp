#include <algorithm>
#include <cmath>
#include <numeric>

#include "drainage/drainage.h"
#include "drainage/network.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

constexpr const char* kAllocationFailed = "**Allocation failed  in fetch_2d @41**";

constexpr const char* kHeading[9] = {"",
                                     "to the north east",
                                     "to the east",
                                     "to the south east",
                                     "to the south",
                                     "to the south west",
                                     "to the west",
                                     "to the north west",
                                     "to the north"};

// Whether a line moving by (dr, dc) may visit the cell (row, col): only while it lies strictly
// inside the edge it moves towards.
bool may_visit(int dr, int dc, std::int32_t row, std::int32_t col, std::int32_t ycount,
               std::int32_t xcount) {
  const bool row_ok = dr > 0 ? row < ycount : dr < 0 ? row > 1 : true;
  const bool col_ok = dc > 0 ? col < xcount : dc < 0 ? col > 1 : true;
  return row_ok && col_ok;
}

// Distance after k steps in direction d, in cell sides, formed in single precision.
float distance(int d, std::int64_t k) {
  if (!is_diagonal_code(d)) return static_cast<float>(k);
  return std::sqrt(static_cast<float>(2 * k * k));
}

// run[c]: how many cells of the reach of cell c follow it without a gap in direction d, as far as
// the line may go. `lake_cells` lists the cells with a reach number in storage order; they are
// taken so that the next cell along the direction comes before the cell itself.
void runs_in_direction(int d, const std::int32_t* reach,
                       const std::vector<std::int64_t>& lake_cells, std::int32_t ycount,
                       std::int32_t xcount, std::int32_t* run) {
  const int dr = kRowStep[d], dc = kColStep[d];
  const std::int64_t step = std::int64_t{dr} * xcount + dc;
  auto measure = [&](std::int64_t c) {
    const auto j = static_cast<std::int32_t>(c / xcount + 1);
    const auto i = static_cast<std::int32_t>(c % xcount + 1);
    const bool continues =
        may_visit(dr, dc, j + dr, i + dc, ycount, xcount) && reach[c + step] == reach[c];
    run[c] = continues ? run[c + step] + 1 : 0;
  };
  if (dr > 0 || (dr == 0 && dc > 0)) {  // the next cell lies later in storage order
    std::for_each(lake_cells.rbegin(), lake_cells.rend(), measure);
  } else {
    std::for_each(lake_cells.begin(), lake_cells.end(), measure);
  }
}

// The listing of one direction in the run log: its heading, then the rows from the north, each
// value cut to its whole part. A row without a lake grid holds only zeros: its plane is not read.
void write_listing(const ModelState& s, Runtime& rt, int d, const std::vector<bool>& has_fetch) {
  rt.units.write(unit::log, list_checked(kHeading[d]));
  const auto columns = static_cast<std::size_t>(s.xcount);
  RowWriter<std::int32_t> rows("(999I5)", columns);
  const std::vector<std::int32_t> zeros(columns, 0);
  std::vector<std::int32_t> whole(columns);
  for (std::int32_t j = s.ycount; j >= 1; --j) {
    if (has_fetch[static_cast<std::size_t>(j)]) {
      for (std::int32_t i = 1; i <= s.xcount; ++i)
        whole[static_cast<std::size_t>(i - 1)] = truncated_int(s.FETCH_2D(j, i, d));
    }
    rows.append(rt.units.checked_buffer(unit::log),
                has_fetch[static_cast<std::size_t>(j)] ? whole : zeros);
    rt.units.commit(unit::log);
  }
}

}  // namespace

std::vector<bool> compute_fetch(const Ranks& ranks, const Array2<std::int32_t>& IREACH_2D,
                                Array3<float>& FETCH_2D) {
  const std::int32_t ycount = ranks.ycount, xcount = ranks.xcount;
  const std::int32_t* reach = cell_data(IREACH_2D, ycount, xcount);
  if (FETCH_2D.dim1() != ycount || FETCH_2D.dim2() != xcount || FETCH_2D.dim3() != 8)
    index_error(FETCH_2D.name(), ycount, xcount, 8, FETCH_2D.dim1(), FETCH_2D.dim2(),
                FETCH_2D.dim3());
  const std::int64_t cells = std::int64_t{ycount} * xcount;

  std::vector<std::int64_t> lake_cells;
  for (std::int64_t c = 0; c < cells; ++c)
    if (reach[c] != 0) lake_cells.push_back(c);
  std::vector<std::int64_t> lake_grids;
  for (std::int64_t c : lake_cells) {
    if (ranks.is_basin_grid(static_cast<std::int32_t>(c / xcount + 1),
                            static_cast<std::int32_t>(c % xcount + 1)))
      lake_grids.push_back(c);
  }

  // Zero-filled storage whose pages are touched only around the lake cells.
  Array1<std::int32_t> run("run", cells);
  for (int d = 1; d <= 8; ++d) {
    runs_in_direction(d, reach, lake_cells, ycount, xcount, run.data());
    const float start = is_diagonal_code(d) ? 0.7f : 0.5f;
    float* plane = FETCH_2D.data() + (d - 1) * cells;
    for (std::int64_t c : lake_grids) plane[c] = distance(d, run.data()[c]) + start;
  }
  std::vector<bool> has_fetch(static_cast<std::size_t>(ycount) + 1, false);
  for (std::int64_t c : lake_grids) has_fetch[static_cast<std::size_t>(c / xcount + 1)] = true;
  return has_fetch;
}

void ftch(ModelState& s, Runtime& rt) {
  const std::int32_t* reach = cell_data(s.IREACH_2D, s.ycount, s.xcount);
  const std::int32_t largest =
      std::accumulate(reach, reach + std::int64_t{s.ycount} * s.xcount, std::int32_t{0},
                      [](std::int32_t a, std::int32_t b) { return std::max(a, b); });
  rt.console.write_line(list_line("reachcount=", largest, " in ftch"));

  if (s.FETCH_2D.allocated()) stop_run(kAllocationFailed);
  s.FETCH_2D.allocate(s.ycount, s.xcount, 8, kAllocationFailed);
  const std::vector<bool> has_fetch = compute_fetch(ranks_of(s), s.IREACH_2D, s.FETCH_2D);
  for (int d = 1; d <= 8; ++d) write_listing(s, rt, d, has_fetch);
}

}  // namespace zel
