// The dialogue path: the questions asked on the console when no answers file of the current
// layout is found, then a new zel_responses.txt (layout version 4) that the next run reads.
#include <span>
#include <string>

#include "generator/answers.h"
#include "generator/run_files.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// This is written as the first answer, under the key version_#. answers_file_is_current checks
// only that a file starts with that key, not this number.
constexpr std::int32_t kAnswersVersion = 4;

// Reads one free-form answer from the console into `answer`. The dialogue uses it for names,
// counts and characters alike.
template <class T>
void ask(Runtime& rt, T& answer) {
  read_list(rt.console.input(), answer);
}

// A real answer goes into zel_responses.txt as typed: one that is not a finite number ("nan",
// "inf", beyond single precision) is as unreadable as "abc".
void ask_finite(Runtime& rt, float& answer) {
  // A span of one element lets the reader of several values serve a single answer, with the
  // finite-only rule applied to it.
  read_values(rt.console.input(), std::span<float>(&answer, 1), Reals::finite);
}

// Opens zel_responses.txt with status unknown at the start of the dialogue, and stops the run with
// the reason when it cannot. write_answers_file closes the unit and opens the name afresh before
// anything is written.
void open_new_answers_file(Runtime& rt) {
  // settle_answers runs the dialogue only when no file starting with version_# was found. A file
  // still present here is therefore of an older layout.
  if (UnitTable::exists(kAnswersFile))
    show(rt.console, {"Old format zel_responses.txt file found"});
  show(rt.console, {"Please create a new file by answering the following:"});
  std::string why;
  if (rt.units.open(kAnswersUnit, kAnswersFile, FileStatus::unknown, &why) != IoStatus::ok) {
    show(rt.console, {"Problem opening zel_responses.txt", ""});
    stop_run(stop_text_with_open_failure("Program aborted in zel @ 247", kAnswersUnit, kAnswersFile,
                                         why));
  }
  show(rt.console, {"Opened zel_responses.txt", ""});
}

// These three names are answered first, because ask_answers compares them with the run's outputs
// before any further question is asked.
void ask_files_and_author(ModelState& s, Runtime& rt) {
  show(rt.console, {"Enter the basin (map) file name:"});
  ask(rt, s.FN1);
  show(rt.console, {
                       "Enter the parameter (par) file name ONLY",
                       "if you need a dora_par.r2c file for KESTOVAN",
                       "other wise, enter:    na",
                   });
  ask(rt, s.FLN(2));
  show(rt.console, {""});
  show(rt.console, {"Enter your name or initials"});
  ask(rt, s.author);
}

// The count of a list of grids, refused at once when the list cannot hold it.
void ask_grid_count(Runtime& rt, std::string_view what, std::int32_t limit, std::int32_t& count) {
  // The count is checked before any rank is asked. A count above the limit therefore stops the run
  // before the loop in ask_outlets or ask_inlets fills entries past the list's size.
  ask(rt, count);
  check_grid_count(what, count, limit);
  show(rt.console, {""});
}

// True when the record holds only blanks or tabs from the 0-based `column` on, or ends before it.
// For "  1482", column 5 holds '2', so the entry is refused; " 1482" has nothing from column 5 on.
bool blank_from(std::string_view record, std::size_t column) {
  return column >= record.size() ||
         record.find_first_not_of(" \t", column) == std::string_view::npos;
}

// A rank typed within the first five columns, layout (I5). An entry that goes on past column 5
// would be cut, and a blank line would read as rank 0: both are refused.
std::int32_t ask_rank(Runtime& rt, std::string_view what, std::int32_t i) {
  // The answer is taken as a whole record rather than read free-form, so its columns can be
  // checked before the fixed read.
  RecordSource& in = rt.console.input();
  std::string_view typed;
  const IoStatus status = in.next_record(typed);
  if (status != IoStatus::ok) read_failure(status, in, "");
  // The copy gets a line end appended for the field source, and it is quoted whole in the stop
  // message.
  const std::string entry(typed);
  std::int32_t rank = 0;
  if (blank_from(entry, 5)) {
    // Given with its line end, an empty line is still a record, read as 0.
    StringSource field(entry + '\n', in.describe());
    // (I5) reads only the first five columns. A blank field gives 0, so a blank line fails the
    // test below, as does a rank of 0 or less.
    read_fixed(field, "(I5)", rank);
    if (rank >= 1) return rank;
  }
  // Reached for text past column 5 and for any rank below 1. The message names the list and the
  // entry number, e.g. "outlet grid #2".
  stop_run("Program aborted in zel: " + std::string(what) + " #" + std::to_string(i) +
           " must be a rank of 1 or more within the first five columns, not '" + entry + "'");
}

