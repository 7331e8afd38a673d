// The layout notation: a layout such as "(A23,<k>I8)" or "999(' ',F8.3)" is parsed once (and
// cached) and applied to values, for output and for fixed-column input.
//
// Output: Iw, Iw.m, Fw.d, Ew.d, Gw.d, Gw.dEe, Aw and A, quoted literals, TRn, nX, '/', repeat
// counts, groups and run-time counts <k>. Numbers are edited as gfortran 12 edits them: correctly
// rounded from the exact binary value, a value too wide for its field fills it with asterisks.
// Output ends at the first data descriptor with no value left; the literals before it are still
// written. When values outlast the layout a new record starts and the layout resumes at its last
// top-level group (at its start when it has none).
//
// Input: Iw, Fw.d and Aw (and nX, TRn, '/'); a blank field reads 0, a short record counts as
// padded with blanks, and Aw wider than the text keeps the rightmost characters of the field.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/checked_text.h"
#include "runtime/records.h"
#include "runtime/text.h"

namespace zel {

class Layout {
 public:
  // The parsed layout of `text`, parsed on first use and cached. A malformed layout is a
  // programming error and throws std::logic_error.
  static const Layout& get(std::string_view text);

  struct Node;  // the parse tree, private to the engine
  explicit Layout(std::string_view text);
  ~Layout();
  const Node& root() const { return *root_; }
  int runtime_counts() const { return runtime_counts_; }  // number of <k> in the layout

 private:
  std::unique_ptr<Node> root_;
  int runtime_counts_ = 0;
};

// One formatted write. Values are given one by one; each record goes to `out` ended by '\n'.
// `counts` gives the values of the run-time counts <k>, in the order they stand in the layout.
// Given `flaws`, every number edited is checked and a flawed field noted there (at its offset in
// `out`); a CheckedText gives its own.
class LayoutWriter {
 public:
  LayoutWriter(const Layout& layout, std::string& out, std::span<const int> counts = {},
               FieldFlaws* flaws = nullptr);
  LayoutWriter(std::string_view layout, std::string& out, std::span<const int> counts = {})
      : LayoutWriter(Layout::get(layout), out, counts) {}
  LayoutWriter(const Layout& layout, CheckedText& out, std::span<const int> counts = {})
      : LayoutWriter(layout, out.text, counts, out.flaws_to_note()) {}
  LayoutWriter(std::string_view layout, CheckedText& out, std::span<const int> counts = {})
      : LayoutWriter(Layout::get(layout), out, counts) {}
  ~LayoutWriter();  // finishes the write when finish() was not called
  LayoutWriter(const LayoutWriter&) = delete;
  LayoutWriter& operator=(const LayoutWriter&) = delete;

  LayoutWriter& operator<<(std::int64_t v);
  LayoutWriter& operator<<(int v) { return *this << static_cast<std::int64_t>(v); }
  LayoutWriter& operator<<(std::int16_t v) { return *this << static_cast<std::int64_t>(v); }
  LayoutWriter& operator<<(float v);
  LayoutWriter& operator<<(double v);
  LayoutWriter& operator<<(std::string_view v);
  LayoutWriter& operator<<(const char* v) { return *this << std::string_view(v); }
  LayoutWriter& operator<<(const std::string& v) { return *this << std::string_view(v); }
  LayoutWriter& operator<<(char v) { return *this << std::string_view(&v, 1); }
  template <std::size_t N>
  LayoutWriter& operator<<(const Text<N>& v) {
    return *this << v.view();
  }

  // Writes the literals that stand before the next data descriptor and ends the record.
  void finish();

  struct State;

 private:
  std::unique_ptr<State> st_;
};

// A layout compiled for one shape of write: `values` values, with the run-time counts `counts`.
// The records of the write are laid out once, literals, blanks and record ends in place and every
// field blank, so that a write copies that text and edits each value into its field: no walk of
// the layout and no allocation per value or per record. The records are those that a
// LayoutWriter given the same values writes, record continuation and asterisks included. Every
// field needs a fixed width (A needs its w), and no literal may fall on a field written before it
// (a T or TL moving back over a field); a layout that breaks either throws std::logic_error.
class CompiledLayout {
 public:
  struct Field {
    std::size_t at;  // where the field starts in the text of the write
    char code;       // I, F, E, G or A
    int w, d, e;
    bool like_previous;  // edited as the field before it and lying after it
  };

