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

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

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
class LayoutWriter {
 public:
  LayoutWriter(const Layout& layout, std::string& out, std::span<const int> counts = {});
  LayoutWriter(std::string_view layout, std::string& out, std::span<const int> counts = {})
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

// One whole write of a list of numbers, each record ended by '\n': the records that a LayoutWriter
// given every value and then finished appends to `out`. A layout that repeats one field, with or
// without a literal before it ("999I5", "999(' ',E12.7)"), takes a fast path: rows of a grid of
// millions of cells go through here.
void append_values(std::string& out, const Layout& layout, std::span<const float> values);
void append_values(std::string& out, const Layout& layout, std::span<const std::int32_t> values);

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
