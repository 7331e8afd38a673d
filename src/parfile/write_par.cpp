// The classic parameter file, layout version 9.5: the run time and date, the header rows, the
// river-class and land-class tables, the interception table and the limit rows. Written to
// new.par (or, for another program, basin/new.par or the caller's unit), or echoed into the run
// log.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <variant>

#include "model/unit_numbers.h"
#include "parfile/classic_layout.h"
#include "parfile/parfile.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"
#include "runtime/truncate.h"

namespace zel {

namespace {

// A table row holds one value per class in a line of at most 99 fields.
constexpr std::int32_t kMaxClasses = 99;

// Both counts are checked before any unit is opened or any text is built, so a set of 100
// land-cover classes stops the run here, before new.par is opened with replace.
void check_class_counts(const ModelState& s) {
  if (s.classcount > kMaxClasses) {
    stop_run("Program aborted in write_par: " + std::to_string(s.classcount) +
             " land-cover classes; the classic parameter file holds at most 99");
  }
  if (s.nrvr > kMaxClasses) {
    stop_run("Program aborted in write_par: " + std::to_string(s.nrvr) +
             " river classes; the classic parameter file holds at most 99");
  }
}

bool open_ok(Runtime& rt, int un, const std::string& name) {
  return rt.units.open(un, name, FileStatus::replace) == IoStatus::ok;
}

// Opens new.par, or basin/new.par for another program with `flag` 1 (the folder must exist);
// otherwise the caller's unit takes the table.
void open_new_par(const ModelState& s, Runtime& rt, int un, int flag) {
  // A program whose name starts with "zel" opens new.par in the working folder whatever `flag`
  // says. If that open fails, the unit is printed and the run stops.
  if (s.PROGRAM_NAME.first(3) == "zel") {
    if (open_ok(rt, un, "new.par")) return;
    rt.console.write_line(list_line("on unit=", un));
    rt.console.write_line("");
    stop_run(" Program aborted in write_par @ ~104");
  }
  // For any other program, a flag other than 1 opens nothing: the table goes to the unit as the
  // caller left it.
  if (flag != 1) return;
  if (open_ok(rt, un, (std::filesystem::path("basin") / "new.par").string())) return;
  show(rt.console, {" Error opening basin\\new.par file"});
  rt.console.write_line(list_line("on unit=", un));
  rt.console.write_line("");
  stop_run(" Program aborted in write_par @ ~111");
}

// The names and descriptions are copied into TITLE and title_comment before the text is built,
// because put_header_rows reads them back from the parameter set and not from header_rows().
void store_row_names(ParameterSet& p) {
  for (const HeaderRow& row : header_rows()) {
    p.TITLE(row.entry) = row.name;
    p.title_comment(row.entry) = row.description;
  }
  for (const TitleEntry& t : river_row_titles()) p.TITLE(t.entry) = t.name;
}

// The clock texts are cut at fixed offsets: time characters 0-1, 2-3 and 4-5 are joined by colons,
// so "143005" prints as 14:30:05. Date characters 0-3, 4-5 and 6-7 are joined by dashes. The
// braces end the first writer before the second is made on the same text.
void put_run_time(CheckedText& out, const Clock& clock) {
  const ClockReading reading = clock.read();
  const std::string& time = reading.time;
  const std::string& date = reading.date;
  {
    LayoutWriter w("('# runtime    ',2(A2,':'),A2)", out);
    w << time.substr(0, 2) << time.substr(2, 2) << time.substr(4, 2);
  }
  LayoutWriter w("('# rundate  ',A4,'-',A2,'-',A2)", out);
  w << date.substr(0, 4) << date.substr(4, 2) << date.substr(6, 2);
}

void put_header_rows(CheckedText& out, ModelState& s) {
  for (const HeaderRow& row : header_rows()) {
    put_whole_row(out, [&] {
      LayoutWriter w(row.layout, out);
      w << s.par.TITLE(row.entry);
      for_each_value(values_of(row.source, s), [&](const auto& v, std::int64_t) { w << v; });
      w << s.par.title_comment(row.entry);
    });
  }
}

// A positive title index writes TITLE(title). Otherwise a non-empty literal name is written as a
// five-character text. With neither, the row starts straight with its values.
void put_row_name(LayoutWriter& w, const ParameterSet& p, std::int32_t title,
                  std::string_view name) {
  if (title > 0) {
    w << p.TITLE(title);
  } else if (!name.empty()) {
    w << Text<5>(name);
  }
}

void put_class_tables(CheckedText& out, ModelState& s) {
  for (const TableRow& row : class_table_rows()) {
    put_whole_row(out, [&] {
      LayoutWriter w(row.layout, out);
      put_row_name(w, s.par, row.title, row.name);
      for_each_value(values_of(row.source, s), [&](const auto& v, std::int64_t) { w << v; });
      if (!row.trail.empty()) w << row.trail;
    });
  }
}

// One row per class: its name, then the capacities of the twelve months.
void put_interception_rows(CheckedText& out, ParameterSet& p, std::int32_t classcount) {
  // Class j takes its title from TITLE(50 + j), so three classes use 51, 52 and 53. H is indexed
  // by month first and class second.
  for (std::int32_t j = 1; j <= classcount; ++j) {
    put_whole_row(out, [&] {
      LayoutWriter w("(A5,12F5.2)", out);
      w << p.TITLE(50 + j);
      for (std::int64_t m = 1; m <= 12; ++m) w << p.H(m, j);
    });
  }
}

// A missing row throws logic_error. A row whose slots are not float makes std::get throw
// bad_variant_access.
Slots<float> real_slots(const ParamRow* row, ModelState& s) {
  if (!row) throw std::logic_error("a limit without its row in the parameter table");
  return std::get<Slots<float>>(row->locate(s));
}

void put_limit_rows(CheckedText& out, ModelState& s) {
  for (const LimitRows& rows : limit_rows()) {
    const LimitTriple triple = limit_triple(rows.parameter);
    const Slots<float> dlt = real_slots(triple.dlt, s);
    const Slots<float> low = real_slots(triple.low, s);
    const Slots<float> hgh = real_slots(triple.hgh, s);
    const Slots<float> value = std::get<Slots<float>>(values_of(rows.value, s).slots);
    // There is one row per land class (classcount), one per river class (nzel), or a single row.
    // Row i writes delta, low, high and value at index i in four E12.3 fields.
    const std::int32_t n = rows.per == LimitRows::Per::land_class    ? s.classcount
                           : rows.per == LimitRows::Per::river_class ? s.par.nzel
                                                                     : 1;
    for (std::int32_t i = 1; i <= n; ++i) {
      put_whole_row(out, [&] {
        LayoutWriter w("(A5,4(E12.3))", out);
        put_row_name(w, s.par, rows.title, rows.name);
        w << dlt(i) << low(i) << hgh(i) << value(i);
      });
    }
  }
}

void put_heading(CheckedText& out, const ParameterSet& p, std::int32_t entry) {
  put_whole_row(out, [&] {
    LayoutWriter w("(A80)", out);
    w << p.HEADING(entry);
  });
}

}  // namespace

void write_par(ModelState& s, Runtime& rt, int un, int flag) {
  check_class_counts(s);
  ParameterSet& p = s.par;
  p.itype = truncated_int(p.itype_real);
  // On the log unit the file is echoed between blank list lines, ver keeps its value and nothing
  // is opened. Any other unit gets ver 9.5 before it is opened.
  const bool echo = un == unit::log;
  if (echo) {
    rt.units.write(un, list_checked() + list_checked("echo the parameter file fln=", s.FLN(2)) +
                           list_checked());
  } else {
    p.ver = 9.5f;
    open_new_par(s, rt, un, flag);
  }
  store_row_names(p);

  // The whole text is built first and then written in one call. Headings 2 and 3 separate the
  // class tables from the interception rows, and those rows from the limit rows.
  const CheckedText text = build_text(rt, un, [&](CheckedText& out) {
    put_run_time(out, rt.clock);
    put_header_rows(out, s);
    put_class_tables(out, s);
    put_heading(out, p, 2);
    if (s.iopt == 2) show(rt.console, {"param 14"});
    put_interception_rows(out, p, s.classcount);
    put_heading(out, p, 3);
    put_limit_rows(out, s);
  });

  if (echo) {
    rt.units.write(un, text + list_checked() + list_checked());
    return;
  }
  // Only a non-log unit is closed here, and its file name is read before the close so that it can
  // still be printed.
  rt.units.write(un, text);
  show(rt.console, {" new.par file written"});
  const std::string file = rt.units.file_name(un);
  rt.units.close(un);
  rt.console.write_line(list_line("Closed unit=", un));
  rt.console.write_line(list_line("file name =", file));
  if (s.iopt == 2) show(rt.console, {"param before return @ 9989"});
}

}  // namespace zel
