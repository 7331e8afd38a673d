#include "harness.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>

#include "generator/run_generator.h"
#include "runtime/clock.h"
#include "runtime/stop.h"
#include "support/not_finite_words.h"

namespace zel::fuzz {

namespace {

constexpr std::string_view kIndexError = "Index out of bounds";

void remove_private_folder();

// The working folder of the runs of this process, made once: every run writes only there.
// (Never destroyed: the folder is removed at exit, after the destructors of other statics.)
const std::filesystem::path& private_folder() {
  static const std::filesystem::path* const folder = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "zel_fuzz_XXXXXX").string();
    if (!::mkdtemp(templ.data())) finding("cannot make a private working folder");
    auto* path = new std::filesystem::path(templ);
    std::atexit(remove_private_folder);
    return path;
  }();
  return *folder;
}

void remove_private_folder() {
  std::error_code ec;
  std::filesystem::remove_all(private_folder(), ec);
}

// Works in the private folder while it lives, then goes back: the fuzzer's own paths (corpus,
// findings) are relative to the folder it was started in.
class InPrivateFolder {
 public:
  InPrivateFolder() : back_(std::filesystem::current_path()) {
    std::filesystem::current_path(private_folder());
  }
  ~InPrivateFolder() { std::filesystem::current_path(back_); }
  InPrivateFolder(const InPrivateFolder&) = delete;
  InPrivateFolder& operator=(const InPrivateFolder&) = delete;

 private:
  std::filesystem::path back_;
};

void empty_folder() {
  for (const auto& entry : std::filesystem::directory_iterator(private_folder())) {
    std::error_code ec;
    std::filesystem::remove_all(entry.path(), ec);
  }
}

void write(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (!f) finding("cannot write the input file " + name);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

// An index error or an internal error opens the text of the ending (the text of a stop may quote
// the input, which may hold anything).
void check_stop_text(std::string_view text) {
  if (text.starts_with(kInternalError) || text.starts_with(kIndexError)) finding(text);
}

std::string read_whole(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) finding("cannot read " + path);
  std::string text;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
  std::fclose(f);
  return text;
}

// A fixture of the source tree, read once.
const std::string& source_file(const std::string& path) {
  static std::map<std::string, std::string> read;
  auto it = read.find(path);
  if (it != read.end()) return it->second;
  return read.emplace(path, read_whole(path)).first->second;
}

// A run that ends normally leaves every class percentage and fraction a finite number: NaN or
// infinity there would reach the outputs of every cell it is in.
void check_class_grids(const ModelState& s) {
  for (const Array3<float>* grid : {&s.ACLASS_READ, &s.ACLASS_3D}) {
    if (!grid->allocated()) continue;
    const float* first = grid->data();
    const float* last = first + grid->dim1() * grid->dim2() * grid->dim3();
    if (!std::all_of(first, last, [](float v) { return std::isfinite(v); })) {
      finding(std::string("a run that ended normally left a number that is not finite in ") +
              grid->name());
    }
  }
}

// A run that ends normally has written no number that is not finite: NaN or Infinity in any file
// it wrote would reach the programs that read it. A word that the inputs hold themselves is left
// out (a text copied from them, such as a class name), and so is the run log, which lists the
// inputs and working values as they stand.
void check_written_files(const Files& inputs, std::string_view typed) {
  test::Words input_words = test::not_finite_words(typed);
  for (const auto& [name, text] : inputs) input_words.merge(test::not_finite_words(text));
  for (const auto& entry : std::filesystem::directory_iterator(private_folder())) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || inputs.contains(name) || name == "zel_info.txt") continue;
    const std::string line = test::line_not_finite(read_whole(entry.path().string()), input_words);
    if (!line.empty()) {
      finding("a run that ended normally wrote NaN or Infinity into " + name + ": " + line);
    }
  }
}

}  // namespace

void finding(std::string_view what) {
  std::fprintf(stderr, "zel fuzz finding: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

void run_reader(const std::function<void()>& reader) {
  try {
    reader();
  } catch (const Stop& stop) {
    check_stop_text(stop.what());
  } catch (const std::exception& e) {
    finding(std::string(kInternalError) + e.what());
  }
}

void run_whole(const Files& files, std::string_view typed) {
  const InPrivateFolder here;
  empty_folder();
  for (const auto& [name, text] : files) write(name, text);
  // The console reads a private copy of the typed text; what the run shows goes nowhere.
  std::string typed_copy(typed);
  std::FILE* in = typed_copy.empty() ? std::fopen("/dev/null", "r")
                                     : fmemopen(typed_copy.data(), typed_copy.size(), "r");
  std::FILE* out = std::fopen("/dev/null", "w");
  if (!in || !out) finding("cannot open the console files");
  bool normal_end = false;
  {
    const FixedClock clock("20240115", "093000.000");
    Runtime rt(clock, in, out);
    auto state = std::make_unique<ModelState>();
    const RunEnding ending = run_to_end(*state, rt, {});
    check_stop_text(ending.text);
    if (ending.status == 0) check_class_grids(*state);
    normal_end = ending.status == 0;
  }
  std::fclose(in);
  std::fclose(out);
  // The runtime is gone: every unit is flushed and closed.
  if (normal_end) check_written_files(files, typed);
}

std::string typed_for_answers_file(const Files& files) {
  std::string typed = files.contains("class_combine.csv") ? "\n" : "\ny\n";
  for (int i = 0; i < 200; ++i) typed += "n\n";
  return typed;
}

std::string enter_lines(int count) {
  return std::string(static_cast<std::size_t>(count), '\n');
}

Files run_on_4x3() {
  return {{"dora.map", source_file(ZEL_TEST_DATA "/maps/ensim_4x3.map")},
          {"zel_responses.txt", source_file(ZEL_FUZZ_DIR "/corpus/answers/nca_and_dem.txt")},
          {"nca.r2s", source_file(ZEL_FUZZ_DIR "/corpus/nca_r2s/over_4x3.r2s")},
          {"dem.r2s", source_file(ZEL_FUZZ_DIR "/corpus/dem_r2s/over_4x3.r2s")}};
}

void run_with_file(const std::string& name, std::string_view text) {
  Files files = run_on_4x3();
  files[name] = std::string(text);
  run_whole(files, typed_for_answers_file(files));
}

}  // namespace zel::fuzz
