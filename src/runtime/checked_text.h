// Text bound for a file that other programs read, with what the editing of its numbers found that
// such a reader cannot take back: a value too wide for its field, which the field shows as
// asterisks, and a value that is not a finite number (NaN, Infinity). The layout writers note
// both as they edit (see layout.h); the unit layer then refuses the second and reports the first
// (see units.h). Places are offsets into the text.
//
// The writers learn from the number editing whether a field holds its value (see numedit.h), so
// that a value that fits costs no more than it did.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zel {

// A field and the value that did not fit it, in the shortest form that gives the value back.
struct FieldFlaw {
  std::int64_t at = 0;
  std::string value;
};

class FieldFlaws {
 public:
  bool empty() const { return star_at_.empty() && !not_finite_; }
  std::int64_t stars() const { return static_cast<std::int64_t>(star_at_.size()); }
  const std::optional<FieldFlaw>& first_star() const { return first_star_; }
  const std::optional<FieldFlaw>& first_not_finite() const { return not_finite_; }

  // The field at `at` does not hold the value `v` that was edited into it: `v` is not finite, or
  // it is too wide and the field holds asterisks. Fields of asterisks come by the million on large
  // grids: past the first, each only keeps its place, so that a cut can tell those it removes.
  // A field that holds its value never comes here; the writers call this out of line.
  template <class V>
  void note(std::int64_t at, V v) {
    if constexpr (std::is_floating_point_v<V>) {
      if (!std::isfinite(v)) [[unlikely]]
        return note_not_finite(at, v);
    }
    if (star_at_.empty()) [[unlikely]]
      return note_first_star(at, v);
    star_at_.push_back(at);
  }

  // The flaws of a text appended at offset `shift` of this one.
  void add(const FieldFlaws& other, std::int64_t shift);
  // The flaws of the text cut at `at`, the start of a line: those from `at` on go. The text is
  // written in order, so the first field of asterisks goes only with all the others.
  void cut(std::int64_t at);
  // Moves the places by `by` (a text cut out of a longer one).
  void shift(std::int64_t by);
  void clear() {
    star_at_.clear();  // keeps its room: a buffer's flaws are cleared at every block written
    first_star_.reset();
    not_finite_.reset();
  }
  // Flaws that nobody reads (the buffer of the run log): the writers spend nothing on noting
  // them, and none is kept.
  void ignore() {
    clear();
    ignored_ = true;
  }
  bool ignored() const { return ignored_; }

 private:
  template <class V>
  [[gnu::cold]] void note_first_star(std::int64_t at, V v);
  [[gnu::cold]] void note_not_finite(std::int64_t at, double v);

  std::vector<std::int64_t> star_at_;    // the places of the fields of asterisks, in order
  std::optional<FieldFlaw> first_star_;  // the first of them, with its value
  std::optional<FieldFlaw> not_finite_;
  bool ignored_ = false;
};

// A text and the flaws of its fields: what the checked writes of the layouts build and what a
// data file's unit takes.
struct CheckedText {
  std::string text;
  FieldFlaws flaws;

  void clear() {
    text.clear();
    flaws.clear();
  }
  // Where a writer notes the flaws of the fields it edits into the text: nowhere when they are
  // ignored.
  FieldFlaws* flaws_to_note() { return flaws.ignored() ? nullptr : &flaws; }
  void append(const CheckedText& more) {
    flaws.add(more.flaws, static_cast<std::int64_t>(text.size()));
    text += more.text;
  }
  // Keeps the first `size` characters, which end a line, and their flaws.
  void cut(std::size_t size) {
    text.resize(size);
    flaws.cut(static_cast<std::int64_t>(size));
  }
  // The records without the record end of the last: what a console writes as a line.
  std::string_view without_line_end() const {
    std::string_view t = text;
    if (!t.empty() && t.back() == '\n') t.remove_suffix(1);
    return t;
  }
  CheckedText& operator+=(const CheckedText& more) {
    append(more);
    return *this;
  }
};

inline CheckedText operator+(CheckedText a, const CheckedText& b) {
  a += b;
  return a;
}

}  // namespace zel