  CompiledLayout(const Layout& layout, std::size_t values, std::span<const int> counts = {});
  CompiledLayout(std::string_view layout, std::size_t values, std::span<const int> counts = {})
      : CompiledLayout(Layout::get(layout), values, counts) {}

  std::size_t values() const { return fields_.size(); }
  // The text of one write with every field blank.
  std::string_view blank_text() const { return text_; }
  const std::vector<Field>& fields() const { return fields_; }

  // A value edited once as one of the fields edits it, to be placed in many writes
  // (CompiledWriter::put_edited).
  struct EditedValue {
    std::string text;  // exactly the field's width
    float value;
    bool holds;  // whether the field holds the value as a number
  };
  EditedValue edit(std::size_t field, float v) const;

  // Appends one write of exactly values() numbers to `out`, noting flawed fields in `flaws`.
  void append(std::string& out, std::span<const float> values, FieldFlaws* flaws = nullptr) const;
  void append(std::string& out, std::span<const std::int32_t> values,
              FieldFlaws* flaws = nullptr) const;

 private:
  std::string text_;
  std::vector<Field> fields_;
};

// One write through a compiled layout into `out`: the values go in one by one, or a run of them
// at once; a value that repeats the one before in a field edited alike reuses its text. Nothing
// else may be appended to `out` until finish(), which checks that every field got its value.
// Given `flaws`, every number is checked as LayoutWriter checks it.
class CompiledWriter {
 public:
  using Field = CompiledLayout::Field;

  CompiledWriter(const CompiledLayout& layout, std::string& out, FieldFlaws* flaws = nullptr)
      : next_(layout.fields().data()),
        end_(next_ + layout.fields().size()),
        at_(static_cast<std::int64_t>(out.size())),
        flaws_(flaws) {
    out.append(layout.blank_text());
    base_ = out.data() + at_;
  }
  CompiledWriter(const CompiledLayout& layout, CheckedText& out)
      : CompiledWriter(layout, out.text, out.flaws_to_note()) {}

  CompiledWriter& operator<<(std::int64_t v) {
    put_checked(take(), v);
    return *this;
  }
  CompiledWriter& operator<<(int v) { return *this << static_cast<std::int64_t>(v); }
  CompiledWriter& operator<<(std::int16_t v) { return *this << static_cast<std::int64_t>(v); }
  CompiledWriter& operator<<(float v) {
    put_checked(take(), v);
    return *this;
  }
  CompiledWriter& operator<<(double v) {
    put_checked(take(), v);
    return *this;
  }
  CompiledWriter& operator<<(std::string_view v) {
    put(take(), v);
    return *this;
  }
  CompiledWriter& operator<<(const char* v) { return *this << std::string_view(v); }
  template <std::size_t N>
  CompiledWriter& operator<<(const Text<N>& v) {
    return *this << v.view();
  }

  // A value edited before for a field edited alike (CompiledLayout::edit), placed as it stands,
  // such as the edit of a coordinate shared by many records; checked as the value itself is.
  CompiledWriter& put_edited(const CompiledLayout::EditedValue& edited) {
    const Field& f = take();
    if (edited.text.size() != static_cast<std::size_t>(f.w)) wrong_width();
    std::memcpy(base_ + f.at, edited.text.data(), edited.text.size());
    if (!edited.holds && flaws_) [[unlikely]]
      note(f, edited.value);
    return *this;
  }

  // The next values.size() fields.
  template <class T>
  CompiledWriter& put_all(std::span<const T> values) {
    if (values.size() > static_cast<std::size_t>(end_ - next_)) too_many_values();
    const Field* const first = next_;
    next_ += values.size();
    // Unchecked, the fields are not asked whether they hold their values.
    if (!flaws_) {
      put_run<false>(first, values);
    } else if (!put_run<true>(first, values)) {
      note_run(first, values);
    }
    return *this;
  }

