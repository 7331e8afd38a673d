// The answers of a run: the class_combine.csv question, the choice between the answers file and
// the console dialogue, the lines of the answers file, and the settlement of the
// non-contributing-area answers that both ways share.
#include "generator/answers.h"

#include <array>
#include <initializer_list>

#include "generator/phases.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// Keys are 30-character texts, of which the layouts A26 and A23 write the first columns.
using Key = Text<30>;

std::string_view trim_left(std::string_view s) {
  const std::size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}

// A number that overflows its field is written, after one blank, in a field just wide enough:
// asterisks in the file would stop the next run that reads it. Only a finite number overflows
// its field, so the wider edit needs no check.
CheckedText widened(std::string_view key_layout, std::string_view key, std::string_view number) {
  return {
      format(std::string("(") + std::string(key_layout) + ",1X,A)", Key(key), trim_left(number)) +
          "\n",
      {}};
}

CheckedText integer_line(std::string_view key, std::int32_t v) {
  CheckedText line = format_checked("(A26,I5)", Key(key), v);
  if (line.flaws.stars() == 0) return line;
  return widened("A26", key, format("(I20)", v));
}

CheckedText real_line(std::string_view key, float v) {
  CheckedText line = format_checked("(A30,F12.7)", Key(key), v);
  if (line.flaws.stars() == 0) return line;
  return widened("A30", key, format("(F60.7)", v));
}

// A name longer than the A40 field is written whole, or the next run would look for a file
// named by its first 40 characters.
CheckedText name_line(std::string_view key, std::string_view name) {
  const std::string_view whole = trim_right(name);
  if (whole.size() > 40) return format_checked("(A30,A)", Key(key), whole);
  return format_checked("(A30,A40)", Key(key), name);
}

CheckedText char_line(std::string_view key, char v) {
  return format_checked("(A30,A1)", Key(key), v);
}

CheckedText rank_line(std::string_view key, std::int32_t count, const Array1<std::int32_t>& ranks,
                      int repeat) {
  CheckedText out;
  const std::array<int, 1> counts{repeat};
  LayoutWriter w("(A23,<k>I8)", out, counts);
  w << Key(key) << count;
  for (std::int32_t i = 1; i <= count; ++i) w << ranks(i);
  w.finish();
  return out;
}

void ask_about_class_combine(ModelState& s, Runtime& rt) {
  if (UnitTable::exists("class_combine.csv")) return;
  show(rt.console, {
                       "class_combine.csv not found",
                       "Would you like to continue without this file?",
                       "If yes, classes will be transfereed to the shd file",
                       "in the same order as the map file. Not a good idea",
                       "unless you have reordered the classes in the map file",
                       " with glaciers (if present) wetland, water & impervious",
                       "as the last classes.",
                       "",
                       "y/n ?",
                   });
  read_list(rt.console.input(), s.LINE);
  if (s.LINE[0] == 'n') stop_run("Program aborted in zel @ 211");
}

// True when zel_responses.txt exists and starts with the key of the current layout.
bool answers_file_is_current(ModelState& s, Runtime& rt) {
  if (UnitTable::exists(kAnswersFile)) {
    show(rt.console, {"Found zel_responses.txt"});
    rt.units.open_or_stop(kAnswersUnit, kAnswersFile, FileStatus::old_file);
    // An empty file leaves LINE as it was, which leads to the dialogue.
    (void)try_read_list(rt.units.source(kAnswersUnit), s.LINE);
    rt.units.close(kAnswersUnit);
  } else {
    s.LINE = "junk";
    show(rt.console, {"zel_responses.txt  NOT found"});
  }
  return s.LINE.first(9) == "version_#";
}

void use_nca_share(ModelState& s, Runtime& rt, bool ask) {
  if (ask) {
    show(rt.console, {"What % of the nca would you like to use?", "acceptable range 0%-100%"});
    read_list(rt.console.input(), s.nca_use);
  }
  // A value that is not a number stops like one above the range.
  if (!(s.nca_use <= 100.0f)) stop_run("Program aborted @49");
  if (s.nca_use < 0.0f) stop_run("Program aborted @ 50");
  s.nca_effective = s.nca_use / 100.0f;
  s.nca_flag = true;
  s.nca_classcount = 0;
}

