// The keyword parameter file as the writer lays it out: its sections in file order, each a data
// table of lines. A line is a text alone (the section markers, "#" separators and group
// comments), a free-form label, or a keyword line: its lead text, the values of its source in
// the line's layout, and its trail, written when its condition holds.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/model_state.h"
#include "parfile/par_writing.h"

namespace zel {

// Layouts of the keyword lines: the lead text, the values, the trail.
inline constexpr std::string_view kInteger = "(A,I7,A)";
inline constexpr std::string_view kReal = "(A,F10.3,A)";
inline constexpr std::string_view kLapseRate = "(A,F10.6,A)";
inline constexpr std::string_view kCount = "(A,I12,A)";
inline constexpr std::string_view kLimit = "(A,G12.3,A)";
// One value per class (land-cover or river class), each followed by its separator.
inline constexpr std::string_view kClassG = "(A,<k>(G12.3,','),A)";
inline constexpr std::string_view kClassF = "(A,<k>(F12.3,','),A)";
inline constexpr std::string_view kClassI = "(A,<k>(I12,','),A)";
inline constexpr std::string_view kNames = "(A,<k>(A10,'  ,'),A)";

// When a keyword line is written, beside always: for the slot k of the call, or for the
// sublimation parameter the set holds.
enum class When : std::uint8_t { always, k_is_25, k_is_26, sublimation_factor, sublimation_rate };

// What is written for each value.
enum class Value : std::uint8_t {
  as_held,
  per_day,       // times 24 unless the set holds the sublimation factor (rates are kept per hour)
  interception,  // for k 26, times the class's interception capacity multiplier
  fratio,        // for k 26, 1.0 for every class
};

struct KeyLine {
  enum class Kind : std::uint8_t { text, label, values };
  Kind kind;
  std::string_view lead;
  Source source = {};
  std::string_view layout = {};
  std::string_view trail = {};
  When when = When::always;
  Value value = Value::as_held;
};

constexpr KeyLine text(std::string_view t) {
  return {KeyLine::Kind::text, t};
}
constexpr KeyLine label(std::string_view t) {
  return {KeyLine::Kind::label, t};
}
constexpr KeyLine line(std::string_view lead, Source source, std::string_view layout,
                       std::string_view trail = {}, When when = When::always,
                       Value value = Value::as_held) {
  return {KeyLine::Kind::values, lead, source, layout, trail, when, value};
}

// A section: its lines and the step the writer takes after them.
struct KeySection {
  std::span<const KeyLine> lines;
  void (*after)(ModelState&) = nullptr;
};

// From the global parameters to the interception capacity table, after which the monthly
// evapotranspiration table is cleared.
std::span<const KeySection> parameter_sections();
// From the global snow limits to the snow limits, the end of the file.
std::span<const KeySection> limit_sections();

}  // namespace zel