  void finish() const {
    if (next_ != end_) too_few_values();
  }

 private:
  const Field& take() {
    if (next_ == end_) too_many_values();
    return *next_++;
  }
  static bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
  }
  static bool same_bits(std::int32_t a, std::int32_t b) { return a == b; }
  // Puts a run of values into the fields from `first` on; whether every field holds its value,
  // when `checked`.
  template <bool checked, class T>
  bool put_run(const Field* f, std::span<const T> values) {
    bool all_fit = true, fits = true;
    for (std::size_t i = 0; i < values.size(); ++i, ++f) {
      if (i > 0 && f->like_previous && same_bits(values[i], values[i - 1])) {
        std::memcpy(base_ + f->at, base_ + f[-1].at, static_cast<std::size_t>(f->w));
      } else if constexpr (checked) {
        fits = put(*f, values[i]);
      } else {
        put(*f, values[i]);
      }
      if constexpr (checked) all_fit &= fits;
    }
    return all_fit;
  }
  // Rare: notes the fields of a run that do not hold their values.
  template <class T>
  void note_run(const Field* first, std::span<const T> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const Field& f = first[i];
      if (!std::isfinite(static_cast<double>(values[i])) || base_[f.at] == '*') note(f, values[i]);
    }
  }
  // The value of a field that does not hold it, noted when numbers are checked.
  template <class V>
  [[gnu::cold, gnu::noinline]] void note(const Field& f, V v) {
    if (flaws_) flaws_->note(at_ + static_cast<std::int64_t>(f.at), v);
  }
  template <class V>
  void put_checked(const Field& f, V v) {
    if (!put(f, v)) [[unlikely]]
      note(f, v);
  }
  // A number into its field: whether the field holds it (not asterisks, NaN or Infinity).
  bool put(const Field& f, std::int64_t v);
  bool put(const Field& f, std::int32_t v) { return put(f, static_cast<std::int64_t>(v)); }
  bool put(const Field& f, float v);
  bool put(const Field& f, double v);
  void put(const Field& f, std::string_view v);
  [[noreturn]] static void too_many_values();
  [[noreturn]] static void too_few_values();
  [[noreturn]] static void wrong_width();

  char* base_;
  const Field* next_;
  const Field* end_;
  std::int64_t at_;  // where the write starts in `out`
  FieldFlaws* flaws_;
};

// Rows of `row_values` values written one write each through one compiled layout; a row equal to
// the row before reuses its text. Grids of millions of cells go out through here.
template <class T>
class RowWriter {
 public:
  RowWriter(const Layout& layout, std::size_t row_values, std::span<const int> counts = {})
      : layout_(layout, row_values, counts) {}
  RowWriter(std::string_view layout, std::size_t row_values, std::span<const int> counts = {})
      : layout_(layout, row_values, counts) {}

  void append(std::string& out, std::span<const T> row) { append(out, row, nullptr); }
  // The same, noting the flawed fields of the row in the text's flaws.
  void append(CheckedText& out, std::span<const T> row) {
    append(out.text, row, out.flaws_to_note());
  }

  const CompiledLayout& layout() const { return layout_; }

 private:
  void append(std::string& out, std::span<const T> row, FieldFlaws* flaws) {
    const auto at = static_cast<std::int64_t>(out.size());
    // The flaws of the last row are known when it was checked.
    if (!last_text_.empty() && (last_checked_ || !flaws) && row.size() == last_.size() &&
        std::equal(row.begin(), row.end(), last_.begin(),
                   [](T a, T b) { return std::memcmp(&a, &b, sizeof a) == 0; })) {
      out.append(last_text_);
      if (flaws) flaws->add(last_flaws_, at);
      return;
    }
    last_checked_ = flaws != nullptr;
    last_flaws_.clear();
    layout_.append(out, row, flaws ? &last_flaws_ : nullptr);
    last_.assign(row.begin(), row.end());
    last_text_.assign(out, static_cast<std::size_t>(at));
    if (flaws) flaws->add(last_flaws_, 0);
    last_flaws_.shift(-at);
  }

