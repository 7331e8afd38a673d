// The class table: class_combine.csv (version 2) or class_combine.txt (version 1) in the working
// folder regroups the map's classes into new classes. A counting pass reads every data line,
// checks the good ones against the map's classes and keeps them; the regrouping pass reads those
// lines again for their names and sums the map's percentages into the new classes.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/class_planes.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

using Text50 = Text<50>;

constexpr std::string_view kCsv = "class_combine.csv";
constexpr std::string_view kTxt = "class_combine.txt";

// Records [first, last) of a class table held in memory.
class TableRecords : public RecordSource {
 public:
  TableRecords(const std::vector<std::string>& records, std::string name, std::size_t first,
               std::size_t last)
      : records_(records), name_(std::move(name)), next_(first), last_(last) {}
  IoStatus next_record(std::string_view& record) override {
    if (next_ >= last_) return IoStatus::end_of_file;
    record = records_[next_++];
    return IoStatus::ok;
  }
  std::string describe() const override { return name_; }
  std::size_t next() const { return next_; }
  bool at_end() const { return next_ >= last_; }

 private:
  const std::vector<std::string>& records_;
  std::string name_;
  std::size_t next_, last_;
};

// A data line that the counting pass read without error.
struct TableLine {
  std::size_t first = 0, last = 0;  // the records its read took
  std::int32_t old_class = 0, new_class = 0;
};

struct ClassTable {
  std::string_view file;
  int version = 0;
  std::vector<std::string> records;
  std::vector<TableLine> lines;

  TableRecords source(std::size_t first, std::size_t last) const {
    return TableRecords(records, describe_unit(unit::aux, file), first, last);
  }
  // The line number (from 1) of the first record in [first, last) that holds anything.
  std::size_t line_number(std::size_t first, std::size_t last) const {
    for (std::size_t r = first; r < last; ++r) {
      if (records[r].find_first_not_of(" \t\r") != std::string::npos) return r + 1;
    }
    return first + 1;
  }
};

[[noreturn]] void refuse_table(const ClassTable& t, std::size_t line, const std::string& what) {
  stop_run("Program aborted: " + std::string(t.file) + " line " + std::to_string(line) + ": " +
           what);
}

void read_records(Runtime& rt, ClassTable& t) {
  rt.units.open_or_stop(unit::aux, t.file, FileStatus::old_file);
  RecordSource& src = rt.units.source(unit::aux);
  std::string_view record;
  IoStatus status;
  while ((status = src.next_record(record)) == IoStatus::ok) t.records.emplace_back(record);
  if (status != IoStatus::end_of_file) read_failure(status, src, "");
}

// A spreadsheet with a spare column exports an empty row as a line of commas. Such a line holds
// nothing to report, unlike a line with a name but no class numbers: it is made an empty line,
// which the reads pass over.
void clear_lines_of_empty_fields(ClassTable& t, std::size_t first) {
  for (std::size_t r = first; r < t.records.size(); ++r) {
    if (t.records[r].find_first_not_of(" ,\t\r") == std::string::npos) t.records[r].clear();
  }
}

// A good line must name classes that exist: an old class of the map (0 or below adds nothing)
// and a new class that the class arrays have room for, at most the map's class count.
void check_line(const ModelState& s, const ClassTable& t, const TableLine& l) {
  const std::int32_t classes = s.ntype + 1;
  const std::size_t line = t.line_number(l.first, l.last);
  if (l.old_class > classes) {
    refuse_table(t, line,
                 "old class " + std::to_string(l.old_class) + " is above the map's class count " +
                     std::to_string(classes));
  }
  if (l.new_class < 1 || l.new_class > classes) {
    refuse_table(t, line,
                 "new class " + std::to_string(l.new_class) + " is not a class from 1 to " +
                     std::to_string(classes) + " (the map's class count)");
  }
}

// Reads one data line into `l`: the given texts, then the two class numbers. A line that leaves
// either number empty fails like one that cannot be read: a spreadsheet row whose numbers were
// deleted would otherwise keep the numbers of the line before and count that class twice. The
// numbers in `l` are those read, and the line before's where none was.
template <class... Texts>
bool read_class_numbers(TableRecords& src, TableLine& l, Texts&... texts) {
  std::optional<std::int32_t> old_class, new_class;
  l.first = src.next();
  const IoStatus status = try_read_list(src, texts..., old_class, new_class);
  l.last = src.next();
  l.old_class = old_class.value_or(l.old_class);
  l.new_class = new_class.value_or(l.new_class);
  return status == IoStatus::ok && old_class && new_class;
}

