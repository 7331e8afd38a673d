// What the two ways of settling the answers share: the 14 lines of the answers file
// zel_responses.txt, the limits of the outlet and inlet lists, and the settlement of the
// non-contributing-area answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_state.h"
#include "model/unit_numbers.h"
#include "runtime/runtime.h"

namespace zel {

inline constexpr int kAnswersUnit = unit::aux;
inline constexpr std::string_view kAnswersFile = "zel_responses.txt";

// The repeat counts k of the outlet and inlet lines, layout (A23,<k>I8), so that the count and
// its ranks fill exactly one line.
int outlet_line_repeat(const ModelState& s);
int inlet_line_repeat(const ModelState& s);

// The key of the split-type line differs between the file and the echo of a file read.
enum class SplitTypeKey { file, echo };

// The 14 lines of the answers file in their layouts, each ended by '\n': the text of the file
// and of its echo on the console.
CheckedText answers_lines(const ModelState& s, SplitTypeKey key);

// The most outlet and inlet grids a run can choose. Their lists hold one entry more, which stays
// 0 like every entry past the count, so that a step may look one entry past a full list.
inline constexpr std::int32_t kOutletGridLimit = 100;
inline constexpr std::int32_t kInletGridLimit = 99;

// Stops the run when `count` grids do not fit the `limit` of their list (or the count is
// negative).
void check_grid_count(std::string_view what, std::int32_t count, std::int32_t limit);

// The dialogue asks the questions of the settlement; a file read only applies its rules.
enum class Asking { questions, no_questions };
void settle_nca(ModelState& s, Runtime& rt, Asking asking);

// answers_file.cpp: the answers read from zel_responses.txt, checked, shown and confirmed.
void read_answers_file(ModelState& s, Runtime& rt);

// answers_dialogue.cpp: the questions on the console, then a new zel_responses.txt.
void ask_answers(ModelState& s, Runtime& rt);
// Writes the new answers file, opened by name so that a file moved away during the dialogue's
// last pause is left alone.
void write_answers_file(const ModelState& s, Runtime& rt);

}  // namespace zel
