// The section reader that every section of the parameter file runs: each line between the
// section's markers is compared with the section's rows of the table, and the first row whose
// keyword starts the line reads it.
#include <string>
#include <variant>

#include "parfile/line_reader.h"
#include "parfile/par_read.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// The items, then the row's (first) value, as one free-form line.
template <class... Items>
std::string line_with_first_value(const RowSlots& slots, const Items&... items) {
  return std::visit([&](const auto& values) { return list_line(items..., values(1)); }, slots);
}

void echo(ParRead& p, const ParamRow& row, const RowSlots& slots) {
  std::string line;
  switch (row.echo) {
    case Echo::none:
      return;
    case Echo::value:
      line = line_with_first_value(slots);
      break;
    case Echo::labelled:
      line = line_with_first_value(slots, row.label);
      break;
    case Echo::token_and_value:
      line = line_with_first_value(slots, fit(p.junk, row.keyword.size()));
      break;
  }
  p.rt.console.write_line(line);
}

// A failure stays in the section status until the check, whatever reads follow it: values read
// on after a bad one must not let the run go on with what the bad line left out. The bad line is
// named right after its echo, so that the modeller knows which line to mend whatever ends the
// run after it: the section check, a later line's read error or the row's own check.
void note_status(ParRead& p, IoStatus status, std::int32_t n) {
  if (status == IoStatus::ok) return;
  if (p.status == IoStatus::ok) p.status = status;
  p.rt.console.write_line(list_line("Warning: bad or missing value in line ", std::to_string(n),
                                    " of the par file (", p.junk,
                                    "): the values before it are kept"));
}

}  // namespace

void read_keyword_line(ParRead& p, const ParamRow& row, std::int32_t n) {
  const RowSlots slots = row.locate(p.s);
  LineSource line(p.lines(n), p.unit, p.file, n);
  const LineRead read = read_line_values(line, p.junk, slots, value_count(row, p.s));
  if (row.on_bad == OnBad::stop && read.status != IoStatus::ok) {
    read_failure(read.status, line, read.error);
  }
  echo(p, row, slots);
  if (row.on_bad != OnBad::stop) note_status(p, read.status, n);
  if (row.after) row.after(p, row);
}

void read_section_lines(ParRead& p, Section section) {
  const MarkerLines m = p.marker(section);
  const auto rows = section_rows(section);
  for (std::int32_t n = m.open + 1; n <= m.close - 1; ++n) {
    const std::string_view line = p.lines(n);
    for (const ParamRow& row : rows) {
      if (row.read && starts_with_padded(line, row.keyword, row.keyword.size())) {
        read_keyword_line(p, row, n);
        break;
      }
    }
  }
}

void read_section_and_close(ParRead& p, Section section, std::string_view label) {
  read_section_lines(p, section);
  p.rt.console.write_line(list_line(label, p.marker(section).close));
}

void check_section(ParRead& p, Section section) {
  if (p.status == IoStatus::ok) return;
  const SectionInfo& info = section_info(section);
  p.rt.console.write_line(list_line(info.error));
  p.rt.console.write_line("");
  p.rt.console.pause("hit enter to abort the program");
  stop_run(std::string(info.stop));
}

}  // namespace zel
