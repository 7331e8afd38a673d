// The I/O floor of a whole run: reads every number of a map file with std::from_chars and writes
// a given number of bytes of numbers edited with std::to_chars, so that a run of zel on the same
// map can be set against the least work of reading and writing that much text.
//
//   io_floor MAP OUTPUT BYTES
//
// The numbers after the map's header are read into one array of floats (block titles skipped);
// the output holds them again, cycled as needed, with three decimals, ten to a line, written
// through a buffer of 1 MiB until exactly BYTES bytes are in OUTPUT.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string read_whole(const char* path) {
  std::string text;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return text;
  char chunk[1 << 16];
  for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) text.append(chunk, n);
  std::fclose(f);
  return text;
}

// The numbers of the lines after ":endHeader"; lines that start with no digit or sign are titles.
std::vector<float> read_numbers(std::string_view text) {
  std::vector<float> values;
  std::size_t at = text.find(":endHeader");
  at = at == std::string_view::npos ? 0 : text.find('\n', at);
  const char* p = text.data() + (at == std::string_view::npos ? text.size() : at);
  const char* const end = text.data() + text.size();
  while (p < end) {
    const char* eol =
        static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (eol == nullptr) eol = end;
    const bool numbers = p < eol && (*p == '-' || *p == ' ' || (*p >= '0' && *p <= '9'));
    while (numbers && p < eol) {
      while (p < eol && (*p == ' ' || *p == '\r')) ++p;
      if (p == eol) break;
      float v = 0;
      const auto r = std::from_chars(p, eol, v);
      if (r.ec != std::errc()) break;
      values.push_back(v);
      p = r.ptr;
    }
    p = eol + 1;
  }
  return values;
}

bool write_bytes(const char* path, const std::vector<float>& values, std::uint64_t bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  constexpr std::size_t kBuffer = std::size_t{1} << 20;
  std::vector<char> buffer(kBuffer + 64);
  std::size_t used = 0, k = 0;
  std::uint64_t left = bytes;
  while (left > 0) {
    char* const start = buffer.data() + used;
    char* q = std::to_chars(start, start + 48, values.empty() ? 0.0f : values[k % values.size()],
                            std::chars_format::fixed, 3)
                  .ptr;
    *q++ = ++k % 10 == 0 ? '\n' : ' ';
    used += static_cast<std::size_t>(q - start);
    if (used >= kBuffer || used >= left) {
      const std::size_t n = used < left ? used : static_cast<std::size_t>(left);
      if (std::fwrite(buffer.data(), 1, n, f) != n) break;
      left -= n;
      used = 0;
    }
  }
  return std::fclose(f) == 0 && left == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: io_floor MAP OUTPUT BYTES\n");
    return 2;
  }
  const std::string text = read_whole(argv[1]);
  const std::vector<float> values = read_numbers(text);
  const std::uint64_t bytes = std::strtoull(argv[3], nullptr, 10);
  if (values.empty() || !write_bytes(argv[2], values, bytes)) {
    std::fprintf(stderr, "io_floor: cannot read %s or write %s\n", argv[1], argv[2]);
    return 1;
  }
  std::printf("%zu numbers read, %llu bytes written\n", values.size(),
              static_cast<unsigned long long>(bytes));
  return 0;
}
