// The watershed file new_shd.r2c and the two fixed-column tables on a generated basin of
// 2000 x 2000 cells with 5 land-cover classes, each beside the same bytes written with
// std::to_chars into one buffer and one fwrite, so that one run shows the ratio. Each plain
// writer checks, on its first run, that its bytes are those the program writes.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "generator/generated_basin.h"
#include "generator/phases.h"
#include "runtime/clock.h"
#include "runtime/runtime.h"
#include "support/temp_dir.h"

namespace zel {
namespace {

// The side of the generated grid: 2000, or ZEL_SHD_BENCH_SIDE for a quicker look.
int side() {
  // Without ZEL_SHD_BENCH_SIDE the side is 2000; with it, the value goes through atoi as given, so
  // "500" builds a 500 x 500 basin under the same benchmark names.
  const char* v = std::getenv("ZEL_SHD_BENCH_SIDE");
  return v ? std::atoi(v) : 2000;
}

// A runtime in a temporary folder whose console goes nowhere.
struct QuietRun {
  QuietRun() : null_in(std::fopen("/dev/null", "r")), null_out(std::fopen("/dev/null", "w")) {
    rt = std::make_unique<Runtime>(clock, null_in, null_out);
  }
  // The runtime is destroyed before the two streams it was given are closed. The temporary folder,
  // the first member, is removed last, after everything that could write into it.
  ~QuietRun() {
    rt.reset();
    std::fclose(null_in);
    std::fclose(null_out);
  }
  test::TempDir dir;
  FixedClock clock{"20240115", "093000.000"};
  std::FILE* null_in;
  std::FILE* null_out;
  std::unique_ptr<Runtime> rt;
};

// The basin as the tables leave it (internal slopes computed, lake wetland moved to water), with
// the bytes the program writes for it.
struct Basin {
  ModelState s;
  Array3<float> fetch_in_cells{"FETCH_2D"};
  std::string shd, new_format, old_format;
};

// Built once on first call and shared by every benchmark. Each plain writer compares its bytes
// against the three files captured here.
Basin& basin() {
  static std::unique_ptr<Basin> b = [] {
    auto b = std::make_unique<Basin>();
    mapgen::MapOptions o;
    o.xcount = o.ycount = side();
    o.seed = 42;
    o.class_count = 5;
    b->s = test::generated_basin(mapgen::generate_map(o));
    QuietRun run;
    // The tables come first, so the frames and captured files see the state as the tables leave
    // it.
    test::write_tables(b->s, *run.rt);
    // FETCH_2D is copied before the frames are written and copied back after them, so every later
    // writer, plain_shd among them (it multiplies by al itself), starts from the values the first
    // write started from.
    b->fetch_in_cells = b->s.FETCH_2D;
    write_shd_header(b->s, *run.rt);
    write_shd_frames(b->s, *run.rt);
    b->s.FETCH_2D = b->fetch_in_cells;
    // The files are read while run, and so its folder, still exists.
    b->shd = test::read_file("new_shd.r2c");
    b->new_format = test::read_file("new_format.shd");
    b->old_format = test::read_file("old_format.shd");
    return b;
  }();
  return *b;
}

// ---- The plain writer: fields edited with std::to_chars.

void stars(std::string& out, int w) {
  // A value too wide for its field fills the whole field with stars, e.g. 123456 in five columns
  // gives "*****".
  out.append(static_cast<std::size_t>(w), '*');
}

void put_int(std::string& out, std::int64_t v, int w) {
  char buf[24];
  const auto len = static_cast<int>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
  // Right-justified: 42 in I5 gives "   42".
  if (len > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w - len), ' ');
  out.append(buf, static_cast<std::size_t>(len));
}

// Fw.d: "15." for d = 0, the zero before the point dropped when the field has no room for it.
void put_fixed(std::string& out, float v, int w, int d) {
  char buf[64];
  // One byte is kept free for the point added when d is 0, so 15.0 with d = 0 becomes "15" and
  // then "15.".
  char* end = std::to_chars(buf, buf + sizeof buf - 1, v, std::chars_format::fixed, d).ptr;
  if (d == 0) *end++ = '.';
  std::string_view t(buf, static_cast<std::size_t>(end - buf));
  std::string dropped;
  // The zero before the point goes only when the text is too wide and starts with "0." or "-0.":
  // 0.5 in F4.3 gives "0.500", five characters, so ".500"; -0.5 in F5.3 gives "-.500". Text still
  // too wide after that becomes stars.
  if (static_cast<int>(t.size()) > w && t.find("0.") == (t[0] == '-' ? 1u : 0u)) {
    dropped =
        std::string(t.substr(0, t[0] == '-' ? 1 : 0)) + std::string(t.substr(t[0] == '-' ? 2 : 1));
    t = dropped;
  }
  if (static_cast<int>(t.size()) > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w) - t.size(), ' ');
  out.append(t);
}

