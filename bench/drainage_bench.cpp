// The drainage-network steps on generated basins of 500 x 500, 1000 x 1000 and 2000 x 2000 cells:
// each algorithm on its own, the five together, and the three routines with their console and
// files (run in a temporary folder).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

#include "drainage/drainage.h"
#include "drainage/generated_state.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "mapgen/mapgen.h"
#include "runtime/clock.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

// The state the main program holds after reading a generated map, with channel lengths of one
// cell side.
const ModelState& basin(int side) {
  static std::map<int, std::unique_ptr<ModelState>> cache;
  auto& slot = cache[side];
  if (!slot) {
    mapgen::MapOptions o;
    o.xcount = o.ycount = side;
    o.seed = 42;
    slot = std::make_unique<ModelState>(test::state_of(mapgen::generate_map(o)));
  }
  return *slot;
}

void rank_with_outlets(ModelState& s) {
  s.na = rank_by_elevation(s.ELV_2D, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
  std::int32_t outlets = 0;
  for (std::int32_t n = 1; n <= s.na; ++n)
    if (s.FRAC_2D(s.YYY(n), s.XXX(n)) <= 0.0f) ++outlets;
  s.naa = s.na - outlets;
}

void report_cells(benchmark::State& st, const ModelState& s) {
  st.SetItemsProcessed(st.iterations() * std::int64_t{s.ycount} * s.xcount);
  st.counters["grids"] = s.na;
}

void BM_rank_by_elevation(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  for (auto _ : st) rank_with_outlets(s);
  report_cells(st, s);
}

void BM_drainage_areas(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  rank_with_outlets(s);
  for (auto _ : st)
    benchmark::DoNotOptimize(accumulate_drainage_areas(ranks_of(s), s.S_2D, s.FRAC_2D, s.DA_2D));
  report_cells(st, s);
}

void BM_flow_order_levels(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    st.PauseTiming();
    rank_with_outlets(s);
    s.ORDER_2D.fill(0);
    st.ResumeTiming();
    const InflowSets counted =
        inflow_sets(s.S_2D, s.ycount, s.xcount, InflowRule::counted_neighbours);
    mark_source_grids(ranks_of(s), counted, s.ORDER_2D);
    const std::int32_t levels = raise_flow_orders(ranks_of(s), counted, s.ORDER_2D);
    rank_by_flow_order(s.ORDER_2D, levels, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
  }
  report_cells(st, s);
}

void BM_link_grids(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  rank_with_outlets(s);
  for (auto _ : st) benchmark::DoNotOptimize(link_grids(s, 0.0001f));
  report_cells(st, s);
}

void BM_fetch(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  rank_with_outlets(s);
  s.FETCH_2D.allocate(s.ycount, s.xcount, 8);
  for (auto _ : st) compute_fetch(ranks_of(s), s.IREACH_2D, s.FETCH_2D);
  report_cells(st, s);
}

// Ranking, drainage areas, flow-order levels, links and fetch, one after the other.
void BM_all_steps(benchmark::State& st) {
  ModelState s = basin(static_cast<int>(st.range(0)));
  s.FETCH_2D.allocate(s.ycount, s.xcount, 8);
  for (auto _ : st) {
    rank_with_outlets(s);
    s.ORDER_2D.fill(0);
    const InflowSets counted =
        inflow_sets(s.S_2D, s.ycount, s.xcount, InflowRule::counted_neighbours);
    mark_source_grids(ranks_of(s), counted, s.ORDER_2D);
    const std::int32_t levels = raise_flow_orders(ranks_of(s), counted, s.ORDER_2D);
    rank_by_flow_order(s.ORDER_2D, levels, s.ycount, s.xcount, s.RANK_2D, s.YYY, s.XXX);
    accumulate_drainage_areas(ranks_of(s), s.S_2D, s.FRAC_2D, s.DA_2D);
    s.NEXT_2D.fill(0);
    benchmark::DoNotOptimize(link_grids(s, 0.0001f));
    compute_fetch(ranks_of(s), s.IREACH_2D, s.FETCH_2D);
  }
  report_cells(st, s);
}

// The routines as the main program calls them, with the answer 'y' to the ordering question,
// their console going to a scratch file and their files to a temporary folder.
void BM_routines_with_files(benchmark::State& st) {
  const ModelState& prepared = basin(static_cast<int>(st.range(0)));
  test::TempDir dir;
  FixedClock clock("20240115", "093000.000");
  std::int32_t grids = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto s = std::make_unique<ModelState>(prepared);
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fputs("\ny\n", in);
    std::rewind(in);
    {
      Runtime rt(clock, in, out);
      rt.units.open_or_stop(51, "zel_info.txt", FileStatus::unknown);
      st.ResumeTiming();
      arrange(*s, rt);
      std::int32_t no_errors = 0;
      grade(*s, rt, 0.0001f, no_errors);
      ftch(*s, rt);
      rt.units.close_all();
      st.PauseTiming();
    }
    std::fclose(in);
    std::fclose(out);
    grids = s->na;
    s.reset();
    st.ResumeTiming();
  }
  st.SetItemsProcessed(st.iterations() * std::int64_t{prepared.ycount} * prepared.xcount);
  st.counters["grids"] = grids;
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_rank_by_elevation)->Apply(sizes);
BENCHMARK(BM_drainage_areas)->Apply(sizes);
BENCHMARK(BM_flow_order_levels)->Apply(sizes);
BENCHMARK(BM_link_grids)->Apply(sizes);
BENCHMARK(BM_fetch)->Apply(sizes);
BENCHMARK(BM_all_steps)->Apply(sizes);
BENCHMARK(BM_routines_with_files)->Apply(sizes)->Iterations(3);

}  // namespace
}  // namespace zel
