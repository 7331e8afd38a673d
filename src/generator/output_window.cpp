// The output window: on request, the blank rows and columns around the kept grids are left out of
// every gridded output. Two blank rows or columns stay as a border; the user may accept the
// proposed margins or enter all four by hand.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "generator/debug_pause.h"
#include "generator/phases.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

bool wants_trim(Runtime& rt) {
  show(rt.console,
       {"Would you like to remove blank rows & columns  y/n?",
        "Answer `n` if you want to use precit & tmp domain set up", "for the whole map file domain",
        "Answer `y` if you have created or will set up the ",
        "the precip & tmp files to match the sub-basin domain", ""});
  return rt.console.ask_char() == 'y';
}

// Two blank rows or columns stay as a border. A margin is a 2-byte integer: a blank border wider
// than it can hold is only partly removed.
std::int16_t proposed_margin(std::int32_t blank) {
  return static_cast<std::int16_t>(
      std::clamp<std::int32_t>(blank - 2, 0, std::numeric_limits<std::int16_t>::max()));
}

// The wholly blank rows along the southern and northern edges and columns along the western and
// eastern edges: none when no cell holds a kept grid.
void propose_margins(ModelState& s, Runtime& rt) {
  std::int32_t low_row = 0, high_row = 0, low_col = s.xcount + 1, high_col = 0;
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const std::int32_t* rank = s.RANK_2D.row(i);
    const std::int32_t* end = rank + s.xcount;
    const std::int32_t* first = std::find_if(rank, end, [](std::int32_t n) { return n > 0; });
    if (first == end) continue;
    const std::int32_t* last =
        std::find_if(std::make_reverse_iterator(end), std::make_reverse_iterator(rank),
                     [](std::int32_t n) { return n > 0; })
            .base();
    if (low_row == 0) low_row = i;
    high_row = i;
    low_col = std::min(low_col, static_cast<std::int32_t>(first - rank) + 1);
    high_col = std::max(high_col, static_cast<std::int32_t>(last - rank));
  }
  for (const char* prompt : {"7", "8", "9", "10"}) debug_pause(s, rt.console, prompt);
  if (low_row == 0) return;
  s.srows = proposed_margin(low_row - 1);
  s.nrows = proposed_margin(s.ycount - high_row);
  s.wcols = proposed_margin(low_col - 1);
  s.ecols = proposed_margin(s.xcount - high_col);
}

void show_margins(const ModelState& s, Runtime& rt) {
  show(rt.console, {"", "", "Grid size for the .shd file has been reduced by", ""});
  rt.console.write_line(list_line("No. of rows removed north side = ", s.nrows));
  rt.console.write_line(list_line("No. of rows removed south side = ", s.srows));
  rt.console.write_line(list_line("No. of columns removed west side = ", s.wcols));
  rt.console.write_line(list_line("No. of columns removed east side = ", s.ecols));
  show(rt.console,
       {"", "Do you wish to proceed with these numbers? y/n",
        "Use  n  if setting up a sub-basin and wish to use",
        "the same domain as the whole shd file and use the", "same precip & temperature files "});
}

void ask_margin(Runtime& rt, std::string_view prompt, std::int16_t& margin) {
  show(rt.console, {prompt});
  read_list(rt.console.input(), margin);
}

void refuse_negative(std::string_view name, std::string_view what, std::int16_t margin) {
  if (margin >= 0) return;
  stop_run("Program aborted in zel: " + std::string(name) + ", the number of " + std::string(what) +
           ", is " + std::to_string(margin) + "; it cannot be negative");
}

// Two opposite margins must leave at least one of the `count` rows or columns.
void refuse_empty_window(std::string_view names, std::string_view what, std::int32_t sum,
                         std::int32_t count) {
  if (sum < count) return;
  stop_run("Program aborted in zel: " + std::string(names) + ", the numbers of " +
           std::string(what) + ", add up to " + std::to_string(sum) +
           "; they must leave at least one of the " + std::to_string(count));
}

void ask_margins(ModelState& s, Runtime& rt) {
  show(rt.console, {"Use same numbers as for the whole domain", ""});
  ask_margin(rt, "How many rows to remove in the north?", s.nrows);
  ask_margin(rt, "How many rows to remove in the south?", s.srows);
  ask_margin(rt, "How many columns to remove in the west?", s.wcols);
  ask_margin(rt, "How many colums to remove in the east?", s.ecols);
  refuse_negative("nrows", "rows to remove in the north", s.nrows);
  refuse_negative("srows", "rows to remove in the south", s.srows);
  refuse_negative("wcols", "columns to remove in the west", s.wcols);
  refuse_negative("ecols", "columns to remove in the east", s.ecols);
  refuse_empty_window("nrows and srows", "rows to remove in the north and the south",
                      s.nrows + s.srows, s.ycount);
  refuse_empty_window("wcols and ecols", "columns to remove in the west and the east",
                      s.wcols + s.ecols, s.xcount);
}

void show_window(const ModelState& s, Runtime& rt) {
  rt.console.write_line(list_line("xcount=", s.xcount));
  rt.console.write_line(list_line("ycount=", s.ycount));
  rt.console.write_line("");
  rt.console.write_line(list_line("There will now be ", s.xcount - s.wcols - s.ecols, " columns"));
  rt.console.write_line(list_line(std::string(18, ' '), s.ycount - s.srows - s.nrows, " rows and"));
  show(rt.console, {"This is done to reduce the size of the output files", ""});
}

}  // namespace

void settle_output_window(ModelState& s, Runtime& rt) {
  const bool trim = wants_trim(rt);
  s.nrows = s.srows = s.wcols = s.ecols = 0;
  if (!trim) return;
  propose_margins(s, rt);
  if (s.nrows == 0 && s.srows == 0 && s.wcols == 0 && s.ecols == 0) return;
  show_margins(s, rt);
  if (rt.console.ask_char() == 'n') ask_margins(s, rt);
  show_window(s, rt);
}

}  // namespace zel
