// The frames of the watershed file new_shd.r2c, after its header on unit 41: one frame per
// attribute of the header, in its order, each an optional header line and one record per row of
// the kept window (southern row first, at most 999 values a record). On the way channel slopes of
// 0 or below may be raised to the minimum slope, the internal slopes of the grids are laid on
// their cells and the fetch of the window is turned into metres.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "generator/kept_grids.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// The frames write at most 999 values a record; a wider row goes on in further records.
constexpr std::string_view kFiveColumns = "999I5";
constexpr std::string_view kSixColumns = "999I6";  // beyond 9999 grids
constexpr std::string_view kAreas = "999(' ',E12.7)";
constexpr std::string_view kSlopes = "999(' ',F10.7)";
constexpr std::string_view kFetch = "999F10.0";
constexpr std::string_view kFractions = "999(' ',F8.3)";

// The values of row `row` of the window, or none when the window has no columns. Both ends of
// the row are checked against the array's bounds.
template <class T>
std::span<const T> window_row(const Array2<T>& a, std::int32_t row, const KeptWindow& win) {
  if (win.cols() <= 0) return {};
  (void)a(row, win.last_col);
  return {&a(row, win.first_col), static_cast<std::size_t>(win.cols())};
}
template <class T>
std::span<const T> window_row(const Array3<T>& a, std::int32_t row, std::int32_t plane,
                              const KeptWindow& win) {
  if (win.cols() <= 0) return {};
  (void)a(row, win.last_col, plane);
  return {&a(row, win.first_col, plane), static_cast<std::size_t>(win.cols())};
}

// Writes the frames one after another, numbering them from 1, straight into the buffer of unit 41.
class FrameWriter {
 public:
  FrameWriter(const ModelState& s, Runtime& rt, const KeptWindow& win)
      : rt_(rt), win_(win), headers_(s.frame_header_flag == 'y') {}

  const KeptWindow& window() const { return win_; }
  // The values of a row of the window.
  std::size_t row_values() const { return static_cast<std::size_t>(std::max(win_.cols(), 0)); }

  // The usual header line: the frame number and the frame's name, blank-padded.
  void numbered_header(const Text20& name) { header("(A1,TR1,I5,TR1,A20)", "#", number_, name); }
  // A header line of its own, written only when frame headers are wanted.
  template <class... A>
  void header(std::string_view layout, const A&... values) {
    if (headers_) append_format(out(), layout, values...);
  }

  template <class T>
  void row(RowWriter<T>& rows, std::span<const T> values) {
    rows.append(out(), values);
    rt_.units.commit(unit::shd);
  }

  // Every row of the window of `a`.
  template <class T>
  void rows(std::string_view layout, const Array2<T>& a) {
    RowWriter<T> rows(layout, row_values());
    for (std::int32_t j = win_.first_row; j <= win_.last_row; ++j)
      row(rows, window_row(a, j, win_));
  }

  void end_frame() {
    rt_.console.write_line(list_line(" frame= ", number_, " written"));
    ++number_;
  }

 private:
  CheckedText& out() { return rt_.units.checked_buffer(unit::shd); }

  Runtime& rt_;
  KeptWindow win_;
  bool headers_;
  std::int32_t number_ = 1;
};

template <class T>
void plain_frame(FrameWriter& f, const Text20& name, std::string_view layout, const Array2<T>& a) {
  f.numbered_header(name);
  f.rows(layout, a);
  f.end_frame();
}

// A channel slope of 0 or below (never a NaN) in a cell inside the basin.
bool slope_to_settle(const ModelState& s, std::int32_t j, std::int32_t i) {
  return s.SLOPE_2D(j, i) <= 0.0f && s.FRAC_2D(j, i) > 0.0f;
}

// Asks whether the slopes of 0 or below in the basin cells of the window take the minimum slope.
void settle_slopes(ModelState& s, Runtime& rt, const KeptWindow& win) {
  bool found = false;
  for (std::int32_t j = win.first_row; j <= win.last_row && !found; ++j)
    for (std::int32_t i = win.first_col; i <= win.last_col && !found; ++i)
      found = slope_to_settle(s, j, i);
  if (!found) return;
  rt.console.write_line("");
  show(rt.console,
       {"-ve slopes found", "You must fix the drainage directions &/or elevations",
        "to fix the problem. However, you can allow zel.exe to", "set these as the min. slope",
        "Would you like to proceed this way", "and accept responsibility  y/n"});
  if (rt.console.ask_char() != 'y') return;
  for (std::int32_t j = win.first_row; j <= win.last_row; ++j)
    for (std::int32_t i = win.first_col; i <= win.last_col; ++i)
      if (slope_to_settle(s, j, i)) s.SLOPE_2D(j, i) = s.slopemin;
  rt.console.write_line("");
  show(rt.console, {"-ve slopes eliminated"});
  rt.console.write_line(list_line("min slope = ", s.slopemin));
  rt.console.pause("Hit enter to continue");
}

// The internal slope of every basin grid on its cell (ranks and cells of the ranking), 0 on the
// other cells.
void lay_internal_slopes(ModelState& s) {
  for (std::int32_t n = 1; n <= s.naa; ++n) s.DUMMY(s.YYY(n), s.XXX(n)) = s.SL1(n);
}