void split_nca_classes(ModelState& s, Runtime& rt, bool ask) {
  if (ask) {
    show(rt.console, {
                         "Would you like to split any classes into ",
                         "contributing and non-contributing?",
                         "You can only split the first `n` classes",
                         "in the shd file (not the map file)",
                         "e.g. if crops & grass are the first 2",
                         "you can split these by answering 2",
                         "If you want to split only the first one",
                         "enter 1  -  for no split, enter 0",
                         "3 is the maximum",
                         "How many?",
                     });
    read_list(rt.console.input(), s.nca_classcount);
  }
  // A count below 0 stops like one above 3: no class can be split a negative number of times.
  if (s.nca_classcount >= 4 || s.nca_classcount < 0) {
    show(rt.console, {"", "WHOAH!!!!", "3 is the maximum allowed"});
    stop_run("Program aborted at 920");
  }
  if (ask) {
    rt.console.write_line(
        list_line("You have elected to split", s.nca_classcount, " land cover classes"));
    show(rt.console, {""});
  }
}

void show_nca_choices(Console& console) {
  show(console, {
                    "",
                    "nca.r2s file found",
                    "You have 2 choices for using the non contr. area",
                    "1. simply reduce the value of frac for each cell",
                    "   by it`s % non-contributing",
                    "   No extra classes.",
                    "   nca(s) is (are) eliminated from the modelling",
                    "OR",
                    "2. divide up to 3 land cover classes into contr.",
                    "   and non-contr. using the % non-contr.",
                    "   These will be additional classes which need to be",
                    "   accounted for in the par file. Thus these nca`s",
                    "   can be made to contribute during very wet years",
                    "",
                    "Continue with adjustment of frac?",
                    "1 = choice # 1",
                    "2 = choice # 2",
                });
}

}  // namespace

int outlet_line_repeat(const ModelState& s) {
  return s.no_outlets + 1;
}

int inlet_line_repeat(const ModelState& s) {
  return s.no_inlets + 1;
}

CheckedText answers_lines(const ModelState& s, SplitTypeKey key) {
  const std::string_view split_type_key =
      key == SplitTypeKey::file ? "split_type_1~2" : "split_type_1|2";
  CheckedText out;
  for (const CheckedText& line : {
           integer_line("version_#", s.version_no),
           name_line("map_file_name", s.FN1),
           name_line("par_file_name", s.FLN(2)),
           name_line("initial", s.author),
           rank_line("no_outlets_&_locations", s.no_outlets, s.LASTGRID, outlet_line_repeat(s)),
           rank_line("no_inlets_&_locations", s.no_inlets, s.INLETGRID, inlet_line_repeat(s)),
           real_line("wetland_split_%", s.split),
           char_line(split_type_key, s.split_type),
           real_line("min_allowed_slope", s.slopemin),
           char_line("adjust_frac_y|n", s.nca_answer),
           integer_line("nca_choice_1|2", s.nca_choice),
           real_line("%_to_use(choice_1)", s.nca_use),
           integer_line("nca_classes(1-3)(choice_2)", s.nca_classcount),
           char_line("create_max|mean.r2c_y~n", s.dem_answer),
       }) {
    out += line;
  }
  return out;
}

void check_grid_count(std::string_view what, std::int32_t count, std::int32_t limit) {
  if (count >= 0 && count <= limit) return;
  stop_run("Program aborted in zel: the number of " + std::string(what) + " is " +
           std::to_string(count) + "; it must be 0 to " + std::to_string(limit));
}

void settle_nca(ModelState& s, Runtime& rt, Asking asking) {
  const bool ask = asking == Asking::questions;
  s.FLN(200) = "nca.r2s";
  if (s.nca_answer == 'y' && UnitTable::exists(s.FLN(200).trimmed())) {
    s.nca_effective = 1.0f;
    if (ask) {
      show_nca_choices(rt.console);
      read_list(rt.console.input(), s.nca_choice);
    }
    if (s.nca_choice == 1) {
      use_nca_share(s, rt, ask);
    } else if (s.nca_choice == 2) {
      split_nca_classes(s, rt, ask);
    } else {
      s.nca_classcount = 0;
    }
    return;
  }
  if (s.nca_answer == 'y') show(rt.console, {"", "WARNING:", "nca.2rs file not found", ""});
  s.nca_choice = 0;
  s.nca_classcount = 0;
  s.nca_use = 0.0f;
  show(rt.console, {"non-contributing areas will not be incorporated", "in the shed file", ""});
}

void settle_answers(ModelState& s, Runtime& rt) {
  ask_about_class_combine(s, rt);
  if (answers_file_is_current(s, rt)) {
    read_answers_file(s, rt);
  } else {
    ask_answers(s, rt);
  }
}

}  // namespace zel