// E12.7 of a value of 0 or more: ".ddddddd" and the exponent "E+dd".
void put_e127(std::string& out, float v) {
  if (v < 0) return stars(out, 12);
  if (v == 0) {
    out.append(".0000000E+00");
    return;
  }
  char buf[32];
  // Six digits after the point, e.g. 1234.5678 gives "1.234568e+03".
  char* end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 6).ptr;
  int exponent = 0;
  const char* e = std::strchr(buf, 'e');
  // from_chars takes no leading '+', so it is skipped. The exponent rises by one because the
  // leading digit moves behind the point: e+03 becomes E+04, giving ".1234568E+04".
  std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
  exponent += 1;
  char field[12] = {'.',    buf[0], buf[2], buf[3], buf[4],
                    buf[5], buf[6], buf[7], 'E',    exponent < 0 ? '-' : '+'};
  const int magnitude = exponent < 0 ? -exponent : exponent;
  // Two exponent digits are enough for any nonzero float: after the shift its exponent lies
  // between -44 and +39.
  field[10] = static_cast<char>('0' + magnitude / 10);
  field[11] = static_cast<char>('0' + magnitude % 10);
  out.append(field, 12);
}

// One row of a frame: records of at most 999 values; with a blank before each value, a record
// that ends before its 999th value ends with a blank.
template <class Put>
void put_row(std::string& out, int count, bool blanks, Put&& put_value) {
  for (int first = 0; first < count; first += 999) {
    const int last = std::min(count, first + 999);
    for (int i = first; i < last; ++i) {
      if (blanks) out += ' ';
      put_value(i);
    }
    // For 2000 values with blanks the records hold 999, 999 and 2 values, and only the third ends
    // with a blank.
    if (blanks && last - first < 999) out += ' ';
    out += '\n';
  }
}

template <class T, class Put>
void put_frame(std::string& out, const ModelState& s, int number, std::string_view name,
               const Array2<T>& a, bool blanks, Put&& put) {
  // The title is "# ", the frame number in I5, a blank and the name padded to 20 columns.
  out += "# ";
  put_int(out, number, 5);
  out += ' ';
  out += name;
  out.append(20 - name.size(), ' ');
  out += '\n';
  for (std::int32_t j = 1; j <= s.ycount; ++j) {
    const T* row = a.row(j);
    // The row pointer is indexed from 0, while frame rows count from 1.
    put_row(out, s.xcount, blanks, [&](int i) { put(row[i]); });
  }
}

void plain_shd(ModelState& s, const std::string& header, std::string& out) {
  // Assigning the header keeps the buffer's capacity, so repeated runs reuse one allocation.
  out.assign(header);
  const auto i5 = [&](std::int32_t v) { put_int(out, v, 5); };
  // Ranks take six columns once na_new reaches 10000, five below that.
  const int rank_width = s.na_new > 9999 ? 6 : 5;
  const auto ranks = [&](std::int32_t v) { put_int(out, v, rank_width); };
  const auto e127 = [&](float v) { put_e127(out, v); };
  // The inner lambda copies w and d, since the outer lambda's parameters are gone once it returns.
  const auto f = [&](int w, int d) { return [&out, w, d](float v) { put_fixed(out, v, w, d); }; };
  put_frame(out, s, 1, "Rank", s.RANK_2D, false, ranks);
  put_frame(out, s, 2, "NextGrid", s.NEXT_2D, false, ranks);
  put_frame(out, s, 3, "DrainageArea", s.DA_2D, true, e127);
  put_frame(out, s, 4, "BabnkfullArea", s.BNKFLL_2D, true, f(10, 3));
  put_frame(out, s, 5, "ChnlSlope", s.SLOPE_2D, true, f(10, 7));
  put_frame(out, s, 6, "Elevation", s.ELV_2D, true, f(8, 1));
  put_frame(out, s, 7, "ChnlLength", s.CH_LENGTH_2D, true, f(8, 0));
  put_frame(out, s, 8, "RiverClass", s.IAK, false, i5);
  // IntSlope is per grid in SL1. It is spread over DUMMY by each grid's row and column, and cells
  // outside the first naa grids stay 0. This is why s cannot be const.
  s.DUMMY.fill(0.0f);
  for (std::int32_t n = 1; n <= s.naa; ++n) s.DUMMY(s.YYY(n), s.XXX(n)) = s.SL1(n);
  put_frame(out, s, 9, "IntSlope", s.DUMMY, true, f(10, 7));
  put_frame(out, s, 10, "Chnl", s.ICHNL_2D, false, [&](std::int32_t v) { put_int(out, v, 4); });
  put_frame(out, s, 11, "ReachNumber", s.IREACH_2D, false, i5);
  put_frame(out, s, 12, "GridArea", s.FRAC_2D, true, e127);
  // Eight fetch frames, one per layer of FETCH_2D. Each value is multiplied by al and written in
  // F10.0 with no blanks.
  for (int k = 1; k <= 8; ++k) {
    out += "# fetch_2d            ";
    put_int(out, k, 5);
    out += '\n';
    for (std::int32_t j = 1; j <= s.ycount; ++j) {
      const float* row = &s.FETCH_2D(j, 1, k);
      put_row(out, s.xcount, false, [&](int i) { put_fixed(out, row[i] * s.al, 10, 0); });
    }
  }
  // ntype + 1 class frames, numbered from 21 and titled by CLASS_NAME with no padding, each in
  // F8.3 with blanks.
  for (std::int32_t k = 1; k <= s.ntype + 1; ++k) {
    out += "# ";
    put_int(out, 20 + k, 5);
    out += ' ';
    out += s.CLASS_NAME(k).view();
    out += '\n';
    for (std::int32_t j = 1; j <= s.ycount; ++j) {
      const float* row = &s.ACLASS_3D(j, 1, k);
      put_row(out, s.xcount, true, [&](int i) { put_fixed(out, row[i], 8, 3); });
    }
  }
}

