// Bankfull values and grid checks: the bankfull block of the map read when it is there and
// otherwise derived from the drainage areas, the rank grid logged, and every grid checked against
// the drainage network. Each finding is reported and the run goes on; only a ranking without an
// outlet grid stops it.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "generator/map_section.h"
#include "generator/phases.h"
#include "model/grid_rows.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

void log_text(Runtime& rt, std::string_view text) {
  rt.units.write(unit::log, list_checked(text));
}

// The title line, then the rows from north to south, each one free-form read whatever the map's
// layout. A failed read ends only its own row. Returns the status of the first read that failed
// (ok when none did): one bad row makes the whole block unusable, since the rows after it may
// have shifted. A value that is not a finite number is unreadable, like in every real block. In
// a block still usable, a line that goes on past the end of its row stops the run, as in every
// block of the map.
IoStatus read_bankfull_block(ModelState& s, Runtime& rt) {
  RecordSource& src = rt.units.source(unit::map);
  IoStatus block = try_read_fixed(src, "(A80)", s.COMMENT);
  if (block == IoStatus::ok && !s.ensim_map_flag)
    rt.units.write(unit::map_copy, format_checked("(A80)", s.COMMENT));
  rt.console.write_line(format("(A80)", s.COMMENT));
  for (std::int32_t i = s.ycount; i >= 1; --i) {
    const RowRead row = try_read_grid_row(
        src, std::span<float>(s.BNKFLL_2D.row(i), static_cast<std::size_t>(s.xcount)));
    if (block != IoStatus::ok) continue;
    if (row.values_past_end) refuse_values_past_row(s.FN1.trimmed(), src.line_number(), s.xcount);
    block = row.status;
  }
  return block;
}

// A sixth of the drainage area in square kilometres, plus 0.1, in every cell.
void derive_bankfull(ModelState& s) {
  for (std::int32_t i = 1; i <= s.ycount; ++i) {
    const float* da = s.DA_2D.row(i);
    float* bankfull = s.BNKFLL_2D.row(i);
    for (std::int32_t j = 0; j < s.xcount; ++j) bankfull[j] = da[j] / 6.0f + 0.1f;
  }
}

void settle_bankfull(ModelState& s, Runtime& rt) {
  log_text(rt, "passed line 1411");
  const IoStatus status = read_bankfull_block(s, rt);
  log_text(rt, "passed line 1424");
  if (status != IoStatus::ok) {
    rt.console.write_line(list_line("ios=", iostat_code(status)));
    show(rt.console, {"", " No bankfull values found", " Default assumed"});
    derive_bankfull(s);
  } else {
    show(rt.console, {"", "Bankfull values found & will be used",
                      "Most people do not produce these values", "Did you?   Just checking.", ""});
    rt.console.pause("Hit enter to continue");
  }
  log_text(rt, "passed line 1447");
}

void log_rank_table(ModelState& s, Runtime& rt) {
  s.COMMENT = " Grid ranking - highest =1";
  const GridTable table{.heading = {"", title_heading(s)},
                        .header_layout = "(<k>I4)",
                        .row_layout = "(<k>I5)",
                        .corner = s.xcount + 1,
                        .row_labels = false};
  write_grid_table(s, rt, table, s.RANK_2D);
  log_text(rt, "passed line 1479");
}

// A check report goes to the console and to the run log, in the order given.
void to_console_then_log(Runtime& rt, const CheckedText& report) {
  rt.console.write_line(report.without_line_end());
  rt.units.write(unit::log, report);
}

void to_log_then_console(Runtime& rt, const CheckedText& report) {
  rt.units.write(unit::log, report);
  rt.console.write_line(report.without_line_end());
}

void report_missing_receiving_grid(Runtime& rt, const CheckedText& report) {
  to_console_then_log(rt, report);
  to_console_then_log(rt, format_checked("('Possible cause: wrong drainage direction')"));
  const CheckedText last_grid =
      format_checked("('Errors OK if last receiving grid !!!!!!!!!!!!!',/)");
  rt.console.write_line(last_grid.without_line_end());
  rt.console.write_line("");
  rt.units.write(unit::log, last_grid);
  to_console_then_log(rt,
                      format_checked("('Please see new_format.shd file for -ve slope location')"));
}

