// The phases from the bankfull block to the output window on generated basins of 500 x 500,
// 1000 x 1000 and 2000 x 2000 cells: the cut of the sub-watershed on its own, and the phases as
// the main program runs them, with their console going to a scratch file and their files (the
// run log above all) to a temporary folder.
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "drainage/extract.h"
#include "drainage/generated_state.h"
#include "drainage/grid_state.h"
#include "drainage/network.h"
#include "generator/phases.h"
#include "mapgen/mapgen.h"
#include "support/scripted_runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

// The state the main program holds after the drainage set-up of a generated map, with no
// sub-watershed chosen (the outlet list holds the last grid): every grid is kept.
const ModelState& linked_basin(int side) {
  static std::map<int, std::unique_ptr<ModelState>> cache;
  auto& slot = cache[side];
  if (slot) return *slot;
  mapgen::MapOptions o;
  o.xcount = o.ycount = side;
  o.seed = 42;
  o.margin = 6;
  const mapgen::GeneratedMap map = mapgen::generate_map(o);
  slot = std::make_unique<ModelState>(test::state_of(map));
  ModelState& s = *slot;
  for (Array2<std::int32_t>* a : {&s.IAK, &s.IROUGH_2D, &s.ICHNL_2D}) a->allocate(side, side);
  for (Array2<float>* a : {&s.BNKFLL_2D, &s.AREAMET}) a->allocate(side, side);
  const std::int64_t cells = std::int64_t{side} * side;
  for (Array1<std::int32_t>* a : {&s.NEWRANK, &s.NEWNEXT, &s.NEWYYY, &s.NEWXXX}) a->allocate(cells);
  for (std::int32_t j = 1; j <= side; ++j)
    for (std::int32_t i = 1; i <= side; ++i) {
      const std::size_t k = map.index(j, i);
      s.IAK(j, i) = map.river_class[k];
      s.IROUGH_2D(j, i) = map.contours[k];
      s.ICHNL_2D(j, i) = map.channels[k];
    }
  test::rank_with_outlets(s);
  accumulate_drainage_areas(ranks_of(s), s.S_2D, s.FRAC_2D, s.DA_2D);
  link_grids(s, 0.0001f);
  s.LASTGRID.allocate(101);
  s.INLETGRID.allocate(100);
  s.no_outlets = 1;
  s.LASTGRID(1) = s.na;
  s.ensim_map_flag = true;
  s.par_flag = 'n';
  return s;
}

void report_cells(benchmark::State& st, const ModelState& s) {
  st.SetItemsProcessed(st.iterations() * std::int64_t{s.ycount} * s.xcount);
  st.counters["grids"] = s.na;
}

void BM_cut_and_renumber(benchmark::State& st) {
  const ModelState& prepared = linked_basin(static_cast<int>(st.range(0)));
  for (auto _ : st) {
    st.PauseTiming();
    auto s = std::make_unique<ModelState>(prepared);
    st.ResumeTiming();
    const Ranks ranks = ranks_of(*s);
    clear_outlet_links(ranks, s->NEXT_2D);
    const auto outlets = first_entries(s->LASTGRID, s->no_outlets);
    KeptGrids kept(s->na);
    keep_chosen_outlets(ranks, s->NEXT_2D, outlets, kept);
    keep_upstream_grids(ranks, s->NEXT_2D, outlets, kept);
    number_kept_grids(*s, kept);
    relink_kept_grids(*s, kept);
    st.PauseTiming();
    s.reset();
    st.ResumeTiming();
  }
  report_cells(st, prepared);
}

// Bankfull (no block: the default), grid checks, extraction, the trim accepted as proposed, the
// class count, and the clearing of the window.
void BM_phases_with_files(benchmark::State& st) {
  const ModelState& prepared = linked_basin(static_cast<int>(st.range(0)));
  test::TempDir dir;
  test::write_file("dora.map", "");
  // The time of each part, summed over the iterations.
  std::map<std::string, double> ms;
  const auto timed = [&](const std::string& part, const auto& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    ms[part] +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : st) {
    st.PauseTiming();
    auto s = std::make_unique<ModelState>(prepared);
    {
      test::ScriptedRuntime con("\ny\ny\n\n");
      Runtime& rt = con.rt();
      rt.units.open_or_stop(31, "dora.map", FileStatus::old_file);
      rt.units.open_or_stop(51, "zel_info.txt", FileStatus::replace);
      st.ResumeTiming();
      timed("checks_ms", [&] { read_bankfull_and_check_grids(*s, rt); });
      timed("extraction_ms", [&] { extract_subwatershed(*s, rt); });
      timed("window_ms", [&] {
        settle_output_window(*s, rt);
        set_up_parameter_set(*s, rt);
        clear_window_outside_grids(*s, rt);
      });
      timed("close_ms", [&] { rt.units.close_all(); });
      st.PauseTiming();
    }
    s.reset();
    st.ResumeTiming();
  }
  report_cells(st, prepared);
  for (const auto& [part, total] : ms)
    st.counters[part] = total / static_cast<double>(st.iterations());
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_cut_and_renumber)->Apply(sizes);
BENCHMARK(BM_phases_with_files)->Apply(sizes)->Iterations(3);

}  // namespace
}  // namespace zel