void put_fractions(std::string& out, const ModelState& s, std::int32_t i, std::int32_t j) {
  // The first fraction is grid area over AREAMET. Then comes layer ntype + 1, then layers 1 to
  // ntype.
  put_fixed(out, s.FRAC_2D(i, j) / s.AREAMET(i, j), 5, 2);
  put_fixed(out, s.ACLASS_3D(i, j, s.ntype + 1), 5, 2);
  for (std::int32_t k = 1; k <= s.ntype; ++k) put_fixed(out, s.ACLASS_3D(i, j, k), 5, 2);
}

void plain_tables(const ModelState& s, std::string& nf, std::string& of) {
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t i = s.YYY(n), j = s.XXX(n);
    // Cells whose RANK_2D is below 1 get no line in either table.
    if (s.RANK_2D(i, j) < 1) continue;
    const float da = s.DA_2D(i, j);
    // A drainage area above 10 is written with no decimals and its bankfull value with two.
    // Otherwise they get three and five: 123.4 gives "      123.".
    const bool large = da > 10.0f;
    const int da_d = large ? 0 : 3, bank_d = large ? 2 : 5;
    put_int(nf, s.NEWRANK(n), 5);
    put_int(nf, s.NEWNEXT(n), 5);
    // Rows and columns are written relative to srows and wcols.
    put_int(nf, i - s.srows, 5);
    put_int(nf, j - s.wcols, 5);
    put_fixed(nf, da, 10, da_d);
    put_fixed(nf, s.BNKFLL_2D(i, j), 10, bank_d);
    put_fixed(nf, s.SLOPE_2D(i, j), 10, 7);
    put_fixed(nf, s.ELV_2D(i, j), 10, 3);
    put_fixed(nf, s.CH_LENGTH_2D(i, j), 7, 0);
    put_int(nf, s.IAK(i, j), 5);
    put_fixed(nf, s.SL1(n), 10, 5);
    put_int(nf, s.ICHNL_2D(i, j), 5);
    put_int(nf, s.IREACH_2D(i, j), 5);
    nf += "   ";
    put_fractions(nf, s, i, j);
    nf += '\n';

    // The old table drops NextGrid from the second column, puts it after the class and roughness
    // columns, and writes elevation in F7.1.
    put_int(of, s.NEWRANK(n), 5);
    put_int(of, i - s.srows, 5);
    put_int(of, j - s.wcols, 5);
    put_fixed(of, da, 10, da_d);
    put_fixed(of, s.BNKFLL_2D(i, j), 10, bank_d);
    put_fixed(of, s.SLOPE_2D(i, j), 10, 7);
    put_fixed(of, s.ELV_2D(i, j), 7, 1);
    for (std::int32_t v :
         {s.IAK(i, j), s.IROUGH_2D(i, j), s.ICHNL_2D(i, j), s.NEWNEXT(n), s.IREACH_2D(i, j)})
      put_int(of, v, 5);
    put_fractions(of, s, i, j);
    of += '\n';
  }
}

