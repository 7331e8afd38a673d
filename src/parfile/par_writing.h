// What the two parameter-file writers share: where a written line takes its values. Each line of
// their data tables names a row of the parameter table (the row the reader fills), or a member
// that no keyword fills (a count, a table with no line of its own), or a constant of the layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "model/model_state.h"
#include "parfile/parameter_table.h"
#include "runtime/runtime.h"
#include "runtime/stop.h"

namespace zel {

struct Source {
  Section section = Section::global;
  std::string_view keyword = {};  // the row of the parameter table, or else
  Locator locate = nullptr;       // the member itself (all its entries are written)
};

constexpr Source from_row(Section section, std::string_view keyword) {
  return {section, keyword, nullptr};
}
constexpr Source from_member(Locator locate) {
  return {Section::global, {}, locate};
}

// A constant of the layout, as a member that holds it.
template <std::int32_t V>
RowSlots constant_value(ModelState&) {
  static std::int32_t value = V;
  value = V;
  return Slots<std::int32_t>{&value, 1, 1, ""};
}
template <std::int32_t V>
constexpr Source constant() {
  return from_member(constant_value<V>);
}

// The storage of a source's values and how many of them a line carries: a row's count in this
// state (classcount, nrvr or 1), or all entries of a member.
struct SourceValues {
  RowSlots slots;
  std::int64_t count = 0;
};
SourceValues values_of(const Source& source, ModelState& s);

// Each of the `count` values, class 1 first, given to `put(value, j)`.
template <class Put>
void for_each_value(const SourceValues& v, Put&& put) {
  std::visit(
      [&](const auto& slots) {
        for (std::int64_t j = 1; j <= v.count; ++j) put(slots(j), j);
      },
      v.slots);
}

// The writers build the whole file in memory and write it at the end; a stop part way (an array
// the caller left unallocated) must still leave on disk the lines built before it, as a writer
// that wrote line by line would have.

// Runs `put`, which appends one row (its records) to `out`. A stop part way takes back what the
// row had appended, so that `out` only ever holds whole rows.
template <class Put>
void put_whole_row(CheckedText& out, Put&& put) {
  const std::size_t start = out.text.size();
  try {
    put();
  } catch (const Stop&) {
    out.cut(start);
    throw;
  }
}

// Returns the text that `build(out)` builds. A stop part way first writes what was built on unit
// `un`, then goes on; a failure of that write ends the run in its place, as any write does.
template <class Build>
CheckedText build_text(Runtime& rt, int un, Build&& build) {
  CheckedText out;
  try {
    build(out);
  } catch (const Stop&) {
    if (!out.text.empty()) rt.units.write(un, out);
    throw;
  }
  return out;
}

}  // namespace zel
