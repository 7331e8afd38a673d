// Text bound for a file that other programs read, with what the editing of its numbers found that
// such a reader cannot take back: a value too wide for its field, which the field shows as
// asterisks, and a value that is not a finite number (NaN, Infinity). The layout writers note
// both as they edit (see layout.h); the unit layer then refuses the second and reports the first
// (see units.h). Places are offsets into the text.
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

  // The field at `at` was edited from `v`; `field` is its first character.
  template <class V>
  void check(std::int64_t at, char field, V v) {
    if constexpr (std::is_floating_point_v<V>) {
      if (!std::isfinite(v)) return note_not_finite(at, v);
    }
    if (field != '*') return;
    if constexpr (std::is_integral_v<V>) {
      note_star(at, static_cast<std::int64_t>(v));
    } else {
      note_star(at, v);
    }
  }

  // The flaws of a text appended at offset `shift` of this one (a negative shift takes a text
  // out of a longer one).
  void add(const FieldFlaws& other, std::int64_t shift);
  void clear() { *this = FieldFlaws(); }

 private:
  void note_star(std::int64_t at, double v);
  void note_star(std::int64_t at, float v);
  void note_star(std::int64_t at, std::int64_t v);
  void note_not_finite(std::int64_t at, double v);
  void note_star_text(std::int64_t at, std::string value);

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
