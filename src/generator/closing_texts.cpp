/*
 * Writes the closing texts to the console: a fixed disclaimer padded with blank free-form lines,
 * and a banner boxed to the width of its version row. Neither function keeps state, so they can be
 * called in any order.
 */
#include "generator/closing_texts.h"

#include <string>

#include "runtime/console_text.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

// A line that holds an empty text: the one blank that starts every free-form line.
void show_empty_text(Console& console) {
  console.write_line(list_line(""));
}

}  // namespace

void show_disclaimer(Console& console) {
  show(console, {"DISCLAIMER"});
  show_empty_text(console);
  show(console,
       {"The software and material furnished in connection herewith",
        "are furnished by their supplier and are accepted by the user",
        "upon the express understanding that the supplier makes no", "warranties, either"});
  for (int k = 0; k < 3; ++k) show_empty_text(console);
  show(console, {""});
  for (int k = 0; k < 2; ++k) show_empty_text(console);
}

void show_version_banner(Console& console, std::string_view version_row) {
  const std::size_t width = version_row.size();
  const std::string edge(width, '*');
  // A 56-character version row gives edges of 56 asterisks and framed rows of 54 spaces between
  // two asterisks.
  const std::string framed = "*" + std::string(width - 2, ' ') + "*";
  show(console, {edge, framed, version_row, framed, edge});
}

}  // namespace zel
