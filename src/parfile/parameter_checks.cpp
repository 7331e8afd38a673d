// The first tests of the values read: infiltration coefficients and interception multipliers
// (fatal), the coefficients a7, a3, a4, a9 and a10 (replaced by defaults), the lower-zone
// coefficient and exponent of each river class, and the width/depth ratio (fatal). Every test is
// written so that a value that is not a number passes it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// Run-log lines written as they stand.
void log_texts(Runtime& rt, std::initializer_list<std::string_view> texts) {
  // Every text is followed by a newline, and all of them reach the run log in one write, so an
  // empty text still leaves a blank line.
  CheckedText out;
  for (std::string_view t : texts) (out.text += t) += '\n';
  rt.units.write(unit::log, out);
}

// Every class but the water class (classcount - 1) must have a coefficient above 0.
void check_positive(ParRead& p, const Array1<float>& coefficient, std::string_view name,
                    std::string_view stop_below_water, std::string_view stop_impervious) {
  const std::int32_t cc = p.s.classcount;
  auto check = [&](std::int32_t ii, std::string_view stop) {
    // The class number and its value reach the console before stop_run, so the user sees which
    // class ended the run.
    if (coefficient(ii) <= 0.0f) {
      p.rt.console.write_line(list_line(name, "(", ii, ")<= 0.0", coefficient(ii)));
      stop_run(std::string(stop));
    }
  };
  // Example: with classcount 5 the loop checks classes 1 to 3, then class 5 is checked with its
  // own stop text; class 4 is never tested, and the first failing class ends the run.
  for (std::int32_t ii = 1; ii <= cc - 2; ++ii) check(ii, stop_below_water);
  check(cc, stop_impervious);
}

void check_infiltration_coefficients(ParRead& p) {
  const ParameterSet& par = p.s.par;
  // AK is checked over all its classes before AKFS, so a bad AK stops the run before any AKFS
  // value is looked at.
  check_positive(p, par.AK, "ak", "program aborted in read_par_parser @ 1195",
                 "program aborted in read_par_parser @ 1199");
  check_positive(p, par.AKFS, "akfs", "program aborted in read_par_parser @ 1201",
                 "program aborted in read_par_parser @ 1205");
}

// One pass over the classes; after it, when a class failed, a pause and the stop.
template <class Fails, class Warn>
void multiplier_pass(ParRead& p, Fails fails, Warn warn, std::string_view correct,
                     std::string_view stop) {
  // Every failing class gets its warning before the single pause and stop, so the user sees all of
  // them at once; a pass with no failure leaves the console untouched.
  bool failed = false;
  for (std::int32_t ii = 1; ii <= p.s.classcount; ++ii) {
    if (!fails(ii)) continue;
    failed = true;
    p.rt.console.write_line(list_line("WARNING:"));
    warn(ii);
  }
  if (!failed) return;
  show(p.rt.console, {correct, ""});
  p.rt.console.pause("Hit enter to abort");
  stop_run(std::string(stop));
}

void check_interception_multipliers(ParRead& p) {
  const ParameterSet& par = p.s.par;
  Console& con = p.rt.console;
  // The three passes run in turn and each stops on failure, so when a FRATIO class fails, the
  // FRATIOHGH and FRATIOLOW classes are never reported.
  multiplier_pass(
      p, [&](std::int32_t ii) { return par.FRATIO(ii) < 0.001f || par.FRATIO(ii) > 10.0f; },
      [&](std::int32_t ii) {
        con.write_line(list_line("fratio for class", ii, "=", par.FRATIO(ii)));
        con.write_line(list_line(" out of range 0.01 - 10.0"));
      },
      "Please correct h & fratio values", "Program aborted in read_par_parser @ 1204");
  multiplier_pass(
      p, [&](std::int32_t ii) { return par.FRATIOHGH(ii) > 10.0f; },
      [&](std::int32_t ii) {
        con.write_line(list_line("fratiohgh for class", ii, " above range 0.01 - 10.0"));
      },
      "Please correct fratiohgh values", "Program aborted in read_par_parser @ 1219");
  multiplier_pass(
      p, [&](std::int32_t ii) { return par.FRATIOLOW(ii) < 0.01f; },
      [&](std::int32_t ii) {
        con.write_line(list_line("fratiolow for class", ii, " below range 0.01 - 10.0"));
        con.write_line(list_line("Value =", par.FRATIOLOW(ii)));
      },
      "Please correct fratiolow values", "Program aborted in read_par_parser @ 1234");
}

// Returns whether a default replaced a7.
bool repair_a7_a3_a4(ParRead& p) {
  ParameterSet& par = p.s.par;
  Console& con = p.rt.console;
  // Only a replaced a7 sets this flag; the a3 and a4 repairs below are shown but do not make the
  // caller pause.
  bool defaulted = false;
  // Example: a7 = 1.2 fails the range, the notice goes to the console and the run log, and a7
  // becomes 0.5.
  if (par.a7 < 0.5f || par.a7 > 0.99f) {
    show(con,
         {" Value for weighting factor - old vs. new sca value",
          " a7 not between 0.5-0.99in the par file", " a7=0.50 assumed - matches qup8 results"});
    log_texts(
        p.rt,
        {" ", " WARNING - in rdpar", "Value for weighting factor - old vs. new sca value",
         "a7 not between 0.5-0.99in the par file", "a7=0.50 assumed - matches qup8 results", " "});
    par.a7 = 0.5f;
    defaulted = true;
  }
  // a3 and a4 are replaced only when ddsflg is 1; with any other flag a negative value is kept as
  // read, without a message.
  if (par.a3 < 0.0f && par.ddsflg == 1) {
    show(con, {"a3 < 0   Must be = or > 0 to use DDS", "Please correct the par file"});
    par.a3 = 0.05f;
    show(con, {"a3=0.05 assumed", ""});
  }
  if (par.a4 < 0.0f && par.ddsflg == 1) {
    show(con, {"a4 < 0   Must be = or > 0 to use DDS", "Please correct the par file"});
    par.a4 = 0.03f;
    show(con, {""});
  }
  return defaulted;
}