void write_whole(const char* name, const std::string& text) {
  // The whole text goes out in one fwrite.
  std::FILE* f = std::fopen(name, "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// The bytes of `text` before the first line that starts with `mark`, that line included.
std::string up_to_line(const std::string& text, std::string_view mark) {
  // The mark must follow a newline. The returned text ends with the newline closing the marked
  // line.
  const std::size_t at = text.find(std::string("\n") + std::string(mark));
  return text.substr(0, text.find('\n', at + 1) + 1);
}

// ---- Benchmarks

void count_grids(benchmark::State& st, const Basin& b) {
  st.counters["grids"] = static_cast<double>(b.s.na);
  // MB is the size of the program's new_shd.r2c, the same in both file benchmarks.
  st.counters["MB"] = static_cast<double>(b.shd.size()) / 1e6;
}

void shd_file_zel(benchmark::State& st) {
  Basin& b = basin();
  QuietRun run;
  for (auto _ : st) {
    st.PauseTiming();
    // Restored outside the timing before every write, and again after the loop, so the next
    // benchmark sees the values in cells.
    b.s.FETCH_2D = b.fetch_in_cells;
    st.ResumeTiming();
    write_shd_header(b.s, *run.rt);
    write_shd_frames(b.s, *run.rt);
  }
  b.s.FETCH_2D = b.fetch_in_cells;
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(b.shd.size()));
  count_grids(st, b);
}

void shd_file_to_chars(benchmark::State& st) {
  Basin& b = basin();
  QuietRun run;
  // The header is taken from the program's own file through the ":EndHeader" line, so only the
  // frames are timed against the program.
  const std::string header = up_to_line(b.shd, ":EndHeader");
  bool checked = false;
  std::string out;
  out.reserve(b.shd.size());  // one buffer for the whole file
  for (auto _ : st) {
    plain_shd(b.s, header, out);
    write_whole("new_shd.r2c", out);
    if (!checked) {
      checked = true;
      // Compared only on the first run. A difference prints 80 bytes either side of the first
      // differing byte and stops the benchmark with an error.
      if (out != b.shd) {
        std::size_t at = 0;
        while (at < out.size() && at < b.shd.size() && out[at] == b.shd[at]) ++at;
        std::fprintf(stderr, "first difference at %zu:\n[%s]\n[%s]\n", at,
                     out.substr(at > 80 ? at - 80 : 0, 160).c_str(),
                     b.shd.substr(at > 80 ? at - 80 : 0, 160).c_str());
        st.SkipWithError("the plain writer's bytes differ from the program's");
      }
    }
  }
  st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(b.shd.size()));
  count_grids(st, b);
}

void shd_tables_zel(benchmark::State& st) {
  Basin& b = basin();
  QuietRun run;
  // Each run writes both tables again on the shared state. Throughput counts the bytes of the two
  // files captured at start-up.
  for (auto _ : st) test::write_tables(b.s, *run.rt);
  st.SetBytesProcessed(st.iterations() *
                       static_cast<std::int64_t>(b.new_format.size() + b.old_format.size()));
  count_grids(st, b);
}

void shd_tables_to_chars(benchmark::State& st) {
  Basin& b = basin();
  QuietRun run;
  // The new table's header runs through the column-title line beginning "    n, next", and the old
  // table's header is its first four lines. Both are copied from the program's files.
  const std::string new_header = up_to_line(b.new_format, "    n, next");
  const std::size_t old_header_size = [&] {
    std::size_t at = 0;
    for (int line = 0; line < 4; ++line) at = b.old_format.find('\n', at) + 1;
    return at;
  }();
  bool checked = false;
  std::string nf, of;
  nf.reserve(b.new_format.size());
  of.reserve(b.old_format.size());
  for (auto _ : st) {
    nf.assign(new_header);
    of.assign(b.old_format, 0, old_header_size);
    plain_tables(b.s, nf, of);
    write_whole("new_format.shd", nf);
    write_whole("old_format.shd", of);
    if (!checked) {
      checked = true;
      if (nf != b.new_format || of != b.old_format)
        st.SkipWithError("the plain writer's bytes differ from the program's");
    }
  }
  st.SetBytesProcessed(st.iterations() *
                       static_cast<std::int64_t>(b.new_format.size() + b.old_format.size()));
  count_grids(st, b);
}

}  // namespace
}  // namespace zel

// The names keep "2000x2000" even when ZEL_SHD_BENCH_SIDE sets another side.
BENCHMARK(zel::shd_file_zel)->Name("new_shd.r2c_2000x2000/zel")->Unit(benchmark::kMillisecond);
BENCHMARK(zel::shd_file_to_chars)
    ->Name("new_shd.r2c_2000x2000/to_chars")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(zel::shd_tables_zel)->Name("shd_tables_2000x2000/zel")->Unit(benchmark::kMillisecond);
BENCHMARK(zel::shd_tables_to_chars)
    ->Name("shd_tables_2000x2000/to_chars")
    ->Unit(benchmark::kMillisecond);