// Only lake cells hold a fetch; the zeros of the other cells stay zeros in metres (and their
// memory stays untouched) unless the cell size makes 0 * al something else.
void fetch_in_metres(ModelState& s, const KeptWindow& win) {
  const float zero = 0.0f * s.al;
  const bool zeros_stay = std::bit_cast<std::uint32_t>(zero) == 0;
  for (std::int32_t k = 1; k <= 8; ++k)
    for (std::int32_t j = win.first_row; j <= win.last_row; ++j)
      for (std::int32_t i = win.first_col; i <= win.last_col; ++i) {
        float& v = s.FETCH_2D(j, i, k);
        if (v != 0.0f || !zeros_stay) v = v * s.al;
      }
}

void fetch_frames(const ModelState& s, FrameWriter& f) {
  const KeptWindow& win = f.window();
  RowWriter<float> rows(kFetch, f.row_values());
  for (std::int32_t k = 1; k <= 8; ++k) {
    f.header("(A1,TR1,A20,I5)", "#", Text20("fetch_2d"), k);
    for (std::int32_t j = win.first_row; j <= win.last_row; ++j)
      f.row(rows, window_row(s.FETCH_2D, j, k, win));
    f.end_frame();
  }
}

// The part of class k that drains to the basin, `contributing`, or the part that does not.
void split_class_row(const ModelState& s, std::int32_t k, std::int32_t j, bool contributing,
                     const KeptWindow& win, std::vector<float>& values) {
  values.clear();
  for (std::int32_t i = win.first_col; i <= win.last_col; ++i) {
    const float share = s.NCA(j, i);
    values.push_back(s.ACLASS_3D(j, i, k) * (contributing ? 1.0f - share : share));
  }
}

void split_class_frames(const ModelState& s, Runtime& rt, FrameWriter& f, std::int32_t k) {
  const KeptWindow& win = f.window();
  std::vector<float> values;
  if (k == 1) rt.console.write_line(list_line(s.wcols, s.ecols, s.ycount, s.xcount));
  RowWriter<float> rows(kFractions, f.row_values());
  f.numbered_header(s.CLASS_NAME(k));
  for (std::int32_t j = win.first_row; j <= win.last_row; ++j) {
    if (k == 1) {
      rt.console.write_line(list_line(j, 1, s.wcols + 1, s.xcount - s.ecols));
      if (!s.NCA.allocated()) stop_run("nca not allocated");
    }
    split_class_row(s, k, j, true, win, values);
    f.row<float>(rows, values);
  }
  f.end_frame();

  constexpr std::string_view kTwin = "(A1,TR1,A4,A20)";
  f.header(kTwin, "#", "nca_", s.CLASS_NAME(k));
  rt.console.write_line(format(kTwin, "#", "nca_", s.CLASS_NAME(k)));
  for (std::int32_t j = win.first_row; j <= win.last_row; ++j) {
    split_class_row(s, k, j, false, win, values);
    f.row<float>(rows, values);
  }
  f.end_frame();
}

void class_frames(const ModelState& s, Runtime& rt, FrameWriter& f) {
  for (std::int32_t k = 1; k <= s.nca_classcount; ++k) split_class_frames(s, rt, f, k);
  if (s.nca_classcount >= 1) show(rt.console, {"end of writing split classes"});
  const KeptWindow& win = f.window();
  RowWriter<float> rows(kFractions, f.row_values());
  for (std::int32_t k = s.nca_classcount + 1; k <= s.ntype + 1; ++k) {
    f.numbered_header(s.CLASS_NAME(k));
    for (std::int32_t j = win.first_row; j <= win.last_row; ++j)
      f.row(rows, window_row(s.ACLASS_3D, j, k, win));
    f.end_frame();
  }
}

}  // namespace

void write_shd_frames(ModelState& s, Runtime& rt) {
  const KeptWindow win = kept_window(s, rt);
  check_class_grids(s, rt);
  check_split_classes(s, rt);
  FrameWriter f(s, rt, win);
  s.DUMMY.fill(0.0f);

  const std::string_view ranks = s.na_new > 9999 ? kSixColumns : kFiveColumns;
  plain_frame(f, "Rank", ranks, s.RANK_2D);
  plain_frame(f, "NextGrid", ranks, s.NEXT_2D);
  plain_frame(f, "DrainageArea", kAreas, s.nca_flag ? s.DA_NCA_2D : s.DA_2D);
  plain_frame(f, "BabnkfullArea", "999(' ',F10.3)", s.BNKFLL_2D);

  settle_slopes(s, rt, win);
  plain_frame(f, "ChnlSlope", kSlopes, s.SLOPE_2D);
  plain_frame(f, "Elevation", "999(' ',F8.1)", s.ELV_2D);
  plain_frame(f, "ChnlLength", "999(' ',F8.0)", s.CH_LENGTH_2D);
  plain_frame(f, "RiverClass", kFiveColumns, s.IAK);

  lay_internal_slopes(s);
  plain_frame(f, "IntSlope", kSlopes, s.DUMMY);
  plain_frame(f, "Chnl", "999I4", s.ICHNL_2D);
  plain_frame(f, "ReachNumber", kFiveColumns, s.IREACH_2D);
  plain_frame(f, "GridArea", kAreas, s.nca_flag ? s.FRAC_NCA_2D : s.FRAC_2D);

  fetch_in_metres(s, win);
  fetch_frames(s, f);
  class_frames(s, rt, f);

  rt.units.close(unit::shd);
  show(rt.console, {"new_shd.r2c written", ""});
}

}  // namespace zel
