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
#include <type_traits>

namespace zel {

// A field and the value that did not fit it, in the shortest form that gives the value back.
struct FieldFlaw {
  std::int64_t at = 0;
  std::string value;
};

class FieldFlaws {
 public:
  bool empty() const { return stars_ == 0 && !not_finite_; }
  std::int64_t stars() const { return stars_; }
  const std::optional<FieldFlaw>& first_star() const { return first_star_; }
  const std::optional<FieldFlaw>& first_not_finite() const { return not_finite_; }

  // The field at `at` does not hold the value `v` that was edited into it: `v` is not finite, or
  // it is too wide and the field holds asterisks. Fields of asterisks come by the million on large
  // grids: past the first, each only counts.
  template <class V>
  void note(std::int64_t at, V v) {
    if constexpr (std::is_floating_point_v<V>) {
      if (!std::isfinite(v)) return note_not_finite(at, v);
    }
    if (stars_++ == 0) note_first_star(at, v);
  }

  // The flaws of a text appended at offset `shift` of this one.
  void add(const FieldFlaws& other, std::int64_t shift);
  // The flaws of the text cut at `at`: the value that is not finite goes, and the fields of
  // asterisks unless the first stands before the cut (the count of those after it is not kept).
  void cut(std::int64_t at) {
    not_finite_.reset();
    if (first_star_ && first_star_->at >= at) *this = FieldFlaws();
  }
  // Moves the places by `by` (a text cut out of a longer one).
  void shift(std::int64_t by) {
    if (first_star_) first_star_->at += by;
    if (not_finite_) not_finite_->at += by;
  }
  void clear() {
    if (!empty()) *this = FieldFlaws();
  }

 private:
  template <class V>
  void note_first_star(std::int64_t at, V v) {
    if constexpr (std::is_integral_v<V>) {
      note_first_star_text(at, value_text(static_cast<std::int64_t>(v)));
    } else {
      note_first_star_text(at, value_text(v));
    }
  }
  // The shortest text that gives the value back.
  static std::string value_text(double v);
  static std::string value_text(float v);
  static std::string value_text(std::int64_t v);
  [[gnu::cold]] void note_first_star_text(std::int64_t at, std::string value);
  [[gnu::cold]] void note_not_finite(std::int64_t at, double v);

  std::int64_t stars_ = 0;
  std::optional<FieldFlaw> first_star_;
  std::optional<FieldFlaw> not_finite_;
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
  void append(const CheckedText& more) {
    flaws.add(more.flaws, static_cast<std::int64_t>(text.size()));
    text += more.text;
  }
};

}  // namespace zel
