// Editing of numbers into fixed-width fields, exactly as gfortran 12 edits them: correctly rounded
// from the exact binary value (ties round half to even), a zero before the point only when the
// field has room for it, the minus sign kept on a negative value that rounds to zero, NaN and
// Infinity spelled as gfortran spells them, and a value too wide for its field shown as asterisks.
//
// Each function writes exactly w characters (none when w is 0 or less): the first form at
// `field`, which must have room for them, the second at the end of `out`. It returns whether the
// field holds the value as a number: false for asterisks and for NaN and Infinity.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

bool edit_i(char* field, std::int64_t v, int w, int m = -1);   // Iw, Iw.m
bool edit_f(char* field, double v, int w, int d);              // Fw.d
bool edit_e(char* field, double v, int w, int d, int e = -1);  // Ew.d, Ew.dEe
bool edit_g(char* field, double v, int w, int d, int e = -1);  // Gw.d, Gw.dEe
// G of a 4-byte real: gfortran picks fixed or exponent form with single-precision bounds, so a
// float must not be widened to double before it reaches here.
bool edit_g(char* field, float v, int w, int d, int e = -1);

namespace detail {
// Room for w more characters at the end of `out`; null when w is 0 or less.
inline char* grow(std::string& out, int w) {
  if (w <= 0) return nullptr;
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(w));
  return out.data() + at;
}
}  // namespace detail

inline bool edit_i(std::string& out, std::int64_t v, int w, int m = -1) {
  char* f = detail::grow(out, w);
  return !f || edit_i(f, v, w, m);
}
inline bool edit_f(std::string& out, double v, int w, int d) {
  char* f = detail::grow(out, w);
  return !f || edit_f(f, v, w, d);
}
inline bool edit_e(std::string& out, double v, int w, int d, int e = -1) {
  char* f = detail::grow(out, w);
  return !f || edit_e(f, v, w, d, e);
}
inline bool edit_g(std::string& out, double v, int w, int d, int e = -1) {
  char* f = detail::grow(out, w);
  return !f || edit_g(f, v, w, d, e);
}
inline bool edit_g(std::string& out, float v, int w, int d, int e = -1) {
  char* f = detail::grow(out, w);
  return !f || edit_g(f, v, w, d, e);
}

}  // namespace zel
