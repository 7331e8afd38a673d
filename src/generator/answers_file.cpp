// The answers path: the 14 lines of zel_responses.txt read by position (each line's first token
// is its key, which is never compared), the named files checked, the answers shown and confirmed.
#include "generator/answers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

void check_map_file(const ModelState& s, Runtime& rt) {
  const bool found = UnitTable::exists(s.FN1.trimmed());
  rt.console.write_line(list_line(s.LINE.first(25), s.FN1.first(40)));
  if (found) return;
  rt.console.write_line(list_line("file:", s.FN1.first(60)));
  show(rt.console, {"not found - please check name"});
  stop_run("Program aborted @ 212");
}

// "na" means no par file; so does any name starting with n for the later phases, but only a
// name of exactly "na" escapes the test here.
void check_par_file(const ModelState& s, Runtime& rt) {
  if (s.FLN(2).first(3) == "na ") return;
  const bool found = UnitTable::exists(s.FLN(2).trimmed());
  rt.console.write_line(list_line(s.LINE.first(25), s.FLN(2).first(40)));
  if (found) return;
  show(rt.console, {"file not found - please check name"});
  stop_run("Program aborted @ 220");
}

// One read for the count and its ranks, which all stand on one line of the file.
void read_rank_line(RecordSource& in, ModelState& s, std::string_view what, std::int32_t limit,
                    std::int32_t& count, Array1<std::int32_t>& ranks) {
  ListReader r(in);
  r >> s.LINE >> count;
  if (r.status() == IoStatus::ok) check_grid_count(what, count, limit);
  for (std::int32_t i = 1; i <= count && r.status() == IoStatus::ok; ++i) r >> ranks(i);
  if (r.status() != IoStatus::ok) read_failure(r.status(), in, r.error_text());
}

void read_lines(ModelState& s, Runtime& rt, RecordSource& in) {
  read_list(in, s.LINE, s.version_no);
  read_list(in, s.LINE, s.FN1);
  check_map_file(s, rt);
  read_list(in, s.LINE, s.FLN(2));
  check_par_file(s, rt);
  read_list(in, s.LINE, s.author);
  read_rank_line(in, s, "outlet grids", kOutletGridLimit, s.no_outlets, s.LASTGRID);
  read_rank_line(in, s, "inlet grids", kInletGridLimit, s.no_inlets, s.INLETGRID);
  read_list(in, s.LINE, s.split);
  read_list(in, s.LINE, s.split_type);
  read_list(in, s.LINE, s.slopemin);
  read_list(in, s.LINE, s.nca_answer);
  read_list(in, s.LINE, s.nca_choice);
  read_list(in, s.LINE, s.nca_use);
  read_list(in, s.LINE, s.nca_classcount);
  read_list(in, s.LINE, s.dem_answer);
}

void show_answers_for_confirmation(const ModelState& s, Runtime& rt) {
  const CheckedText lines = answers_lines(s, SplitTypeKey::echo);
  show(rt.console, {""});
  rt.console.write_line(lines.without_line_end());
  show(rt.console, {
                       "",
                       "If these values are ok",
                       "please hit enter to continue",
                       "If not, hit ctrl_C & edit or delete zel_responses.txt",
                       "and relaunch this program.",
                       "",
                   });
  rt.console.pause("Waiting .............");
}

}  // namespace

void read_answers_file(ModelState& s, Runtime& rt) {
  rt.units.open_or_stop(kAnswersUnit, kAnswersFile, FileStatus::old_file);
  rt.units.rewind(kAnswersUnit);
  read_lines(s, rt, rt.units.source(kAnswersUnit));
  if (s.no_outlets == 0) s.LASTGRID(1) = 0;
  rt.units.close(kAnswersUnit);
  settle_nca(s, rt, Asking::no_questions);
  show_answers_for_confirmation(s, rt);
}

}  // namespace zel