  CompiledLayout layout_;
  std::vector<T> last_;
  std::string last_text_;
  FieldFlaws last_flaws_;  // at offsets into last_text_
  bool last_checked_ = false;
};

// The records of one write, separated by '\n', without a final record end.
template <class... A>
std::string format(std::string_view layout, const A&... values) {
  std::string out;
  {
    LayoutWriter w(layout, out);
    ((w << values), ...);
    w.finish();
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// Appends the records of one write to `out`, each ended by '\n': the way to build many records in
// one buffer for a single write to a unit.
template <class... A>
void append_format(std::string& out, std::string_view layout, const A&... values) {
  LayoutWriter w(layout, out);
  ((w << values), ...);
  w.finish();
}

// The same into a checked text: its numbers are checked as they are edited.
template <class... A>
void append_format(CheckedText& out, std::string_view layout, const A&... values) {
  LayoutWriter w(layout, out);
  ((w << values), ...);
  w.finish();
}

// The records of one write as a checked text, each ended by '\n': a line bound for a file whose
// numbers are checked.
template <class... A>
CheckedText format_checked(std::string_view layout, const A&... values) {
  CheckedText out;
  append_format(out, layout, values...);
  return out;
}

// The same, for a layout with run-time counts.
template <class... A>
std::string format_counted(std::string_view layout, std::initializer_list<int> counts,
                           const A&... values) {
  std::string out;
  {
    LayoutWriter w(layout, out, std::span<const int>(counts.begin(), counts.size()));
    ((w << values), ...);
    w.finish();
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// One formatted (fixed-column) read from a source. The first value read takes the next record;
// '/' and a layout that ends while targets remain move to the next record. After a failure the
// remaining targets are left unchanged.
class LayoutReader {
 public:
  LayoutReader(const Layout& layout, RecordSource& src);
  LayoutReader(std::string_view layout, RecordSource& src)
      : LayoutReader(Layout::get(layout), src) {}
  ~LayoutReader();
  LayoutReader(const LayoutReader&) = delete;
  LayoutReader& operator=(const LayoutReader&) = delete;

  LayoutReader& operator>>(int& v);
  LayoutReader& operator>>(std::int16_t& v);
  LayoutReader& operator>>(float& v);
  LayoutReader& operator>>(double& v);
  LayoutReader& operator>>(std::string& v);  // takes the whole field
  LayoutReader& operator>>(char& v);
  template <std::size_t N>
  LayoutReader& operator>>(Text<N>& v) {
    std::string s;
    read_text(s, N);
    if (status() == IoStatus::ok) v = s;
    return *this;
  }
  IoStatus status() const;
  // A description of the failure, for the unit layer's message.
  std::string error_text() const;
  RecordSource& source();
  // After a read that asked for a row of values: whether the columns of the last record after
  // its last field hold anything but blanks, so that the row in the file is longer than the read.
  bool text_left_in_record() const;

  struct State;

 private:
  void read_text(std::string& v, std::size_t length);
  std::unique_ptr<State> st_;
};

// A read with no targets still takes one record: it skips a line.
template <class... T>
IoStatus try_read_fixed(RecordSource& src, std::string_view layout, T&... targets) {
  if constexpr (sizeof...(T) == 0) {
    std::string_view skipped;
    return src.next_record(skipped);
  } else {
    LayoutReader r(layout, src);
    (r >> ... >> targets);
    return r.status();
  }
}

// A read without a status test: a failure ends the run with the unit layer's error.
template <class... T>
void read_fixed(RecordSource& src, std::string_view layout, T&... targets) {
  if constexpr (sizeof...(T) == 0) {
    IoStatus st = try_read_fixed(src, layout);
    if (st != IoStatus::ok) read_failure(st, src, "");
  } else {
    LayoutReader r(layout, src);
    (r >> ... >> targets);
    if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
  }
}

}  // namespace zel
