// Free-form (list-directed) input and output.
//
// Input: values separated by blanks, commas or tabs; a read takes as many values as it asks for,
// continuing on the next records; each read starts on a new record and drops what is left of the
// last record it used; a slash ends the read and leaves the remaining targets unchanged; two
// commas in a row give a null value (target unchanged); r*c repeats c r times (r* alone is r
// nulls); an unquoted text ends at a blank, comma or slash, a quoted one may hold them. A text
// read into a shorter target keeps its first characters, into a longer one is blank-padded.
//
// Output: each line starts with one blank; 4-byte integers take 12 columns, 2-byte integers 7,
// reals are written as G15.7E2, texts as they are; items follow one another with no separator.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/checked_text.h"
#include "runtime/records.h"
#include "runtime/text.h"

namespace zel {

// What a read of a block of reals takes: any value, or finite numbers only, for values that go
// on into sums, areas and written grids. "nan", "inf" and a number beyond the range of the target
// then fail the read like a value that does not parse, as they do in fixed columns.
enum class Reals { any, finite };

// One free-form read from a source.
class ListReader {
 public:
  explicit ListReader(RecordSource& src);
  ~ListReader();
  ListReader(const ListReader&) = delete;
  ListReader& operator=(const ListReader&) = delete;

  ListReader& operator>>(int& v);
  ListReader& operator>>(std::int16_t& v);
  ListReader& operator>>(float& v);
  ListReader& operator>>(double& v);
  // A number that may be left out: it holds the value read, or nothing when the item is a null
  // or the read ended before it (a slash, the end of the source or a failure).
  ListReader& operator>>(std::optional<int>& v);
  ListReader& operator>>(std::optional<float>& v);
  ListReader& operator>>(char& v);         // the first character of the text
  ListReader& operator>>(std::string& v);  // the whole text
  template <std::size_t N>
  ListReader& operator>>(Text<N>& v) {
    std::string s;
    bool assigned = read_text(s);
    if (assigned) v = s;
    return *this;
  }
  // Fast path for blocks of numbers: n values into out[0..n-1].
  ListReader& read(std::span<float> out, Reals reals = Reals::any);
  ListReader& read(std::span<int> out);

  // ok while every value was read (or left unchanged by a null or a slash); end_of_file when the
  // source ran out; error when a value does not parse.
  IoStatus status() const;
  // After a read that asked for a row of values: whether the record of its last value goes on
  // with more values (or what a repeat count still owes), so that the row in the file is longer
  // than the read. Blanks, commas, and a slash with what follows it, carry no value.
  bool items_left_in_record() const;
  std::string error_text() const;

  struct State;

 private:
  bool read_text(std::string& v);
  std::unique_ptr<State> st_;
};

template <class... T>
IoStatus try_read_list(RecordSource& src, T&... targets) {
  ListReader r(src);
  (void)(r >> ... >> targets);
  return r.status();
}

// A read without a status test: a failure ends the run with the unit layer's error.
template <class... T>
void read_list(RecordSource& src, T&... targets) {
  ListReader r(src);
  (void)(r >> ... >> targets);
  if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
}

// A line of a keyword header, as the value of its keyword is read from it.
struct KeywordLine {
  std::string_view text;
  std::int64_t number;       // counted from the first line of the file
  std::string_view keyword;  // names the value in the message of a line without one
  std::string_view source;   // names the file in messages: "unit 31, file dora.map"
};

// Reads `targets` (the keyword token, then the value) from the keyword line alone. A header value
// stands on its keyword's line: were the read to go on to the next line, it would take the next
// keyword as the value. A line that ends before its last target ends the run with the unit layer's
// error naming the keyword and the line; a value that cannot be read, as read_list does.
template <class... T>
void read_keyword_line(const KeywordLine& line, T&... targets) {
  StringSource src(std::string(line.text), std::string(line.source));
  ListReader r(src);
  (void)(r >> ... >> targets);
  if (r.status() == IoStatus::end_of_file) {
    read_failure(
        IoStatus::error, src,
        "no value for " + std::string(line.keyword) + " in line " + std::to_string(line.number));
  }
  if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
}

IoStatus try_read_values(RecordSource& src, std::span<float> out, Reals reals = Reals::any);
void read_values(RecordSource& src, std::span<float> out, Reals reals = Reals::any);
void read_values(RecordSource& src, std::span<int> out);

// One free-form output line. Its reals are checked as they are edited, so that it can go to a
// file as a checked text.
class ListLine {
 public:
  ListLine() : t_{" ", {}} {}
  ListLine& operator<<(int v);           // 12 columns
  ListLine& operator<<(std::int16_t v);  // 7 columns
  ListLine& operator<<(float v);         // G15.7E2
  ListLine& operator<<(std::string_view v);
  ListLine& operator<<(const char* v) { return *this << std::string_view(v); }
  ListLine& operator<<(const std::string& v) { return *this << std::string_view(v); }
  ListLine& operator<<(char v) { return *this << std::string_view(&v, 1); }
  template <std::size_t N>
  ListLine& operator<<(const Text<N>& v) {
    return *this << v.view();
  }
  const std::string& str() const { return t_.text; }
  // The line ended by its record end, for a file.
  CheckedText record() && {
    t_.text += '\n';
    return std::move(t_);
  }

 private:
  CheckedText t_;
};

// The layout of a free-form line of `reals` 4-byte reals followed by `integers` 4-byte integers
// (at least one value): its records are the text of list_line of those values. Lines written by
// the million go through its compiled form.
std::string list_line_layout(int reals, int integers);

// The free-form line of `items`: list_line("passed line 1375") gives " passed line 1375".
// A write with no values gives an empty line.
template <class... A>
std::string list_line(const A&... items) {
  if constexpr (sizeof...(A) == 0) {
    return std::string();
  } else {
    ListLine l;
    (l << ... << items);
    return l.str();
  }
}

// The same line ended by its record end, as a checked text for a file: " passed line 1375\n".
template <class... A>
CheckedText list_checked(const A&... items) {
  if constexpr (sizeof...(A) == 0) {
    return CheckedText{"\n", {}};
  } else {
    ListLine l;
    (l << ... << items);
    return std::move(l).record();
  }
}

}  // namespace zel