// A default for a coefficient outside its range: the console lines, the value, the run-log note.
void default_coefficient(ParRead& p, float& value, float fallback,
                         std::initializer_list<std::string_view> console_lines,
                         std::string_view log_line) {
  show(p.rt.console, console_lines);
  // The value is set before the log line is formatted, so the log records the fallback and not the
  // rejected value.
  value = fallback;
  log_texts(p.rt, {"", "", log_line, format("(F10.3,' assumed')", value)});
}

// Returns whether a default replaced a9 or a10.
bool repair_a9_a10(ParRead& p) {
  ParameterSet& par = p.s.par;
  bool defaulted = false;
  // Example: a9 = 6.0 becomes 0.333 and a10 = 0.2 becomes 1.0; either replacement returns true,
  // and the caller pauses once for both.
  if (par.a9 > 5.0f || par.a9 < 0.3f) {
    default_coefficient(
        p, par.a9, 0.333f,
        {"", " a9 (heat deficit / swe ratio outside range 0.333 - 5.0", " a9 = .333 assumed",
         " If this default value is unsuitable, please",
         " edit the dora.par file and enter proper value", " between 0.333 and 5.0", ""},
        " Value for a9 heat deficit to swe outside range");
    defaulted = true;
  }
  if (p.s.iopt == 2) show(p.rt.console, {"in rdpar @ 637"});
  if (par.a10 > 3.0f || par.a10 < 0.5f) {
    default_coefficient(
        p, par.a10, 1.0f,
        {"", " a10 uz discharge exponent outside range 0.5 - 3.0", " a10 = 1.0 assumed",
         " If this default value is unsuitable, please",
         " edit the dora.par file and enter proper value", " between 0.5 and 3.0", ""},
        " Value for a10 uz exponent outside range");
    defaulted = true;
  }
  return defaulted;
}

void repair_coefficients(ParRead& p) {
  Console& con = p.rt.console;
  // Each group pauses at most once, however many of its coefficients were replaced.
  if (repair_a7_a3_a4(p)) {
    show(con, {" Hit enter to accept default & continue"});
    con.pause(" Program paused in rdpar @ 480");
  }
  if (repair_a9_a10(p)) {
    show(con, {"", " To continue with the default value(s) hit enter",
               " To prevent this message from reoccurring, please enter",
               " values for a9 and/or a10 in the parameter .par file", ""});
    con.pause("  Program paused in rdpar @ 512");
  }
  if (p.s.iopt == 2) show(con, {"in rdpar @ 660"});
}

// A negative flz is repaired without a word; pwr outside its range is only shown, outside
// optimisation runs.
void check_river_class_values(ParRead& p) {
  ParameterSet& par = p.s.par;
  Console& con = p.rt.console;
  // pwr is reported only when ddsflg and numa are both 0; the flz repair below happens in every
  // run.
  const bool single_run = par.ddsflg == 0 && par.numa == 0;
  for (std::int32_t i = 1; i <= p.s.nrvr; ++i) {
    // A negative flz becomes 1.0e-31, a tiny positive value; zero is left as read.
    if (par.FLZ_O(i) < 0.0f) par.FLZ_O(i) = 1.0e-31f;
    if (single_run && (par.PWR_O(i) < 0.1f || par.PWR_O(i) > 4.0f)) {
      con.write_line("");
      con.write_line(list_line("The value of pwr for land cover class ", i));
      con.write_line(list_line("is ", par.PWR_O(i), " which"));
      show(con, {"is not in the range of 0.1 - 4.0", "Please check all values",
                 "This msg not printed for DDS & PS runs", ""});
      // Each out-of-range class pauses on its own, and the run goes on with the value unchanged.
      con.pause("Hit enter to continue with this value (@ 607)");
    }
  }
  if (p.s.iopt == 2) show(con, {"in rdpar @ 712"});
}

void check_width_depth_ratios(ParRead& p) {
  for (std::int32_t i = 1; i <= p.s.nrvr; ++i) {
    // Example: ratios 2.0 and 0.0 for classes 1 and 2 pass class 1, then show the message and stop
    // at class 2.
    if (!(p.s.par.WIDEP_O(i) <= 0.0f)) continue;
    show(p.rt.console, {"Width/depth ratio must be specified when using",
                        "Manning n as the roughness parameter.", "Please fix the par file", ""});
    stop_run("Program aborted in rdpar @ 715");
  }
}

}  // namespace

void check_parameters_and_defaults(ParRead& p) {
  // The infiltration and multiplier stops come before any repair or pause, while the width/depth
  // stop comes only after the repairs and their pauses have run.
  check_infiltration_coefficients(p);
  check_interception_multipliers(p);
  repair_coefficients(p);
  check_river_class_values(p);
  check_width_depth_ratios(p);
}

}  // namespace zel
