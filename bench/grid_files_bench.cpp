// Writing grid files: a grid of 2000 x 2000 cells written as an r2c file by write_r2c (header
// call and data call, values in F8.2), beside the same value bytes made with std::to_chars into
// one buffer and written with one fwrite, so that one run shows the ratio.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gridfile/gridfile.h"
#include "model/model_state.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"
#include "support/temp_dir.h"

namespace {

constexpr int kSide = 2000;

// Elevation-like values with two decimals, the same on every run.
const std::vector<float>& grid_values() {
  static const std::vector<float> values = [] {
    std::mt19937 gen(20240115);
    std::uniform_int_distribution<int> hundredths(-99'900, 499'999);
    std::vector<float> v(static_cast<std::size_t>(kSide) * kSide);
    for (float& x : v) x = static_cast<float>(hundredths(gen)) / 100.0f;
    return v;
  }();
  return values;
}

std::string bench_file(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void count_cells(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void write_r2c_2000x2000(benchmark::State& state) {
  // The writer logs its closing lines to units 51 and 98 (fort.51, fort.98): a folder of its own.
  zel::test::TempDir dir;
  zel::FixedClock clock("20240115", "093000.000");
  zel::Runtime rt(clock);
  zel::ModelState s;
  s.FLN.allocate(601);
  s.FLN(99) = bench_file("zel_bench_grid.r2c");
  s.COORDSYS_TEMP = "UTM";
  s.xcount_temp = s.ycount_temp = kSide;
  s.xdelta_temp = s.ydelta_temp = 100.0f;
  s.OUTARRAY.allocate(kSide, kSide);
  const std::vector<float>& values = grid_values();
  std::copy(values.begin(), values.end(), s.OUTARRAY.data());
  for (auto _ : state) {
    zel::write_r2c(s, rt, 99, 99, 0, 1, 0, 0, 12);
    zel::write_r2c(s, rt, 99, 99, 0, 1, 0, 1, 12);
  }
  count_cells(state);
  std::filesystem::remove(s.FLN(99).trimmed());
}

void to_chars_fwrite_2000x2000(benchmark::State& state) {
  const std::vector<float>& values = grid_values();
  const std::string file = bench_file("zel_bench_to_chars.txt");
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (int row = 0; row < kSide; ++row) {
      for (int col = 0; col < kSide; ++col) {
        char buf[32];
        const float v = values[static_cast<std::size_t>(row) * kSide + col];
        char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
        const auto len = static_cast<std::size_t>(end - buf);
        out.append(1 + (len < 8 ? 8 - len : 0), ' ');
        out.append(buf, len);
      }
      out += '\n';
    }
    std::FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), f);
    std::fclose(f);
  }
  count_cells(state);
  std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(write_r2c_2000x2000)
    ->Name("grid_2000x2000_F8.2/zel_write_r2c")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(to_chars_fwrite_2000x2000)
    ->Name("grid_2000x2000_F8.2/to_chars_fwrite")
    ->Unit(benchmark::kMillisecond);
