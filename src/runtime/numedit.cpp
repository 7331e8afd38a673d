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

// Large enough for every field the layouts of this system use; wider fields take the heap.
constexpr int kStackDigits = 128;

constexpr std::array<double, 309> kPowersOfTen = [] {
  std::array<double, 309> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

constexpr std::array<std::uint64_t, 10> kIntegerPowersOfTen = [] {
  std::array<std::uint64_t, 10> p{};
  p[0] = 1;
  for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;
  return p;
}();

// "00", "01", .. "99": digits go out two at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> p{};
  for (int i = 0; i < 100; ++i) {
    p[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    p[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return p;
}();

void put_pair(char* at, std::uint64_t pair) {
  std::memcpy(at, &kDigitPairs[static_cast<std::size_t>(2 * pair)], 2);
}

// The decimal digits of n (at least one), ending at `end`; returns where they start.
char* put_digits(char* end, std::uint64_t n) {
  while (n >= 100) {
    end -= 2;
    put_pair(end, n % 100);
    n /= 100;
  }
  if (n >= 10) {
    end -= 2;
    put_pair(end, n);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// Exactly `count` digits of n (n < 10^count), leading zeros included, ending at `end`.
char* put_digits(char* end, std::uint64_t n, int count) {
  char* const first = end - count;
  while (end - first >= 2) {
    end -= 2;
    put_pair(end, n % 100);
    n /= 100;
  }
  if (end > first) *--end = static_cast<char>('0' + n % 10);
  return first;
}

// The number of decimal digits of n (at least one).
int digit_count(std::uint64_t n) {
  int count = 1;
  for (; n >= 100; n /= 100) count += 2;
  return count + (n >= 10 ? 1 : 0);
}

// Blanks over the field, in a few word stores for the usual narrow fields.
void fill_blanks(char* field, int w) {
  constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  if (w > 16) {
    std::memset(field, ' ', static_cast<std::size_t>(w));
  } else if (w >= 8) {
    std::memcpy(field, kBlanks, 8);
    std::memcpy(field + w - 8, kBlanks, 8);
  } else if (w >= 4) {
    std::memcpy(field, kBlanks, 4);
    std::memcpy(field + w - 4, kBlanks, 4);
  } else {
    for (int i = 0; i < w; ++i) field[i] = ' ';
  }
}

// Asterisks over the field: the value does not fit (false, for the editors to return).
bool stars(char* field, int w) {
  std::memset(field, '*', static_cast<std::size_t>(w));
  return false;
}

// `text` right-justified in the field, or asterisks when it does not fit (false).
bool right_justify(char* field, int w, const char* text, std::size_t len) {
  if (len > static_cast<std::size_t>(w)) return stars(field, w);
  const std::size_t blanks = static_cast<std::size_t>(w) - len;
  fill_blanks(field, static_cast<int>(blanks));
  std::memcpy(field + blanks, text, len);
  return true;
}

// NaN and Infinity as gfortran spells them: "NaN" from 3 columns, "Inf" from 3 (4 with the
// minus sign), "Infinity" from 8 (9 with the minus sign); right-justified, asterisks below that.
bool edit_special(char* field, double v, int w) {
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
  right_justify(field, w, text.data(), text.size());
  return true;
}

// Writes [-]0.digits followed by the exponent, right-justified in w columns. Without an exponent
// width the exponent takes "E+dd", or "+ddd" beyond 99; with one it takes "E+" and e digits.
// False when it does not fit.
bool put_exponent_form(char* field, int w, bool neg, std::string_view digits, int exp10, int e) {
  char exp_text[16];
  int exp_len = 0;
  int magnitude = std::abs(exp10);
  char sign = exp10 < 0 ? '-' : '+';
  if (e <= 0) {
    if (magnitude > 999) return stars(field, w);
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
    if (num_len > e || e > 10) return stars(field, w);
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
  if (need > w) return stars(field, w);
  char* p = field;
  std::memset(p, ' ', static_cast<std::size_t>(w - need));
  p += w - need;
  if (neg) *p++ = '-';
  if (show_zero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, digits.data(), digits.size());
  std::memcpy(p + digits.size(), exp_text, static_cast<std::size_t>(exp_len));
  return true;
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

// The same by one scaling with an exact power of ten: a correctly rounded product or quotient
// lies within half a unit in the last place of the exact value, and below 2^52 a unit in the
// last place is at most a half, so the scaled value rounds to an integer as the exact one does
// unless it lies exactly halfway. False where this cannot decide; grids of millions of values
// pass through here.
bool significant_digits_fast(double a, int d, char* buf, std::string_view& digits, int& exp10) {
  if (d > 15) return false;
  int e2 = 0;
  (void)std::frexp(a, &e2);  // a = m * 2^e2, 0.5 <= m < 1
  // The decimal exponent of a is this or one more.
  int k = static_cast<int>(std::floor((e2 - 1) * 0.30102999566398120));
  const double top = kPowersOfTen[static_cast<std::size_t>(d)];
  for (int tries = 0; tries < 2; ++tries, ++k) {
    const int s = d - 1 - k;
    if (s > 22 || s < -22) return false;
    const double scaled = s >= 0 ? a * kPowersOfTen[static_cast<std::size_t>(s)]
                                 : a / kPowersOfTen[static_cast<std::size_t>(-s)];
    if (scaled >= top) continue;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (fraction == 0.5) return false;
    auto n = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    if (static_cast<double>(n) == top) {
      n /= 10;
      ++k;
    }
    if (static_cast<double>(n) < kPowersOfTen[static_cast<std::size_t>(d - 1)]) return false;
    put_digits(buf + d, n, d);
    digits = std::string_view(buf, static_cast<std::size_t>(d));
    exp10 = k + 1;
    return true;
  }
  return false;
}

// Fw.d of a value that a 4-byte real can hold, without the general decimal conversion: such a
// value has at most 24 significant bits, so v * 10^d (d <= 9, at most 21 more bits) is exact in a
// double, and rounding it to an integer (ties to even) rounds v at d decimals exactly as the
// general path does. Grids of millions of cells pass through here.
enum class SingleEdit { not_single, fits, stars };
SingleEdit edit_f_single(char* field, double v, int w, int d) {
  constexpr double kLimit = 1.0e15;  // whole digits of the scaled value stay exact below this
  if (d > 9 || !(std::fabs(v) < kLimit)) return SingleEdit::not_single;
  if (static_cast<double>(static_cast<float>(v)) != v) return SingleEdit::not_single;
  const double scaled = std::fabs(v) * kPowersOfTen[static_cast<std::size_t>(d)];
  if (!(scaled < kLimit)) return SingleEdit::not_single;
  // Below 2^52 adding and taking away 2^52 rounds to an integer, ties to even.
  constexpr double kTwo52 = 4503599627370496.0;
  auto n = static_cast<std::uint64_t>((scaled + kTwo52) - kTwo52);
  // The whole digits (at least one) before the point; the zero before the point is dropped when
  // the field has no room for it, if digits follow.
  const bool neg = std::signbit(v);
  const int whole_digits = std::max(digit_count(n) - d, 1);
  const bool whole_is_zero = n < kIntegerPowersOfTen[static_cast<std::size_t>(d)];
  int len = neg + whole_digits + 1 + d;
  const bool drop_zero = whole_is_zero && d > 0 && len > w;
  len -= drop_zero ? 1 : 0;
  if (len > w) {
    stars(field, w);
    return SingleEdit::stars;
  }
  fill_blanks(field, w - len);
  // From the right: the decimals, the point, the whole digits and the sign.
  char* p = field + w;
  int k = d;
  for (; k >= 2; k -= 2, n /= 100) {
    p -= 2;
    put_pair(p, n % 100);
  }
  if (k == 1) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = '.';
  if (!drop_zero) p = put_digits(p, n);
  if (neg) *--p = '-';
  return SingleEdit::fits;
}

}  // namespace

bool edit_i(char* field, std::int64_t v, int w, int m) {
  if (w <= 0) return true;
  const std::uint64_t magnitude =
      v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int n = m == 0 && v == 0 ? 0 : digit_count(magnitude);  // Iw.0 writes zero as blanks
  const int zeros = m > n ? m - n : 0;
  const int need = (v < 0) + zeros + n;
  if (need > w) return stars(field, w);
  fill_blanks(field, w - need);
  char* p = field + w;
  if (n > 0) p = put_digits(p, magnitude);
  if (zeros > 0) {
    p -= zeros;
    std::memset(p, '0', static_cast<std::size_t>(zeros));
  }
  if (v < 0) *--p = '-';
  return true;
}

// The zero before the point is dropped when the field has no room for it, but only when digits
// follow the point: a lone "." is never written.
bool edit_f(char* field, double v, int w, int d) {
  if (w <= 0) return true;
  if (std::isfinite(v)) {
    const SingleEdit single = edit_f_single(field, v, w, d);
    if (single != SingleEdit::not_single) return single == SingleEdit::fits;
  } else if (edit_special(field, v, w)) {
    return false;
  }
  bool neg = std::signbit(v);
  double a = std::fabs(v);
  // A value of 10^w or more has more integer digits than the field has columns.
  if (w < static_cast<int>(kPowersOfTen.size()) && a >= kPowersOfTen[static_cast<std::size_t>(w)])
    return stars(field, w);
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
  return right_justify(field, w, p, static_cast<std::size_t>(end - p));
}

bool edit_e(char* field, double v, int w, int d, int e) {
  if (w <= 0) return true;
  if (edit_special(field, v, w)) return false;
  if (d < 1) return stars(field, w);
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
  } else if (!significant_digits_fast(a, d, buf, digits, exp10)) {
    exp10 = significant_digits(a, d, buf, digits);
  }
  return put_exponent_form(field, w, neg, digits, exp10, e);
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
bool edit_general(char* field, T v, int w, int d, int e) {
  if (w <= 0) return true;
  if (edit_special(field, static_cast<double>(v), w)) return false;
  if (d < 1) return stars(field, w);
  T m = std::fabs(v);
  const T r = T(0.5);
  T exp_d = 1;
  for (int i = 0; i < d; ++i) exp_d *= T(10);
  T r_sc = T(1) - r / exp_d;
  T lowest = static_cast<T>(0.1 * static_cast<double>(r_sc));
  if (m > 0 && (m < lowest || r >= exp_d - m))
    return edit_e(field, static_cast<double>(v), w, d, e);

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
  if (fixed_w <= 0) return stars(field, w);
  if (!edit_f(field, static_cast<double>(v), fixed_w, decimals)) return stars(field, w);
  std::memset(field + fixed_w, ' ', static_cast<std::size_t>(n));
  return true;
}

}  // namespace

bool edit_g(char* field, double v, int w, int d, int e) {
  return edit_general(field, v, w, d, e);
}

bool edit_g(char* field, float v, int w, int d, int e) {
  return edit_general(field, v, w, d, e);
}

}  // namespace zel