[[noreturn]] void stop_without_outlet(const ModelState& s, Runtime& rt) {
  const std::int32_t na = s.na, naa = s.naa;
  const float x = s.xorigin + (static_cast<float>(s.XXX(na)) - 0.5f) * s.xdelta;
  const float y = s.yorigin + (static_cast<float>(s.YYY(na)) - 0.5f) * s.ydelta;
  show(rt.console, {"fatal error - outlet elements have not been", "properly designated",
                    "set frac of the recieving element = 0"});
  rt.console.write_line(list_line("frac =", s.FRAC_2D(s.YYY(na), s.XXX(na))));
  show(rt.console, {"elevation of the receiving grid must be > 0.0", "location of outlet:"});
  rt.console.write_line(list_line("na, x,y  =", na, s.XXX(na), s.YYY(na), x, y));
  rt.console.write_line(list_line("naa,x,y  =", naa, s.XXX(naa), s.YYY(naa)));
  for (std::string_view text :
       {"fatal error - outlet elements have not been", "properly designated",
        "set frac of the recieving element = 0", "elevation of the receiving grid must be > 0.0",
        "location of outlet:"})
    log_text(rt, text);
  rt.units.write(unit::log, list_checked("na  =", na));
  rt.units.write(unit::log, list_checked("naa =", naa));
  stop_run(" program aborted in zel @ 2195");
}

// Reports of a grid n at (row, column) with its elevation.
constexpr std::string_view kRiverClassNotCoded =
    "('   Basin # not coded @ grid #',I6,' @ ',2I6,' elv=',F7.3)";
constexpr std::string_view kContoursNotCoded =
    "('# contours not coded @ grid #',I6,' @ ',2I6,' elv=',F7.3)";
constexpr std::string_view kChannelsNotCoded =
    "('# channels not coded @ grid #',I6,' @ ',2I6,' elv=',F7.3)";
constexpr std::string_view kNoReceivingGrid =
    "('       next grid = 0 @ grid #',I6,' @ ',2I6,' elv=',F7.3)";

// Runs the checks on every grid, outlets included; returns whether any grid failed one.
bool check_grids(const ModelState& s, Runtime& rt) {
  bool failed = false;
  for (std::int32_t n = 1; n <= s.na; ++n) {
    const std::int32_t row = s.YYY(n), col = s.XXX(n);
    const float elv = s.ELV_2D(row, col);
    const float frac = s.FRAC_2D(row, col);
    const std::int32_t river_class = s.IAK(row, col);
    const std::int32_t channels = s.ICHNL_2D(row, col);
    const std::int32_t next = s.NEXT_2D(row, col);
    const std::int32_t rank = s.RANK_2D(row, col);
    const auto at_grid = [&](std::string_view layout) {
      failed = true;
      return format_checked(layout, n, row, col, elv);
    };

    if (!(frac > 0.0f)) {
      failed = true;
      to_console_then_log(
          rt, format_checked("(/,' frac_2d(',2I5,')=',F10.3,' - please check')", row, col, frac));
    }
    if (river_class < 1 || river_class > 16) to_console_then_log(rt, at_grid(kRiverClassNotCoded));
    if (s.IROUGH_2D(row, col) == 0) to_console_then_log(rt, at_grid(kContoursNotCoded));
    if (channels < 1 || channels > 5) to_console_then_log(rt, at_grid(kChannelsNotCoded));
    if (next == 0) report_missing_receiving_grid(rt, at_grid(kNoReceivingGrid));
    if (s.naa >= s.na) stop_without_outlet(s, rt);
    if (rank >= next) {
      failed = true;
      to_log_then_console(rt, format_checked("(' receiving grid higher in grid',3I5,' elv=',F10.3)",
                                             row, col, rank, elv));
    }
  }
  return failed;
}

void warn_of_failed_checks(Runtime& rt) {
  show(rt.console, {"", "These can be fatal errors  <<<<<<<<<<<<<<<<<<<<<<<<<<<",
                    "Please correct the map file to elliminate these errors", ""});
  rt.console.pause("Hit enter to continue");
}

}  // namespace

void read_bankfull_and_check_grids(ModelState& s, Runtime& rt) {
  settle_bankfull(s, rt);
  log_rank_table(s, rt);
  if (check_grids(s, rt)) warn_of_failed_checks(rt);
}

}  // namespace zel
