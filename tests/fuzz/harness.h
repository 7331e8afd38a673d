// What every fuzz target shares. A target hands one input to a reader, or to a whole run in a
// private working folder. The program's own stops are normal ends of a run; anything else is a
// finding, reported by abort() so that the fuzzer keeps the input: an exception that is not a
// stop, an index outside an array's bounds (a stop, but never a designed one), a fault the
// sanitizers catch, or a whole run that ends normally with NaN or infinity in its class grids or
// in any file it wrote (the run log aside).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "runtime/runtime.h"

namespace zel::fuzz {

// The fuzzer's input as text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Reports a finding and ends the process.
[[noreturn]] void finding(std::string_view what);

// Runs `reader`: a Stop ends it normally unless it is an index error; any other exception is a
// finding.
void run_reader(const std::function<void()>& reader);

// The files of one run: name and content.
using Files = std::map<std::string, std::string>;

// A whole run in the private working folder, emptied first, holding `files`; `typed` is what the
// user types on the console. A run that ends normally and leaves a class percentage or fraction
// that is not a finite number, or writes NaN or Infinity into a file other than the run log
// zel_info.txt, is a finding too (a word that the inputs hold themselves aside).
void run_whole(const Files& files, std::string_view typed);

// Console answers for a run on `files` that reads its answers from zel_responses.txt: Enter at
// the notices, yes to going on without class_combine.csv when `files` has none, then "n" at every
// later question and pause.
std::string typed_for_answers_file(const Files& files);

// `count` empty lines: Enter at every pause and question.
std::string enter_lines(int count);

// The inputs of a whole run on the 4 x 3 test map (keyword layout): the map, an answers file that
// asks for the non-contributing areas (choice 1, 50 %) and the DEM statistics, and nca.r2s and
// dem.r2s over the map.
Files run_on_4x3();

// A whole run on the 4 x 3 map whose input file `name` holds `text` instead.
void run_with_file(const std::string& name, std::string_view text);

}  // namespace zel::fuzz
