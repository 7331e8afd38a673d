#include "runtime/numedit.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zel {
namespace {

// Large enough for every field the layouts of this system use; wider fields take the slow path.
constexpr int kStackDigits = 128;

constexpr std::array<double, 309> kPowersOfTen = [] {
  std::array<double, 309> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

void stars(std::string& out, int w) {
  out.append(static_cast<std::size_t>(w), '*');
}

// NaN and Infinity as gfortran spells them: "NaN" from 3 columns, "Inf" from 3 (4 with the
// minus sign), "Infinity" from 8 (9 with the minus sign); right-justified, asterisks below that.
bool edit_special(std::string& out, double v, int w) {
  std::string_view text;
  if (std::isnan(v)) {
    text = "NaN";
  } else if (std::isinf(v)) {
    bool neg = std::signbit(v);
    if (w >= (neg ? 9 : 8)) {
      text = neg ? "-Infinity" : "Infinity";
    } else {
      text = neg ? "-Inf" : "Inf";
    }
  } else {
    return false;
  }
  if (static_cast<int>(text.size()) > w) {
    stars(out, w);
  } else {
    out.append(w - text.size(), ' ');
    out.append(text);
  }
  return true;
}

// Writes [-]0.digits followed by the exponent, right-justified in w columns. Without an exponent
// width the exponent takes "E+dd", or "+ddd" beyond 99; with one it takes "E+" and e digits.
void put_exponent_form(std::string& out, int w, bool neg, std::string_view digits, int exp10,
                       int e) {
  char exp_text[16];
  int exp_len = 0;
  int magnitude = std::abs(exp10);
  char sign = exp10 < 0 ? '-' : '+';
  if (e <= 0) {
    if (magnitude > 999) return stars(out, w);
    if (magnitude > 99) {
      exp_text[0] = sign;
      exp_text[1] = static_cast<char>('0' + magnitude / 100);
      exp_text[2] = static_cast<char>('0' + magnitude / 10 % 10);
      exp_text[3] = static_cast<char>('0' + magnitude % 10);
      exp_len = 4;
    } else {
      exp_text[0] = 'E';
      exp_text[1] = sign;
      exp_text[2] = static_cast<char>('0' + magnitude / 10);
      exp_text[3] = static_cast<char>('0' + magnitude % 10);
      exp_len = 4;
    }
  } else {
    char num[12];
    int num_len = static_cast<int>(std::to_chars(num, num + sizeof num, magnitude).ptr - num);
    if (num_len > e || e > 10) return stars(out, w);
    exp_text[exp_len++] = 'E';
    exp_text[exp_len++] = sign;
    for (int i = num_len; i < e; ++i) exp_text[exp_len++] = '0';
    for (int i = 0; i < num_len; ++i) exp_text[exp_len++] = num[i];
  }
  int need = static_cast<int>(neg + 2 + digits.size()) + exp_len;
  bool show_zero = true;
  if (need > w) {
    show_zero = false;
    --need;
  }
  if (need > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w - need), ' ');
  if (neg) out.push_back('-');
  if (show_zero) out.push_back('0');
  out.push_back('.');
  out.append(digits);
  out.append(exp_text, static_cast<std::size_t>(exp_len));
}

// The d significant digits of a (> 0), correctly rounded, and the exponent that makes the value
// 0.digits * 10^exp10. `buf` must hold d + 8 characters.
int significant_digits(double a, int d, char* buf, std::string_view& digits) {
  char sci[kStackDigits + 16];
  std::string heap;
  char* first = sci;
  char* last = sci + sizeof sci;
  if (d + 16 > static_cast<int>(sizeof sci)) {
    heap.resize(static_cast<std::size_t>(d) + 16);
    first = heap.data();
    last = first + heap.size();
  }
  char* end = std::to_chars(first, last, a, std::chars_format::scientific, d - 1).ptr;
  // "D.DDDDe+XX", or "De+XX" when d is 1.
  int n = 0;
  char* p = first;
  for (; *p != 'e'; ++p) {
    if (*p != '.') buf[n++] = *p;
  }
  int exp = 0;
  std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exp);
  digits = std::string_view(buf, static_cast<std::size_t>(n));
  return exp + 1;
}

}  // namespace

