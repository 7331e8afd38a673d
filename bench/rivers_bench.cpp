// The last phases on generated basins of 500 x 500, 1000 x 1000 and 2000 x 2000 cells, with every
// grid kept (no sub-watershed): the chainage and the ten rivers on their own, and the reach
// locations and river profiles with their console and files (run in a temporary folder).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "drainage/generated_state.h"
#include "drainage/network.h"
#include "drainage/rivers.h"
#include "generator/phases.h"
#include "mapgen/mapgen.h"
#include "runtime/clock.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

// The state the last phases see for a generated map: ranked, linked, and numbered anew with
// every grid kept, the outlet of the map without receiving grid or area. A generated basin drains
// into its outlet cell through several cells; all but the lowest drain into that one instead,
// since river profiles need a single grid draining into the outlet.
const ModelState& kept_basin(int side) {
  static std::map<int, std::unique_ptr<ModelState>> cache;
  auto& slot = cache[side];
  if (slot) return *slot;
  mapgen::MapOptions o;
  o.xcount = o.ycount = side;
  o.seed = 42;
  slot = std::make_unique<ModelState>(test::state_of(mapgen::generate_map(o)));
  ModelState& s = *slot;
  test::rank_with_outlets(s);
  link_grids(s, 0.0001f);
  std::int32_t mouth = 0;  // the lowest basin grid that drains into an outlet of the map
  for (std::int32_t n = s.naa; n >= 1 && mouth == 0; --n)
    if (s.NEXT_2D(s.YYY(n), s.XXX(n)) > s.naa) mouth = n;
  for (std::int32_t n = 1; n < mouth; ++n)
    if (s.NEXT_2D(s.YYY(n), s.XXX(n)) > s.naa) s.NEXT_2D(s.YYY(n), s.XXX(n)) = mouth;
  const std::int64_t per_rank = std::int64_t{side} * side;
  for (Array1<std::int32_t>* a : {&s.NEWRANK, &s.NEWNEXT, &s.NEWYYY, &s.NEWXXX, &s.CHANNEL})
    a->allocate(per_rank);
  s.CHAINAGE.allocate(per_rank);
  s.LASTGRID.allocate(100);
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    if (n > s.naa) s.NEXT_2D(i, j) = 0;
    s.NEWRANK(n) = n;
    s.NEWNEXT(n) = s.NEXT_2D(i, j);
    s.NEWYYY(n) = i;
    s.NEWXXX(n) = j;
    if (s.NEWNEXT(n) == 0) s.FRAC_2D(i, j) = 0.0f;
  }
  s.no_outlets = 1;
  s.LASTGRID(1) = s.na;
  return s;
}

void report_cells(benchmark::State& st, const ModelState& s) {
  st.SetItemsProcessed(st.iterations() * std::int64_t{s.ycount} * s.xcount);
  st.counters["grids"] = s.na;
}

// The chainage, the longest river and nine tributary searches, without files.
void BM_chainage_and_rivers(benchmark::State& st) {
  ModelState s = kept_basin(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    for (std::int32_t n = 1; n <= s.na; ++n) {
      s.CHAINAGE(n) = 0.0f;
      s.CHANNEL(n) = 0;
    }
    const KeptNetwork net(ranks_of(s), s.NEWRANK, s.NEWNEXT);
    std::vector<std::int32_t> grids;
    mark_river(net, compute_chainage(net, s.al, s.CHAINAGE), 1, s.naa, s.CHANNEL, grids);
    TributarySearch search(net, s.al);
    for (std::int32_t k = 2; k <= 10; ++k)
      mark_river(net, search.find(s.CHANNEL).grid, k, s.na, s.CHANNEL, grids);
  }
  report_cells(st, s);
}

// A phase as the main program runs it, with the four pauses of the river profiles answered, its
// console going to a scratch file and its files to a temporary folder. Both phases set every value
// they leave from scratch, so they run again on the same state.
template <void (*phase)(ModelState&, Runtime&)>
void BM_phase_with_files(benchmark::State& st) {
  ModelState s = kept_basin(static_cast<int>(st.range(0)));
  test::TempDir dir;
  FixedClock clock("20240115", "093000.000");
  for (auto _ : st) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::fputs("\n\n\n\n", in);
    std::rewind(in);
    {
      Runtime rt(clock, in, out);
      phase(s, rt);
    }
    std::fclose(in);
    std::fclose(out);
  }
  report_cells(st, s);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_chainage_and_rivers)->Apply(sizes);
BENCHMARK(BM_phase_with_files<check_grids_and_locate_reaches>)->Apply(sizes);
BENCHMARK(BM_phase_with_files<write_river_profiles>)->Apply(sizes);

}  // namespace
}  // namespace zel