// Asks the number of sub-watersheds and then one rank per outlet, into LASTGRID(1..no_outlets).
void ask_outlets(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "Once you have a shd file for the whole domain",
                       "you can extract sub-watersheds to run on their own",
                       "I.e. you can remove downstream grids from the modelling",
                       "Load the shd file for the whole domain",
                       "into GreenKenue and note the rank(s)",
                       "of the location(s) where you would like an outlet -",
                       "normally at streamflow locations but not necessarily so",
                       "Enter the number of sub-watersheds",
                       "(to NOT remove downstream gridsenter 0)",
                   });
  ask_grid_count(rt, "outlet grids", kOutletGridLimit, s.no_outlets);
  show(rt.console, {
                       "Enter the outlet grid rank(s) you would ",
                       "like included in the simulation",
                       "These should NOT be the receiving grids!!!!",
                       "",
                   });
  rt.console.write_line(list_line("Please enter the rank of", s.no_outlets, " outlet(s):"));
  show(rt.console, {"", "example:  1482", "example:  1043", "example:  1899", ""});
  // With no outlets, the first entry is the one a step past the empty list reads. Setting it to 0
  // keeps the rule that every entry past the count holds 0.
  if (s.no_outlets == 0) s.LASTGRID(1) = 0;
  for (std::int32_t i = 1; i <= s.no_outlets; ++i) {
    rt.console.write_line(list_line("enter outlet grid #", i));
    s.LASTGRID(i) = ask_rank(rt, "outlet grid", i);
  }
}

// Asks the number of inlet grids and then one rank per inlet, into INLETGRID(1..no_inlets), with
// the same checks as the outlets.
void ask_inlets(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "Similarly,",
                       "Upstream watersheds can be removed from the modelling",
                       "Enter the number of inlet grids",
                       "To use the all upstream watershes enter 0",
                       "OR enter the no of grids where upstream area is NOT",
                       "to be modelled:",
                   });
  ask_grid_count(rt, "inlet grids", kInletGridLimit, s.no_inlets);
  show(rt.console, {
                       "Enter the inlet grid rank(s) you would ",
                       "like to use for the simulation",
                       "These would normally be streamgage locations",
                       "where you could add inflow to be routed downstream",
                       "using either the str or div files",
                       "",
                   });
  rt.console.write_line(list_line("Please enter the rank of", s.no_inlets, " inlet(s) "));
  show(rt.console, {"", " example:   482", " example:    43", " example:    99", ""});
  // Each rank has its own prompt, numbered from 1, so a refused entry is reported with its number.
  for (std::int32_t i = 1; i <= s.no_inlets; ++i) {
    rt.console.write_line(list_line("enter inlet grid #", i));
    s.INLETGRID(i) = ask_rank(rt, "inlet grid", i);
  }
  show(rt.console, {""});
}

// Only '1' or '2' is kept. Any other character is shown back, replaced by '1' and followed by a
// pause, and that '1' is what the answers file records.
void ask_split_type(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "",
                       "NEW  June 22/11",
                       "Wetland split options:",
                       "Option 1: Old way - split % of wetland - 1% minimum",
                       "Option 2: New way - split % =  max % wetland coupled",
                       "                  - wetland >  split % not coupled",
                       "                  - wetland <= split % all coupled",
                       "",
                       "Enter 1 or 2",
                   });
  // Only a single character is taken for the answer, not a free-form value.
  s.split_type = rt.console.ask_char();
  rt.console.write_line(list_line("You have entered ", s.split_type));
  if (s.split_type == '1' || s.split_type == '2') return;
  show(rt.console, {"invaled answer", "default = 1 assumed"});
  s.split_type = '1';
  show(rt.console, {"Please edit zel_response.txt to correct this"});
  rt.console.pause("Hit enter to continue with this entry");
}

// The split type is asked only for a split above 0. For 0, or anything not above it, split_type is
// set to '1', so the file always holds 1 or 2.
void ask_wetland_split(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "Enter the split: % of wetland coupled to channel",
                       "only if you have two identical sets of wetland ",
                       "land cover grids as the 2 classes before the ",
                       "water class in the land use section of the map file",
                       "Enter 0 if you have just 1 block of wetland cover",
                       "",
                       "Split = ?",
                   });
  ask_finite(rt, s.split);
  if (s.split > 0.0f) {
    ask_split_type(s, rt);
  } else {
    s.split_type = '1';
  }
}

void ask_slopemin(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "",
                       " Often DEM have flat spots filled and you end up with",
                       " unwanted flat spots in your river profile",
                       " It causes severe flattening of the hydrographs",
                       " Enter the minimum allowable river slope",
                       " that you have in your sustem - e.g. 0.0001",
                       " Min accepted value = 0.0000001",
                       " Max value accepted is 1.0 (45 degrees!)",
                       "",
                   });
  // Written as given, before it is limited.
  ask_finite(rt, s.slopemin);
}

