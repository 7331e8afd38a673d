/*
 * Resolves where a written line takes its values: a member locator gives its slots and their full
 * size, while a keyword is looked up in the parameter table, and a missing row throws logic_error.
 */
#include "parfile/par_writing.h"

#include <stdexcept>
#include <string>
#include <variant>

namespace zel {

SourceValues values_of(const Source& source, ModelState& s) {
  if (source.locate) {
    RowSlots slots = source.locate(s);
    const std::int64_t size = std::visit([](const auto& v) { return v.size; }, slots);
    return {slots, size};
  }
  const ParamRow* row = find_row(source.section, source.keyword);
  if (!row) {
    throw std::logic_error("no row of the parameter table for " + std::string(source.keyword));
  }
  return {row->locate(s), value_count(*row, s)};
}

}  // namespace zel
