// Messages on the console, a line each. Each text is one free-form line (which starts with a
// blank); an empty text is a blank line.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/console.h"
#include "runtime/freeform.h"

namespace zel {

inline void show(Console& console, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    console.write_line(line.empty() ? std::string() : list_line(line));
  }
}

}  // namespace zel
