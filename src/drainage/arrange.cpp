#include <algorithm>

#include "drainage/drainage.h"
#include "drainage/network.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"

namespace zel {

namespace {

constexpr const char* kBorderWarning = "WARNING: missing blank edge(s) - crash possible";

// ---- ranking and outlets

void clear_cells(Array2<std::int32_t>& a, std::int32_t ycount, std::int32_t xcount) {
  std::fill_n(cell_data(a, ycount, xcount), std::int64_t{ycount} * xcount, 0);
}

// DUMMY ends as the search for the highest unranked cell leaves it: the elevation at every cell
// that is not ranked, 0 at every ranked cell.
void keep_unranked_elevations(ModelState& s) {
  const std::int64_t cells = std::int64_t{s.ycount} * s.xcount;
  std::copy_n(cell_data(s.ELV_2D, s.ycount, s.xcount), cells,
              cell_data(s.DUMMY, s.ycount, s.xcount));
  for (std::int32_t n = 1; n <= s.na; ++n) s.DUMMY(s.YYY(n), s.XXX(n)) = 0.0f;
}

// The whole part of a fraction, for a five-column field: anything that large shows asterisks.
std::int64_t whole_part(float frac) {
  return static_cast<std::int64_t>(std::clamp(frac, -1.0e9f, 1.0e9f));
}

// The outlets, in rank order: ranked cells with no area inside the basin. Returns their number.
std::int32_t report_outlets(const ModelState& s, Runtime& rt) {
  std::int32_t found = 0;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t j = s.YYY(n), i = s.XXX(n);
    if (!(s.FRAC_2D(j, i) <= 0.0f)) continue;
    ++found;
    rt.console.write_line(
        format("(A30,4I5)", "outlet grid rank,row,col,frac", n, j, i, whole_part(s.FRAC_2D(j, i))));
  }
  return found;
}

char ask_parallel_ordering(const ModelState& s, Runtime& rt) {
  rt.console.write_line(list_line("We have found ", s.outlets_found, "outlets"));
  rt.console.write_line(list_line("If this is not correct, check that all receiving grids"));
  rt.console.write_line(list_line("have the same elv &  > 0.0  (e.g.0.001) and frac = 0"));
  rt.console.pause("Hit enter to continue or Ctrl C to quit");
  rt.console.write_line("");
  rt.console.write_line(list_line("Arrange grids for // computing y/n ?"));
  rt.console.write_line("");
  return rt.console.ask_char();
}

// ---- flow-order levels for parallel computing

// A grid of values, the northern row first, one record per row of `xcount` fields.
void write_grid_listing(Runtime& rt, const char* layout, const Array2<std::int32_t>& grid,
                        std::int32_t ycount, std::int32_t xcount) {
  const int counts[] = {xcount};
  CheckedText record;
  for (std::int32_t j = ycount; j >= 1; --j) {
    record.clear();
    LayoutWriter w(layout, record, counts);
    for (const std::int32_t* v = grid.row(j); v != grid.row(j) + xcount; ++v) w << *v;
    w.finish();
    rt.units.write(unit::order_listing, record);
  }
}

// Unit 1003 gets the order and new rank of every grid; LoopsByOrder.txt the first new rank of
// every order.
void write_new_ranks(const ModelState& s, Runtime& rt, std::int32_t ranked) {
  rt.units.open_or_stop(unit::aux, "LoopsByOrder.txt", FileStatus::unknown);
  rt.units.write(unit::aux, list_checked("      GridOrder     Start"));
  bool first = true;
  std::int32_t last_order = 0;
  for (std::int32_t n = 1; n <= ranked; ++n) {
    const std::int32_t order = s.ORDER_2D(s.YYY(n), s.XXX(n));
    rt.units.write(unit::new_ranks, list_checked(order, n));
    if (first || order != last_order) rt.units.write(unit::aux, list_checked(order, n));
    first = false;
    last_order = order;
  }
  rt.units.close(unit::aux);
}

void order_for_parallel_computing(ModelState& s, Runtime& rt) {
  const Ranks ranks = ranks_of(s);
  const InflowSets counted =
      inflow_sets(s.S_2D, s.ycount, s.xcount, InflowRule::counted_neighbours);
  mark_source_grids(ranks, counted, s.ORDER_2D);
  write_grid_listing(rt, "(<xcount>I4)", s.ORDER_2D, s.ycount, s.xcount);

  const std::int32_t max_order = raise_flow_orders(ranks, counted, s.ORDER_2D);
  write_grid_listing(rt, "(<xcount>I5)", s.ORDER_2D, s.ycount, s.xcount);
  // With no basin grid there is no last basin grid to show; its order is shown as 0.
  const std::int32_t last_basin_order = s.naa >= 1 ? s.ORDER_2D(s.YYY(s.naa), s.XXX(s.naa)) : 0;
  rt.console.write_line(list_line(s.na, last_basin_order));
  write_grid_listing(rt, "(<xcount>I5)", s.RANK_2D, s.ycount, s.xcount);

  const std::int32_t ranked =
      rank_by_flow_order(s.ORDER_2D, max_order, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
  write_new_ranks(s, rt, ranked);
}

// ---- drainage areas

void accumulate(const ModelState& s, Runtime& rt, const Array2<float>& area, Array2<float>& da) {
  const std::int64_t border_grids = accumulate_drainage_areas(ranks_of(s), s.S_2D, area, da);
  for (std::int64_t b = 0; b < border_grids; ++b) rt.console.write_line(list_line(kBorderWarning));
}

}  // namespace

void arrange(ModelState& s, Runtime& rt) {
  clear_cells(s.NEXT_2D, s.ycount, s.xcount);
  clear_cells(s.ORDER_2D, s.ycount, s.xcount);
  s.na = rank_by_elevation(s.ELV_2D, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
  keep_unranked_elevations(s);
  s.outlets_found = report_outlets(s, rt);
  s.naa = s.na - s.outlets_found;

  if (ask_parallel_ordering(s, rt) == 'y') order_for_parallel_computing(s, rt);

  accumulate(s, rt, s.FRAC_2D, s.DA_2D);
  if (s.nca_flag) accumulate(s, rt, s.FRAC_NCA_2D, s.DA_NCA_2D);
}

}  // namespace zel
