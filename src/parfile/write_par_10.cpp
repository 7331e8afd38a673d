// The keyword parameter file, layout version 10.1: the file-type line, the creation date, the
// comment lines kept from the file read, then the parameter sections and the limit sections.
#include <cstdint>
#include <string>
#include <type_traits>

#include "parfile/keyword_layout.h"
#include "parfile/parfile.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

// Lines for k 25 or 26 are written only for that file slot. Sublimation mode 1 picks the factor
// lines and any other mode the rate lines, so each file gets one kind and never both.
bool holds(When when, const ModelState& s, int k) {
  switch (when) {
    case When::always:
      return true;
    case When::k_is_25:
      return k == 25;
    case When::k_is_26:
      return k == 26;
    case When::sublimation_factor:
      return s.par.sublimation_mode == 1;
    case When::sublimation_rate:
      return s.par.sublimation_mode != 1;
  }
  return false;
}

// Value j of a line, as written. The products are single-precision, for the file only.
float written(float v, Value value, const ModelState& s, int k, std::int64_t j) {
  // A per_day value is multiplied by 24 unless sublimation_mode is 1, so 0.1 is written as 2.4.
  // For slot 26, interception values are scaled by FRATIO(j): 2.0 with FRATIO 0.5 gives 1.0. In
  // that slot the fratio values themselves are written as 1.0.
  switch (value) {
    case Value::as_held:
      break;
    case Value::per_day:
      return s.par.sublimation_mode == 1 ? v : v * 24.0f;
    case Value::interception:
      return k == 26 ? v * s.par.FRATIO(j) : v;
    case Value::fratio:
      return k == 26 ? 1.0f : v;
  }
  return v;
}

void put_line(CheckedText& out, const KeyLine& line, ModelState& s, int k) {
  // Text and label lines are written whatever their condition: the condition is tested only for
  // value lines.
  switch (line.kind) {
    case KeyLine::Kind::text:
      (out.text += line.lead) += '\n';
      return;
    case KeyLine::Kind::label:
      out += list_checked(line.lead);
      return;
    case KeyLine::Kind::values:
      break;
  }
  if (!holds(line.when, s, k)) return;
  const SourceValues v = values_of(line.source, s);
  const int counts[] = {static_cast<int>(v.count)};
  LayoutWriter w(line.layout, out, counts);
  w << line.lead;
  // Only float values pass through written(); integers and texts reach the writer as held.
  for_each_value(v, [&](const auto& x, std::int64_t j) {
    if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>) {
      w << written(x, line.value, s, k, j);
    } else {
      w << x;
    }
  });
  w << line.trail;
  w.finish();
}

void put_sections(CheckedText& out, std::span<const KeySection> sections, ModelState& s, int k) {
  for (const KeySection& section : sections) {
    for (const KeyLine& line : section.lines) {
      put_whole_row(out, [&] { put_line(out, line, s, k); });
    }
    // A section's hook runs once all of its lines have been written, and before the next section
    // starts.
    if (section.after) section.after(s);
  }
}

void open_file(Runtime& rt, int un, const Text256& name) {
  if (rt.units.open(un, name.view(), FileStatus::replace) == IoStatus::ok) return;
  rt.console.write_line(list_line(" Error opening", name));
  rt.console.write_line(list_line("on unit=", un));
  show(rt.console,
       {"", "When this happens, output files ended up read only",
        "Delete all files in the debug directory & ", "delete all most recent output files in the ",
        "results directory and try again", ""});
  stop_run(" Program aborted in write_par_10 @ ~104");
}

// The one write whose failure the writer reports itself: the file may be read only.
void write_file_type_line(Runtime& rt, int un, const ParameterSet& p, const Text256& name) {
  // This line is written to the unit on its own through try_write, ahead of the built text. A
  // nonzero status is printed with the write-protect hint, and then the run stops.
  const int ios =
      rt.units.try_write(un, format_checked("(A11,A19,F10.2,A)", ":FileType, ", "TalveronParameter",
                                            p.ver, ",# parameter file version number"));
  if (ios == 0) return;
  rt.console.write_line(list_line("ios = ", ios));
  rt.console.write_line(list_line("error writing ", name));
  show(rt.console, {"Check if files in results are write protect"});
  stop_run("program aborted in write_par @ 160");
}

void put_creation_date(CheckedText& out, const Clock& clock) {
  const ClockReading reading = clock.read();
  const std::string& date = reading.date;
  const std::string& time = reading.time;
  LayoutWriter w("(':CreationDate ,',A4,'-',A2,'-',A2,'  ',2(A2,':'),A2)", out);
  w << date.substr(0, 4) << date.substr(4, 2) << date.substr(6, 2) << time.substr(0, 2)
    << time.substr(2, 2) << time.substr(4, 2);
  w.finish();
}

}  // namespace

void write_par_10(ModelState& s, Runtime& rt, int un, int k) {
  ParameterSet& p = s.par;
  p.itype = truncated_int(p.itype_real);
  p.ver = 10.1f;
  // Slot 0 names no file: the caller opened the unit.
  const Text256 name = k == 0 ? Text256() : p.FILENAME(k);
  if (k != 0) open_file(rt, un, name);
  write_file_type_line(rt, un, p, name);

  const CheckedText text = build_text(rt, un, [&](CheckedText& out) {
    put_creation_date(out, rt.clock);
    // Each kept comment goes in a 72-character field. A count of 0 writes none.
    for (std::int32_t i = 1; i <= p.parfile_comment_count; ++i) {
      put_whole_row(out, [&] {
        LayoutWriter w("(A72)", out);
        w << p.PARFILECOMMENT(i);
      });
    }
    put_sections(out, parameter_sections(), s, k);
    put_sections(out, limit_sections(), s, k);
  });
  // The unit is closed after the write for every k, including 0, so a unit the caller opened is
  // closed here too.
  rt.units.write(un, text);
  rt.units.close(un);

  rt.console.write_line(list_line(name.first(50), "written"));
  if (s.iopt == 2) show(rt.console, {"param before return @ 9989"});
}

}  // namespace zel
