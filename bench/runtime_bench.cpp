// The two hot paths of the record layer, each beside the plain standard-library way of doing the
// same work, so that one run shows the ratio: free-form reading of a grid of reals, and writing
// a grid in the layout 999(' ',F8.3).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/records.h"

namespace {

constexpr std::size_t kValues = 1'000'000;
constexpr std::size_t kValuesPerLine = 10;
constexpr std::size_t kColumns = 500;  // a grid of 2000 rows of 500 cells

// Elevation-like values with three decimals, the same on every run.
const std::vector<float>& grid_values() {
  static const std::vector<float> values = [] {
    std::mt19937 gen(20231123);
    std::uniform_int_distribution<int> thousandths(-999'999, 4'999'999);
    std::vector<float> v(kValues);
    for (float& x : v) x = static_cast<float>(thousandths(gen)) / 1000.0f;
    return v;
  }();
  return values;
}

// The values as a free-form text of kValuesPerLine values per line.
const std::string& grid_text() {
  static const std::string text = [] {
    std::string s;
    char buf[32];
    const std::vector<float>& values = grid_values();
    for (std::size_t i = 0; i < values.size(); ++i) {
      auto end = std::to_chars(buf, buf + sizeof buf, values[i]).ptr;
      s.append(buf, end);
      s += (i % kValuesPerLine == kValuesPerLine - 1) ? '\n' : ' ';
    }
    return s;
  }();
  return text;
}

void count_values(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues));
}

void parse_reals_read_values(benchmark::State& state) {
  std::vector<float> out(kValues);
  std::optional<zel::StringSource> src;
  for (auto _ : state) {
    state.PauseTiming();
    src.reset();  // the text is copied and freed outside the timing
    src.emplace(grid_text());
    state.ResumeTiming();
    zel::read_values(*src, out);
    benchmark::DoNotOptimize(out.data());
  }
  count_values(state);
}

void parse_reals_istream(benchmark::State& state) {
  std::vector<float> out(kValues);
  std::optional<std::istringstream> in;
  for (auto _ : state) {
    state.PauseTiming();
    in.reset();
    in.emplace(grid_text());
    state.ResumeTiming();
    for (float& v : out) *in >> v;
    benchmark::DoNotOptimize(out.data());
  }
  count_values(state);
}

void format_f83_layout_writer(benchmark::State& state) {
  const std::vector<float>& values = grid_values();
  const zel::Layout& layout = zel::Layout::get("999(' ',F8.3)");
  std::string out;
  out.reserve(kValues * 9 + kValues / kColumns);
  for (auto _ : state) {
    out.clear();
    for (std::size_t row = 0; row < kValues; row += kColumns) {
      zel::LayoutWriter w(layout, out);
      for (std::size_t i = row; i < row + kColumns; ++i) w << values[i];
      w.finish();
    }
    benchmark::DoNotOptimize(out.data());
  }
  count_values(state);
}

void format_f83_to_chars(benchmark::State& state) {
  const std::vector<float>& values = grid_values();
  std::string out;
  out.reserve(kValues * 9 + kValues / kColumns);
  for (auto _ : state) {
    out.clear();
    for (std::size_t row = 0; row < kValues; row += kColumns) {
      for (std::size_t i = row; i < row + kColumns; ++i) {
        char buf[32];
        auto end = std::to_chars(buf, buf + sizeof buf, values[i], std::chars_format::fixed, 3).ptr;
        const std::size_t len = static_cast<std::size_t>(end - buf);
        out.append(1 + (len < 8 ? 8 - len : 0), ' ');
        out.append(buf, len);
      }
      out += '\n';
    }
    benchmark::DoNotOptimize(out.data());
  }
  count_values(state);
}

}  // namespace

BENCHMARK(parse_reals_read_values)
    ->Name("parse_1M_reals/zel_read_values")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(parse_reals_istream)->Name("parse_1M_reals/istream")->Unit(benchmark::kMillisecond);
BENCHMARK(format_f83_layout_writer)
    ->Name("format_1M_F8.3/zel_LayoutWriter")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(format_f83_to_chars)->Name("format_1M_F8.3/to_chars")->Unit(benchmark::kMillisecond);
