// Sub-watershed extraction: the ranked grids cut down to the area that drains into the chosen
// outlet grids, less everything upstream of the chosen inlet grids, and the grids kept numbered
// anew, 1..na_new in the order of their old ranks. The run log shows the chosen outlets, every
// grid as the cut starts, the outlets kept, and the kept grids as two tables.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drainage/extract.h"
#include "generator/debug_pause.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

void log_outlet_list(const ModelState& s, Runtime& rt) {
  CheckedText out;
  out += list_checked("passed line 1549");
  out += list_checked();
  out += list_checked("list of outlet grids:");
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) out += list_checked(l, s.LASTGRID(l));
  out += list_checked();
  out += list_checked("n,lg,lstgrid,i,j,rank,next");
  rt.units.write(unit::log, out);
}

// The receiving grid of every grid, by rank, gathered from the cells in storage order rather than
// looked up in the scattered order of the ranks.
std::vector<std::int32_t> receiving_grids(const ModelState& s) {
  std::vector<std::int32_t> next_of(static_cast<std::size_t>(s.na) + 1, 0);
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* rank = s.RANK_2D.row(i);
    const std::int32_t* next = s.NEXT_2D.row(i);
    for (std::int32_t j = 0; j < s.xcount; ++j)
      if (rank[j] >= 1 && rank[j] <= s.na) next_of[static_cast<std::size_t>(rank[j])] = next[j];
  }
  return next_of;
}

// One line per grid as the cut starts, when no grid is kept yet: its rank and receiving grid
// show negative (the cell of grid n holds the rank n). The second number is the outlet counter as
// the list above leaves it.
void log_grids_before_cut(const ModelState& s, Runtime& rt) {
  const std::vector<std::int32_t> next_of = receiving_grids(s);
  const std::int32_t lg = s.no_outlets + 1;
  const CompiledLayout line(list_line_layout(0, 6), 6);
  for (std::int32_t n = 1; n <= s.na; ++n) {
    CompiledWriter w(line, rt.units.checked_buffer(unit::log));
    w << n << lg << s.YYY(n) << s.XXX(n) << -n << -next_of[static_cast<std::size_t>(n)];
    w.finish();
    rt.units.commit(unit::log);
  }
}

// An outlet of the sub-watershed must be a grid of the map.
void check_outlet_grids(const ModelState& s, Runtime& rt) {
  for (std::int32_t l = 1; l <= s.no_outlets; ++l) {
    const std::int32_t n = s.LASTGRID(l);
    if (n >= 1 && n <= s.na) continue;
    rt.console.write_line(list_line("error: outlet grid #", l, n));
    show(rt.console, {"is not a grid of the map."});
    stop_run("Program aborted in zel: outlet grid " + std::to_string(n) +
             " is not a grid of the map");
  }
}

void log_kept_outlets(const ModelState& s, Runtime& rt, const std::vector<std::int32_t>& kept) {
  CheckedText out;
  out += list_checked("lg,lstgrid,i,j,rank,next");
  for (std::int32_t l : kept) {
    const std::int32_t n = s.LASTGRID(l), row = s.YYY(n), col = s.XXX(n);
    out += list_checked(l, n, row, col, s.RANK_2D(row, col), s.NEXT_2D(row, col));
  }
  rt.units.write(unit::log, out);
}

[[noreturn]] void refuse_inlet_grid(Runtime& rt, std::int32_t l, std::int32_t n) {
  rt.console.write_line(list_line("error: inlet grid #", l, n));
  show(rt.console, {"is not inthe watershed."});
  stop_run("Program aborted in zel @ 2351");
}

// Drops the grids upstream of the inlet grids. An inlet grid must be a grid of the map, and one
// that the cut to the outlets does not keep, or that lies upstream of another inlet grid, has
// nothing to feed: both are refused.
void cut_at_inlet_grids(const ModelState& s, Runtime& rt, KeptGrids& kept) {
  for (std::int32_t l = 1; l <= s.no_inlets; ++l) {
    const std::int32_t n = s.INLETGRID(l);
    if (n < 1 || n > s.na) refuse_inlet_grid(rt, l, n);
  }
  const std::int32_t refused =
      cut_above_inlets(ranks_of(s), s.NEXT_2D, first_entries(s.INLETGRID, s.no_inlets), kept);
  if (refused != 0) refuse_inlet_grid(rt, refused, s.INLETGRID(refused));
}

// One table row in the layout (9995I5).
// The kept grids with their old ranks and receiving grids, 0 elsewhere, from the southern row up.
void log_kept_grids(const ModelState& s, Runtime& rt, const KeptGrids& kept) {
  const std::size_t columns = static_cast<std::size_t>(s.xcount);
  RowWriter<std::int32_t> rows("(9995I5)", columns);
  // Whether each cell holds a grid that is not kept, for the second table.
  std::vector<std::uint8_t> dropped(static_cast<std::size_t>(s.ycount) * columns, 0);
  std::vector<std::int32_t> row(columns);
  auto write_row = [&] {
    rows.append(rt.units.checked_buffer(unit::log), row);
    rt.units.commit(unit::log);
  };
  rt.units.write(unit::log, list_checked(std::string(53, '*')));
  rt.units.write(unit::log, list_checked("rank"));
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* rank = s.RANK_2D.row(i);
    std::uint8_t* dropped_row = dropped.data() + static_cast<std::size_t>(i - 1) * columns;
    for (std::size_t j = 0; j < columns; ++j) {
      const bool shown = kept(rank[j]);
      dropped_row[j] = rank[j] >= 1 && !shown;
      row[j] = shown ? rank[j] : 0;
    }
    write_row();
  }
  rt.units.write(unit::log, list_checked("next"));
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* next = s.NEXT_2D.row(i);
    const std::uint8_t* dropped_row = dropped.data() + static_cast<std::size_t>(i - 1) * columns;
    for (std::size_t j = 0; j < columns; ++j) row[j] = dropped_row[j] ? 0 : std::max(next[j], 0);
    write_row();
  }
}

}  // namespace

void extract_subwatershed(ModelState& s, Runtime& rt) {
  debug_pause(s, rt.console, "2");
  const Ranks ranks = ranks_of(s);
  clear_outlet_links(ranks, s.NEXT_2D);
  log_outlet_list(s, rt);
  log_grids_before_cut(s, rt);

  check_outlet_grids(s, rt);
  const std::span<const std::int32_t> outlets = first_entries(s.LASTGRID, s.no_outlets);
  KeptGrids kept(s.na);
  log_kept_outlets(s, rt, keep_chosen_outlets(ranks, s.NEXT_2D, outlets, kept));
  debug_pause(s, rt.console, "32");
  keep_upstream_grids(ranks, s.NEXT_2D, outlets, kept);
  if (s.no_inlets >= 1) cut_at_inlet_grids(s, rt, kept);
  log_kept_grids(s, rt, kept);
  debug_pause(s, rt.console, "33");

  number_kept_grids(s, kept);
  debug_pause(s, rt.console, "4");
  relink_kept_grids(s, kept);
  debug_pause(s, rt.console, "6");
}

}  // namespace zel