void edit_i(std::string& out, std::int64_t v, int w, int m) {
  char buf[24];
  std::uint64_t magnitude =
      v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  int n = static_cast<int>(std::to_chars(buf, buf + sizeof buf, magnitude).ptr - buf);
  if (m == 0 && v == 0) n = 0;  // Iw.0 writes zero as blanks
  int zeros = m > n ? m - n : 0;
  int need = (v < 0) + zeros + n;
  if (need > w) return stars(out, w);
  // One resize and direct stores: integer grids of millions of values pass through here.
  const std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(w), ' ');
  char* p = out.data() + at + (w - need);
  if (v < 0) *p++ = '-';
  std::memset(p, '0', static_cast<std::size_t>(zeros));
  std::memcpy(p + zeros, buf, static_cast<std::size_t>(n));
}

namespace {

// Fw.d of a value that a 4-byte real can hold, without the general decimal conversion: such a
// value has at most 24 significant bits, so v * 10^d (d <= 9, at most 21 more bits) is exact in a
// double, and rounding it to an integer (ties to even) rounds v at d decimals exactly as the
// general path does. False when the value is not such a value or not small enough; grids of
// millions of cells pass through here.
bool edit_f_single(std::string& out, double v, int w, int d) {
  constexpr double kLimit = 1.0e15;  // whole digits of the scaled value stay exact below this
  if (d > 9 || w > kStackDigits || !(std::fabs(v) < kLimit)) return false;
  if (static_cast<double>(static_cast<float>(v)) != v) return false;
  const double scaled = std::fabs(v) * kPowersOfTen[static_cast<std::size_t>(d)];
  if (!(scaled < kLimit)) return false;
  // Below 2^52 adding and taking away 2^52 rounds to an integer, ties to even.
  constexpr double kTwo52 = 4503599627370496.0;
  std::uint64_t n = static_cast<std::uint64_t>((scaled + kTwo52) - kTwo52);
  char field[kStackDigits + 24];
  char* const end = field + sizeof field;
  char* p = end - d - 1;  // the point
  // The decimals, then the whole digits (at least one) before the point.
  for (char* q = end; q > p + 1;) {
    *--q = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *p = '.';
  char* first = p;
  do {
    *--first = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  // The zero before the point is dropped when the field has no room for it, if digits follow.
  const bool neg = std::signbit(v);
  if (first + 1 == p && *first == '0' && d > 0 && (end - first) + neg > w) ++first;
  if (neg) *--first = '-';
  const int len = static_cast<int>(end - first);
  if (len > w) {
    stars(out, w);
    return true;
  }
  std::fill(end - w, first, ' ');
  out.append(end - w, static_cast<std::size_t>(w));
  return true;
}

}  // namespace

// The zero before the point is dropped when the field has no room for it, but only when digits
// follow the point: a lone "." is never written.
void edit_f(std::string& out, double v, int w, int d) {
  if (w <= 0) return;
  if (std::isfinite(v)) {
    if (edit_f_single(out, v, w, d)) return;
  } else if (edit_special(out, v, w)) {
    return;
  }
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  // A value of 10^w or more has more integer digits than the field has columns.
  if (w < static_cast<int>(kPowersOfTen.size()) && a >= kPowersOfTen[w]) return stars(out, w);
  char stack[kStackDigits];
  std::string heap;
  char* buf = stack;
  std::size_t room = sizeof stack;
  if (static_cast<std::size_t>(w) + d + 4 > room) {
    heap.resize(static_cast<std::size_t>(w) + d + 4);
    buf = heap.data();
    room = heap.size();
  }
  char* p = buf + 1;  // room for the sign
  char* end = std::to_chars(p, buf + room - 1, a, std::chars_format::fixed, d).ptr;
  if (d == 0) *end++ = '.';
  if (p[0] == '0' && d > 0 && (end - p) + neg > w) ++p;
  if (neg) *--p = '-';
  int len = static_cast<int>(end - p);
  if (len > w) return stars(out, w);
  out.append(static_cast<std::size_t>(w - len), ' ');
  out.append(p, static_cast<std::size_t>(len));
}

void edit_e(std::string& out, double v, int w, int d, int e) {
  if (w <= 0) return;
  if (edit_special(out, v, w)) return;
  if (d < 1) return stars(out, w);
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  char stack[kStackDigits];
  std::string heap;
  char* buf = stack;
  if (d + 8 > kStackDigits) {
    heap.resize(static_cast<std::size_t>(d) + 8);
    buf = heap.data();
  }
  std::string_view digits;
  int exp10 = 0;
  if (a == 0) {
    std::fill(buf, buf + d, '0');
    digits = std::string_view(buf, static_cast<std::size_t>(d));
  } else {
    exp10 = significant_digits(a, d, buf, digits);
  }
  put_exponent_form(out, w, neg, digits, exp10, e);
}

namespace {

// The choice between fixed and exponent form is gfortran's: it compares the value with the
// bounds 0.1 * (1 - r/10^d) and 10^(k-1) * (1 - r/10^d), r = 0.5, computed in the precision of
// the value's own kind. For a 4-byte real those single-precision bounds are not the exact ones,
// so a float such as 0.099999994 is written "0.1000000" where exact rounding would give
// "0.9999999E-01"; that is why a float has its own overload. In fixed form the value takes d-k+1
// decimals in w-n columns followed by n blanks (n = 4, or e+2 with an exponent width); zero
// takes d-1 decimals.
template <class T>
void edit_general(std::string& out, T v, int w, int d, int e) {
  if (w <= 0) return;
  if (edit_special(out, static_cast<double>(v), w)) return;
  if (d < 1) return stars(out, w);
  T m = std::fabs(v);
  const T r = T(0.5);
  T exp_d = 1;
  for (int i = 0; i < d; ++i) exp_d *= T(10);
  T r_sc = T(1) - r / exp_d;
  T lowest = static_cast<T>(0.1 * static_cast<double>(r_sc));
  if (m > 0 && (m < lowest || r >= exp_d - m)) return edit_e(out, static_cast<double>(v), w, d, e);

  // The number of integer digits plus one, found as gfortran finds it.
  auto bound = [&](int mid) {
    T p = 1;
    for (int i = 0; i < (mid - 1 >= 0 ? mid - 1 : 1 - mid); ++i) p *= T(10);
    if (mid - 1 < 0) p = T(1) / p;
    return p * r_sc;
  };
  int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
  while (low <= high) {
    mid = (low + high) / 2;
    T temp = bound(mid);
    if (m < temp) {
      ubound = mid;
      if (ubound == lbound + 1) break;
      high = mid - 1;
    } else if (m > temp) {
      lbound = mid;
      if (ubound == lbound + 1) {
        ++mid;
        break;
      }
      low = mid + 1;
    } else {
      ++mid;
      break;
    }
  }
  int decimals = m == 0 ? d - 1 : d + 1 - mid;
  int n = e > 0 ? e + 2 : 4;
  int fixed_w = w - n;
  std::size_t start = out.size();
  if (fixed_w > 0) edit_f(out, static_cast<double>(v), fixed_w, decimals);
  if (fixed_w <= 0 || out[start] == '*') {
    out.resize(start);
    return stars(out, w);
  }
  out.append(static_cast<std::size_t>(n), ' ');
}

}  // namespace

void edit_g(std::string& out, double v, int w, int d, int e) {
  edit_general(out, v, w, d, e);
}

void edit_g(std::string& out, float v, int w, int d, int e) {
  edit_general(out, v, w, d, e);
}

}  // namespace zel
