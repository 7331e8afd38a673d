// The parameter-file reader on a file of 1000 lines whose class lines carry 50 values: loading it
// with its section index, and reading every keyword line of every section through the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/model_state.h"
#include "parfile/par_read.h"
#include "parfile/parfile.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"

namespace {

constexpr int kClasses = 50;
constexpr int kLines = 1000;

// One section of 990 class lines (the last of a keyword's lines stays) between a few others.
std::string par_text() {
  std::string row;
  for (int j = 1; j <= kClasses; ++j) row += "     " + std::to_string(j) + ".125,";
  std::string text = "# generated\n:GlobalParameters\n:iopt, 0\n:a1, 0.5\n:EndGlobalParameters\n";
  text += ":HydrologicalParameters\n";
  const char* keys[] = {":rec,", ":ak,", ":akfs,", ":retn,", ":ak2,", ":ak2fs,", ":r3,", ":ds,"};
  for (int n = 7; n < kLines; ++n) text += std::string(keys[n % 8]) + row + "# comment\n";
  text += ":EndHydrologicalParameters\n";
  return text;
}

struct Setup {
  Setup() : devnull(std::fopen("/dev/null", "w")), clock("20240101", "000000.000") {
    path = std::filesystem::temp_directory_path() / "zel_parfile_bench.csv";
    std::ofstream(path) << par_text();
    rt = std::make_unique<zel::Runtime>(clock, stdin, devnull);
    s.classcount = kClasses;
    s.nrvr = 2;
    s.FLN.allocate(601);
    s.FLN(2) = path.string();
    zel::allocate_parameter_set(s, *rt);
  }
  ~Setup() {
    rt.reset();
    std::fclose(devnull);
    std::filesystem::remove(path);
  }
  std::FILE* devnull;
  zel::FixedClock clock;
  std::filesystem::path path;
  std::unique_ptr<zel::Runtime> rt;
  zel::ModelState s;
};

void load_and_index(benchmark::State& state) {
  Setup setup;
  zel::ParRead p(setup.s, *setup.rt, 32);
  setup.rt->units.open(32, setup.path.string(), zel::FileStatus::old_file);
  for (auto _ : state) {
    zel::load_lines(p);
    benchmark::DoNotOptimize(p.markers);
  }
  state.counters["lines"] = p.lines.count();
}
BENCHMARK(load_and_index)->Unit(benchmark::kMicrosecond);

void read_every_section(benchmark::State& state) {
  Setup setup;
  zel::ParRead p(setup.s, *setup.rt, 32);
  setup.rt->units.open(32, setup.path.string(), zel::FileStatus::old_file);
  zel::load_lines(p);
  for (auto _ : state) {
    for (int k = 0; k < zel::kSectionCount; ++k) {
      zel::read_section_lines(p, static_cast<zel::Section>(k));
    }
    benchmark::DoNotOptimize(setup.s.par.AK(kClasses));
  }
}
BENCHMARK(read_every_section)->Unit(benchmark::kMicrosecond);

}  // namespace
