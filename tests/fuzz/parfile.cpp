// The keyword parameter file, through its reader on a model state set as the main program leaves
// it. The state's land-cover and river-class counts are those the file's count lines give (from
// 1 to 20; else those of the realistic seed, 5 and 2), so that the reader goes past the checks
// that the file fits the map.
#include <cstdlib>
#include <string>
#include <string_view>

#include "harness.h"
#include "support/par_fixture.h"

namespace {

// The first integer after the first comma of the first line that begins with `key`, when it is
// from 1 to 20; else `fallback`.
std::int32_t count_in(std::string_view text, std::string_view key, std::int32_t fallback) {
  const std::size_t at = text.starts_with(key) ? 0 : text.find("\n" + std::string(key));
  if (at == std::string_view::npos) return fallback;
  const std::string line(text.substr(at, text.find('\n', at + 1) - at));
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) return fallback;
  const long n = std::strtol(line.c_str() + comma + 1, nullptr, 10);
  return n >= 1 && n <= 20 ? static_cast<std::int32_t>(n) : fallback;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = zel::fuzz::as_text(data, size);
  zel::test::ParFixture f(count_in(text, ":LandCoverClasses", 5),
                          count_in(text, ":RiverClasses", 2), zel::fuzz::enter_lines(50));
  f.write_par(std::string(text));
  zel::fuzz::run_reader([&] { f.read(); });
  return 0;
}
