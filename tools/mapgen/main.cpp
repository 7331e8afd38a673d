// mapgen: writes a generated watershed map file (and, on request, the answers file of a run on it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "mapgen/mapgen.h"

namespace {

const char* const kUsage =
    "usage: mapgen [options] OUTPUT.map\n"
    "  --size COLSxROWS     grid size (default 60x50)\n"
    "  --seed N             random seed (default 1)\n"
    "  --cell-size M        cell size in metres (default 1000)\n"
    "  --origin X,Y         lower-left corner in UTM metres (default 500000,5000000)\n"
    "  --zone Z             UTM zone (default 17)\n"
    "  --classes K          land-cover classes, impervious included, 2..9 (default 5)\n"
    "  --margin N           blank rows and columns on each side (default 2)\n"
    "  --relief M           metres from the valley floor to the ridges (default 500)\n"
    "  --layout free|fixed  EnSim-style free-form or the older fixed-column layout\n"
    "  --no-lake            no lake on the main river\n"
    "  --bankfull           append a bankfull block\n"
    "  --comment TEXT       first comment line of a free-form map\n"
    "  --answers FILE       also write an answers file (layout version 4) for the map\n"
    "  --quiet              no summary\n";

// Prints the reason and the help text on stderr, then ends the process with status 2; main returns
// 1 only when a file cannot be written.
[[noreturn]] void usage_error(const std::string& why) {
  std::fprintf(stderr, "mapgen: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

// Accepts only text that stod uses up entirely: for "12abc", stod stops after 2 characters, so it
// fails. An empty or out-of-range string throws from stod. Both cases end in usage_error, so no
// partial value is ever returned.
double number(const std::string& option, const std::string& text) {
  try {
    std::size_t used = 0;
    double v = std::stod(text, &used);
    if (used == text.size()) return v;
  } catch (const std::exception&) {
  }
  usage_error("bad value for " + option + ": " + text);
}

// Goes through number(), so "1e3" gives 1000, but "3.5" fails because 3.5 differs from its int
// cast 3.
int whole(const std::string& option, const std::string& text) {
  double v = number(option, text);
  if (v != static_cast<int>(v)) usage_error("bad value for " + option + ": " + text);
  return static_cast<int>(v);
}

// Splits at the first separator only. "60x50" gives "60" and "50"; "1x2x3" gives "1" and "2x3",
// which whole() then rejects. Text with no separator is a usage error.
void split_pair(const std::string& option, const std::string& text, char sep, std::string& a,
                std::string& b) {
  std::size_t at = text.find(sep);
  if (at == std::string::npos) usage_error("bad value for " + option + ": " + text);
  a = text.substr(0, at);
  b = text.substr(at + 1);
}

// Cuts at the last '/', so "out/a.map" becomes "a.map", the name the answers file records for the
// map.
std::string base_name(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// fclose runs even after a short write. The result is true only if the open, the full write and
// the close all succeed.
bool write_text(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  zel::mapgen::MapOptions options;
  std::string output, answers;
  bool quiet = false;
  // Options and the one output path may come in any order; a repeated option overrides the earlier
  // one.
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances i past the value it returns, so the loop's own ++i moves on to the next option; a
    // missing value is a usage error.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) usage_error(a + " needs a value");
      return args[++i];
    };
    std::string x, y;
    if (a == "--size") {
      split_pair(a, value(), 'x', x, y);
      options.xcount = whole(a, x);
      options.ycount = whole(a, y);
    } else if (a == "--seed") {
      // The seed passes through whole(), so it must fit an int; a negative value wraps to a large
      // unsigned seed.
      options.seed = static_cast<std::uint64_t>(whole(a, value()));
    } else if (a == "--cell-size") {
      options.cell_size = number(a, value());
    } else if (a == "--origin") {
      split_pair(a, value(), ',', x, y);
      options.xorigin = number(a, x);
      options.yorigin = number(a, y);
    } else if (a == "--zone") {
      options.zone = value();
    } else if (a == "--classes") {
      options.class_count = whole(a, value());
    } else if (a == "--margin") {
      options.margin = whole(a, value());
    } else if (a == "--relief") {
      options.relief = number(a, value());
    } else if (a == "--layout") {
      const std::string& v = value();
      if (v == "free")
        options.layout = zel::mapgen::MapLayout::free_form;
      else if (v == "fixed")
        options.layout = zel::mapgen::MapLayout::fixed_column;
      else
        usage_error("bad value for --layout: " + v);
    } else if (a == "--no-lake") {
      options.lake = false;
    } else if (a == "--bankfull") {
      options.bankfull = true;
    } else if (a == "--comment") {
      options.comment = value();
    } else if (a == "--answers") {
      answers = value();
    } else if (a == "--quiet") {
      quiet = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!a.empty() && a[0] == '-') {
      usage_error("unknown option " + a);
    } else if (output.empty()) {
      output = a;
    } else {
      usage_error("more than one output file");
    }
  }
  if (output.empty()) usage_error("no output file");

  // The timing covers generation and writing, not argument parsing.
  auto start = std::chrono::steady_clock::now();
  zel::mapgen::GeneratedMap map;
  // generate_map throws invalid_argument for bad options and for fixed-column elevations over 9999
  // m; both are reported like command-line errors, with status 2.
  try {
    map = zel::mapgen::generate_map(options);
  } catch (const std::invalid_argument& e) {
    usage_error(e.what());
  }
  if (!zel::mapgen::write_map_file(map, output)) {
    std::fprintf(stderr, "mapgen: cannot write %s\n", output.c_str());
    return 1;
  }
  // The answers file is written only after the map succeeds, and names the map by its base name.
  if (!answers.empty() &&
      !write_text(answers, zel::mapgen::answers_file_text(base_name(output), "mapgen"))) {
    std::fprintf(stderr, "mapgen: cannot write %s\n", answers.c_str());
    return 1;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!quiet)
    std::printf("%s: %d x %d cells, %lld in the basin, outlet at row %d, column %d (%.2f s)\n",
                output.c_str(), map.xcount, map.ycount, static_cast<long long>(map.basin_cells),
                map.outlet_row, map.outlet_col, seconds);
  return 0;
}