void count_line(ModelState& s, ClassTable& t, const TableLine& l) {
  check_line(s, t, l);
  t.lines.push_back(l);
  s.combine_count = s.combine_count + 1;
  s.new_class_count = std::max(s.new_class_count, l.new_class);
}

void read_csv_title_lines(ModelState& s, Runtime& rt, TableRecords& src) {
  Text50 text;
  IoStatus status = try_read_list(src, text, s.class_combine_version);
  rt.console.write_line(list_line("class_combine_version ", s.class_combine_version));
  if (status != IoStatus::ok) {
    show(rt.console, {"Error on first line of the class_combine.csv file"});
    rt.console.write_line(list_line("values found", text, s.class_combine_version));
    stop_run("Progran aborted in zel @ 1410");
  }
  char titles = ' ';
  status = try_read_list(src, titles);
  if (status != IoStatus::ok) {
    show(rt.console, {"Error on 2nd line of the class_combine.csv file"});
    rt.console.write_line(list_line("iostat = ", iostat_code(status)));
    rt.console.write_line(list_line("values found:  ", text));
    stop_run("Progran aborted in zel @ 1416");
  }
  if (s.class_combine_version != 2) {
    stop_run("Program aborted: class_combine.csv line 1 gives version " +
             std::to_string(s.class_combine_version) + "; only version 2 can be read");
  }
}

void count_csv_lines(ModelState& s, Runtime& rt, ClassTable& t) {
  TableRecords src = t.source(0, t.records.size());
  read_csv_title_lines(s, rt, src);
  clear_lines_of_empty_fields(t, src.next());
  show(rt.console, {"", "Version 2 of the class_combine file found"});
  rt.units.write(unit::log, list_checked("old_class  new_class (assigned)"));
  TableLine l;
  while (!src.at_end()) {
    Text50 text1, text2;
    const bool read = read_class_numbers(src, l, text1, text2);
    if (!read) {
      show(rt.console,
           {"Error in version 2 class_combine.csv file", "Check there are no blanks in the names"});
      rt.console.write_line(list_line("Last looked at data line #", s.combine_count + 1));
      rt.console.write_line("");
    }
    rt.units.write(unit::log, list_checked(l.old_class, l.new_class));
    rt.console.write_line(list_line(l.old_class, l.new_class));
    if (read) count_line(s, t, l);
  }
  show(rt.console, {"", "In class_combine.csv:"});
  rt.console.write_line(
      list_line("classes found =", s.combine_count, "new_class_count=", s.new_class_count));
  rt.console.write_line("");
}

void count_txt_lines(ModelState& s, Runtime& rt, ClassTable& t) {
  clear_lines_of_empty_fields(t, 0);
  TableRecords src = t.source(0, t.records.size());
  show(rt.console, {"", "Version 1 of the class_combine file found"});
  rt.units.write(unit::log, list_checked("old_class  new_class (assigned)"));
  TableLine l;
  while (!src.at_end()) {
    const bool read = read_class_numbers(src, l);
    rt.units.write(unit::log, list_checked(l.old_class, l.new_class));
    if (read) count_line(s, t, l);
  }
  show(rt.console, {"", "In class_combine.txt:"});
  rt.console.write_line(list_line("classes found =", s.combine_count));
  rt.console.write_line(list_line("new_class_count=", s.new_class_count));
  rt.console.write_line("");
}

// The counting pass over the table found in the working folder; false when there is none.
bool count_table_lines(ModelState& s, Runtime& rt, ClassTable& t) {
  s.combine_count = 0;
  s.new_class_count = 0;
  if (UnitTable::exists(kCsv)) {
    t.file = kCsv;
    t.version = 2;
  } else if (UnitTable::exists(kTxt)) {
    t.file = kTxt;
    t.version = 1;
  } else {
    return false;
  }
  read_records(rt, t);
  if (t.version == 2) {
    count_csv_lines(s, rt, t);
  } else {
    count_txt_lines(s, rt, t);
  }
  if (s.combine_count == 0) {
    stop_run("Program aborted: " + std::string(t.file) + " has no data line that can be used");
  }
  return true;
}