// settle_nca with Asking::questions asks the nca choice and its follow-up only when the answer is
// 'y' and nca.r2s exists. Otherwise it clears the choice, the class count and the share.
void ask_nca(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "Do you want to incorporate",
                       "non-contributing areas (nca)   y/n?",
                       "To incorporate nca`s an nca.r2s file is required",
                       "",
                   });
  s.nca_answer = rt.console.ask_char();
  settle_nca(s, rt, Asking::questions);
}

// The answer is recorded whatever is typed. Whether dem.r2s exists decides only whether the notice
// below is shown.
void ask_dem(ModelState& s, Runtime& rt) {
  show(rt.console, {
                       "Do you want to create  new",
                       "elev_means.r2c & elev_max.r2c files   y/n?",
                       "To create these files, a dem.2rs file is required",
                       "which can be created in GK by saving the dem",
                       "as an r2s file",
                       "",
                   });
  s.dem_answer = rt.console.ask_char();
  if (!UnitTable::exists("dem.r2s")) return;
  show(rt.console, {
                       "",
                       "A DEM file has been found",
                       "so mean grid elevations will be calculated",
                       "and written to a files: elev_means.r2c",
                       "These mean elevations will be used for lapse rate",
                       "adjustments to temperature & precip if left in",
                       "the basin directory",
                       "",
                   });
}

// Shows the very lines write_answers_file writes, built with the same split-type key, before the
// user is offered the chance to move the old file.
void show_new_answers(const ModelState& s, Runtime& rt) {
  const CheckedText lines = answers_lines(s, SplitTypeKey::file);
  show(rt.console, {
                       "",
                       "A new (Ver. 4) zel_resonse.txt file will be created",
                       "Any old file will be overwritted with:",
                       "",
                   });
  rt.console.write_line(lines.without_line_end());
  show(rt.console, {""});
}

// Pauses only when a file of that name exists, giving time to move it away before
// write_answers_file opens the name again.
void offer_to_keep_old_file(Runtime& rt) {
  if (!UnitTable::exists(kAnswersFile)) return;
  show(rt.console,
       {"", "If you wish to keep the existing zel_responses.txt,", "file, please move it now"});
  rt.console.pause(" Waiting  .......  hit return to continue");
}

}  // namespace

void write_answers_file(const ModelState& s, Runtime& rt) {
  // The unit may still hold the file as it was before the pause: if the user moved that file
  // away to keep it, writing through the unit would overwrite the very file they kept.
  rt.units.close(kAnswersUnit);
  // Holds the reason of a failed open, which is quoted when the run stops after the lines have
  // been written.
  std::string why;
  const bool opened =
      rt.units.open(kAnswersUnit, kAnswersFile, FileStatus::unknown, &why) == IoStatus::ok;
  if (!opened) {
    show(rt.console,
         {"Problems opening zel_responses.txt", "Please ensure the file is not already open"});
    rt.console.pause("hit enter to continue - look for fort.99");
  }
  // Without the file the answers just typed still go to fort.99, where the prompt points, and
  // the run then ends: the next run would not find them.
  rt.units.write(kAnswersUnit, answers_lines(s, SplitTypeKey::file));
  // The unit is closed before the run can stop, so that whatever it received is closed with it.
  rt.units.close(kAnswersUnit);
  if (!opened) stop_io(open_failure_text(kAnswersUnit, kAnswersFile, why));
  show(rt.console, {"", "New zel_response.txt file written"});
}

// The questions come in the order of the lines in the answers file: names, outlets, inlets,
// wetland split and type, minimum slope, nca answers, DEM answer.
void ask_answers(ModelState& s, Runtime& rt) {
  open_new_answers_file(rt);
  ask_files_and_author(s, rt);
  // The answers file is written at the end of the dialogue: it must not be the map.
  refuse_inputs_that_are_outputs(s, {.answers_file = true});
  ask_outlets(s, rt);
  ask_inlets(s, rt);
  ask_wetland_split(s, rt);
  ask_slopemin(s, rt);
  ask_nca(s, rt);
  ask_dem(s, rt);
  // Set only after every answer, just before the lines are shown and written, so both carry layout
  // 4.
  s.version_no = kAnswersVersion;
  show_new_answers(s, rt);
  // The pause comes after the new lines are shown and before the name is opened for writing, so a
  // file moved away during it is left alone.
  offer_to_keep_old_file(rt);
  write_answers_file(s, rt);
}

}  // namespace zel
