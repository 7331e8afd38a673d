// The channel-parameter grid new_ch_par.r2c of a basin of 2000 x 2000 grids: the header and the
// eleven frames written to a file in the system's temporary folder.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <initializer_list>

#include "generator/phases.h"
#include "model/model_state.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"

namespace {

constexpr int kSide = 2000;

// Every cell a basin grid; the values vary from grid to grid.
void set_basin(zel::ModelState& s) {
  s.par_flag = 'y';
  s.FLN.allocate(601);
  s.FLN(2) = "basin.csv";
  s.COORDSYS = "UTM";
  s.xcount = s.ycount = kSide;
  s.xdelta = s.ydelta = 100.0f;
  s.na = s.naa = s.na_new = kSide * kSide;
  s.DUMMY.allocate(kSide, kSide);
  s.YYY.allocate(s.na);
  s.XXX.allocate(s.na);
  for (zel::Array1<float>* a : {&s.FLZ, &s.PWR, &s.R1N, &s.R2N, &s.MNDR, &s.AA2, &s.AA3, &s.AA4,
                                &s.THETA, &s.WIDEP, &s.KCOND}) {
    a->allocate(s.na);
    for (std::int32_t n = 1; n <= s.na; ++n) (*a)(n) = static_cast<float>(n % 97) * 0.013f;
  }
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.YYY(n) = (n - 1) / kSide + 1;
    s.XXX(n) = (n - 1) % kSide + 1;
  }
}

void channel_grid_2000x2000(benchmark::State& state) {
  const std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  zel::FixedClock clock("20240115", "093000.000");
  zel::Runtime rt(clock, stdin, std::tmpfile());
  zel::ModelState s;
  set_basin(s);
  for (auto _ : state) zel::write_channel_parameters(s, rt);
  state.SetItemsProcessed(state.iterations() * 11 * kSide * kSide);
  std::filesystem::remove("new_ch_par.r2c");
  std::filesystem::current_path(old);
}

}  // namespace

BENCHMARK(channel_grid_2000x2000)->Unit(benchmark::kMillisecond);