void warn_of_count_mismatch(const ModelState& s, Runtime& rt) {
  const std::string bangs(45, '!');
  show(rt.console, {bangs, bangs, bangs, "# of entries in the class_combine.csv file ",
                    "greater than the # of entries in the shd file"});
  rt.console.write_line(list_line("     =", s.ntype + 1));
  show(rt.console, {"# of entries in the shd file is determined by",
                    "the # of classes present in the land cover map",
                    "# of entries in the class_combine & shd file must",
                    "be the same. Please edit the class_combine file", "", bangs,
                    "LOOKS LIKE THERE MAY NOT BE A CLASS_COMBINE.CSV FILE", "",
                    "YOU MAY CONTINUE WITHOUT ONE IF THE CLASSES ARE",
                    "ARRANGED IN THE PROPER ORDER IN THE MAP FILE"});
  rt.console.pause("Hit enter to continue               @ 1708");
}

void ask_to_check_table(Runtime& rt) {
  show(rt.console,
       {"please check this table carefully",
        "Make sure the numbers march up with the table in the ", "class_combine.csv file",
        "Warning: / are read as commas so change to _", std::string(44, '*')});
  rt.console.pause("waiting.....");
}

void log_classes_read(const ModelState& s, Runtime& rt) {
  rt.units.write(unit::log, list_checked("   Classes read:"));
  for (std::int32_t jj = 1; jj <= s.ntype + 1; ++jj) {
    rt.units.write(unit::log, list_checked("                            class no", jj));
    write_plane_rows(s, rt, s.ACLASS_READ, jj, "(<k>F5.0)", RowOrder::south_first);
  }
}

void log_new_classes(const ModelState& s, Runtime& rt) {
  rt.units.write(unit::log, list_checked());
  rt.units.write(unit::log, list_checked("New class count classes"));
  for (std::int32_t jj = 1; jj <= s.new_class_count; ++jj) {
    rt.units.write(unit::log, list_checked("                         newclass no", jj));
    write_plane_rows(s, rt, s.ACLASS_READ, jj, "(<k>F5.0)", RowOrder::north_first);
  }
}

// The title lines of the csv table again, each as its first text, on the console.
void show_csv_title_lines(Runtime& rt, const ClassTable& t) {
  TableRecords src = t.source(0, t.records.size());
  for (int n = 0; n < 2; ++n) {
    Text50 text;
    read_list(src, text);
    rt.console.write_line(list_line(text));
  }
}

// The name of the new class, from the records of its line alone.
void read_new_class_name(ModelState& s, const ClassTable& t, const TableLine& l) {
  TableRecords src = t.source(l.first, l.last);
  Text50 text1, text2;
  std::int32_t old_class = l.old_class, new_class = l.new_class;
  Text20 name = s.CLASS_NAME(l.new_class);
  const IoStatus status = t.version == 2
                              ? try_read_list(src, text1, text2, old_class, new_class, name)
                              : try_read_list(src, old_class, new_class, name);
  if (status != IoStatus::ok) {
    refuse_table(t, t.line_number(l.first, l.last),
                 "the line gives no name for new class " + std::to_string(l.new_class));
  }
  s.CLASS_NAME(l.new_class) = name;
}

void regroup(ModelState& s, Runtime& rt, const ClassTable& t) {
  // One plane for each new class, also when the table skips some of them. The number of lines
  // does not size it: lines of old class 0 add nothing, and a table of many such lines would
  // otherwise ask for a grid of the map per line.
  s.ACLASS_COMB.allocate(s.ycount, s.xcount, s.new_class_count,
                         "**Allocation failed  in zel @1158**");
  log_classes_read(s, rt);
  const CheckedText count = list_checked("There will be", s.ntype + 1, " classes in the shd file");
  rt.units.write(unit::log, count);
  rt.console.write_line(count.without_line_end());
  if (t.version == 2) show_csv_title_lines(rt, t);
  for (const TableLine& l : t.lines) {
    read_new_class_name(s, t, l);
    if (t.version == 2) {
      rt.console.write_line(list_line(l.old_class, l.new_class, s.CLASS_NAME(l.new_class)));
    }
    if (l.old_class >= 1) add_plane(s.ACLASS_COMB, l.new_class, s.ACLASS_READ, l.old_class);
  }
  for (std::int32_t k = 1; k <= s.new_class_count; ++k) {
    copy_plane(s.ACLASS_READ, k, s.ACLASS_COMB, k);
  }
  s.ntype = s.new_class_count - 1;
  log_new_classes(s, rt);
}

}  // namespace

void regroup_classes(ModelState& s, Runtime& rt) {
  ClassTable table;
  const bool found = count_table_lines(s, rt, table);
  rt.units.close(unit::aux);
  if (s.combine_count != s.ntype + 1) warn_of_count_mismatch(s, rt);
  ask_to_check_table(rt);
  if (found) regroup(s, rt, table);
  show(rt.console, {"", "End of map file reached and classes combined", ""});
}

}  // namespace zel
