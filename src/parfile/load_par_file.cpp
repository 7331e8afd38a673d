// The parameter file found, opened and held in memory as numbered lines, with the line of every
// section marker and the comment lines that stand before the global parameters.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"
#include "runtime/text.h"

namespace zel {

namespace {

constexpr std::int32_t kMaxComments = 100;

// Sets the presets and a ddsflg of 0 before the file is opened, so a later override or file value
// replaces them; itype_real holds itype as a float.
void set_entry_values(ParameterSet& p) {
  p.par_presets(1) = 2.478f;
  p.par_presets(2) = 999.0f;
  p.par_presets(3) = 1.35f;
  p.ddsflg = 0;
  p.itype_real = static_cast<float>(p.itype);
}

// The name is tested trimmed, but the message shows only its first 40 characters.
void stop_when_missing(ParRead& p, const Text256& name) {
  if (UnitTable::exists(name.trimmed())) return;
  p.rt.console.write_line("");
  show(p.rt.console, {"Fatal error", "Attempting to open the par file"});
  p.rt.console.write_line(list_line("file name ", name.first(40)));
  show(p.rt.console, {"but it is not found (in this location)",
                      "check for correct keyword and/or file name", ""});
  stop_run("Program aborted in read_par_parser @ 280");
}

void open_par_file(ParRead& p, const Text256& name) {
  // The open's outcome is kept in the section status, which the later section checks read.
  p.status = p.rt.units.open(p.unit, name.view(), FileStatus::unknown);
  if (p.status != IoStatus::ok) {
    p.rt.console.write_line(list_line(" Error opening", name.first(40)));
    p.rt.console.write_line(list_line("on unit=", p.unit));
    p.rt.console.write_line("");
    stop_run(" Program aborted in read_par_parser @ 289");
  }
  p.rt.console.write_line(list_line("Opened unit", p.unit, "fln=", name.first(30)));
}

// A tab counts as a blank, so that a tab after a keyword or a marker reads as a blank does.
std::string_view with_blanks(std::string_view line, std::string& buffer) {
  // A line without a tab is returned as it stands. Otherwise the shared buffer is overwritten, so
  // the view returned is good only until the next call.
  if (line.find('\t') == std::string_view::npos) return line;
  buffer.assign(line);
  for (char& c : buffer) {
    if (c == '\t') c = ' ';
  }
  return buffer;
}

// The markers in the order they are compared: each section's opening before its closing marker.
void index_marker(ParRead& p, std::string_view line, std::int32_t n) {
  // Only a line with ':' in its first column can be a marker.
  if (line.empty() || line[0] != ':') return;
  for (const SectionInfo& info : sections()) {
    MarkerLines& m = p.marker(info.section);
    // Opening markers are compared over the section's set column count and closing markers over
    // their own length, so text after a closing marker still matches. A marker that appears twice
    // keeps the later line number.
    if (starts_with_padded(line, info.open, static_cast<std::size_t>(info.open_columns))) {
      m.open = n;
      return;
    }
    if (starts_with_padded(line, info.close, info.close.size())) {
      m.close = n;
      return;
    }
  }
}

}  // namespace

// Lines are stored back to back without separators; ends_ holds each line's end offset.
void ParLines::add(std::string_view line) {
  text_ += line;
  ends_.push_back(text_.size());
}

std::string_view ParLines::operator()(std::int32_t n) const {
  if (n < 1 || n > count()) index_error("LINE", n, count());
  const std::size_t begin = n == 1 ? 0 : ends_[static_cast<std::size_t>(n) - 2];
  return std::string_view(text_).substr(begin, ends_[static_cast<std::size_t>(n) - 1] - begin);
}

bool starts_with_padded(std::string_view line, std::string_view text, std::size_t columns) {
  for (std::size_t i = 0; i < columns; ++i) {
    // Columns past the end of either side count as blanks, so "ab" matches "ab" over 4 columns.
    const char have = i < line.size() ? line[i] : ' ';
    const char want = i < text.size() ? text[i] : ' ';
    if (have != want) return false;
  }
  return true;
}

// From the start of the file, wherever the unit stood.
void load_lines(ParRead& p) {
  // Lines and markers are cleared first, so a second load does not add to the first.
  p.lines = ParLines();
  p.markers = {};
  p.rt.units.rewind(p.unit);
  RecordSource& src = p.rt.units.source(p.unit);
  std::string buffer;
  while (!p.rt.units.at_end(p.unit)) {
    // The load stops before the line count would pass the largest int32 and could no longer be
    // numbered.
    if (p.lines.count() == std::numeric_limits<std::int32_t>::max()) {
      stop_run("The par file has more lines than the program can number: " +
               std::to_string(p.lines.count()) + " lines are read");
    }
    std::string_view record;
    const IoStatus st = src.next_record(record);
    if (st != IoStatus::ok) read_failure(st, src, "");
    const std::string_view line = with_blanks(record, buffer);
    p.lines.add(line);
    index_marker(p, line, p.lines.count());
  }
}

void open_and_load(ParRead& p, int fn) {
  set_entry_values(p.s.par);
  const Text256& name = p.s.FLN(fn);
  p.file = std::string(name.trimmed());
  stop_when_missing(p, name);
  open_par_file(p, name);
  load_lines(p);
  // The unit is rewound again, leaving it at the start of the file after the lines are held in
  // memory.
  p.rt.units.rewind(p.unit);
  p.rt.console.write_line(list_line("GlobalParLine - line", p.marker(Section::global).open));
  keep_comment_lines(p);
}

void keep_comment_lines(ParRead& p) {
  ParameterSet& par = p.s.par;
  const std::int32_t last = p.marker(Section::global).open;
  // Without a global marker, last is 0 and no line is shown or kept.
  for (std::int32_t n = 1; n <= last; ++n) {
    const std::string_view line = p.lines(n);
    p.rt.console.write_line(list_line(fit(line, 50)));
    if (line.empty() || line[0] != '#') continue;
    // Past 100 kept comments, every further '#' line shows the warning and waits, not just the
    // first one.
    if (par.parfile_comment_count < kMaxComments) {
      ++par.parfile_comment_count;
      Text<72>& comment = par.PARFILECOMMENT(par.parfile_comment_count);
      comment = line;
      p.rt.console.write_line(list_line(comment));
    } else {
      show(p.rt.console,
           {"max number of comments in the parfile ", "GlobalParameter section exceeds 100",
            "Rest of comments are not passed on"});
      p.rt.console.pause("Hit enter to continue");
    }
  }
}

}  // namespace zel
