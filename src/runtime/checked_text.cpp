#include "runtime/checked_text.h"

#include <charconv>

namespace zel {

namespace {

// The shortest text that gives the value back: in fixed form where that reads best (a rank of
// 100000 rather than 1e+05), in exponent form for the very large and the very small.
template <class V>
std::string shortest(V v) {
  char text[64];
  std::to_chars_result r;
  if constexpr (std::is_floating_point_v<V>) {
    const bool fixed = v == 0 || (std::fabs(v) >= V(1e-4) && std::fabs(v) < V(1e15));
    r = std::to_chars(text, text + sizeof text, v,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
  } else {
    r = std::to_chars(text, text + sizeof text, v);
  }
  return std::string(text, r.ptr);
}

// NaN and Infinity as the Fortran editing spells them in a wide field.
std::string not_finite_text(double v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

template <class V>
void FieldFlaws::note_first_star(std::int64_t at, V v) {
  first_star_ = FieldFlaw{at, shortest(v)};
  star_at_.push_back(at);
}

// The values the writers edit.
template void FieldFlaws::note_first_star(std::int64_t, int);
template void FieldFlaws::note_first_star(std::int64_t, std::int64_t);
template void FieldFlaws::note_first_star(std::int64_t, float);
template void FieldFlaws::note_first_star(std::int64_t, double);

void FieldFlaws::note_not_finite(std::int64_t at, double v) {
  if (!not_finite_) not_finite_ = FieldFlaw{at, not_finite_text(v)};
}

void FieldFlaws::add(const FieldFlaws& other, std::int64_t shift) {
  if (other.empty() || ignored_) return;
  if (other.first_star_ && !first_star_) {
    first_star_ = FieldFlaw{other.first_star_->at + shift, other.first_star_->value};
  }
  for (std::int64_t at : other.star_at_) star_at_.push_back(at + shift);
  if (other.not_finite_ && !not_finite_) {
    not_finite_ = FieldFlaw{other.not_finite_->at + shift, other.not_finite_->value};
  }
}

void FieldFlaws::cut(std::int64_t at) {
  if (not_finite_ && not_finite_->at >= at) not_finite_.reset();
  std::erase_if(star_at_, [at](std::int64_t star) { return star >= at; });
  if (star_at_.empty()) first_star_.reset();
}

void FieldFlaws::shift(std::int64_t by) {
  if (first_star_) first_star_->at += by;
  if (not_finite_) not_finite_->at += by;
  for (std::int64_t& at : star_at_) at += by;
}

}  // namespace zel
