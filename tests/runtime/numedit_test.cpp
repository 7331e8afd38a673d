#include "runtime/numedit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

// Most editing is checked against gfortran's own output in layout_test (the reference table);
// these tests sweep many values against printf where the two must agree, and cover what the
// table does not reach.

namespace zel {
namespace {

std::string printf_fixed(double v, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%#*.*f", w, d, v);
  return buf;
}

// What F editing makes of printf's text: the zero before the point goes when the field has no
// room for it, and a text that still does not fit becomes asterisks.
std::string expected_fixed(double v, int w, int d) {
  std::string p = printf_fixed(v, w, d);
  if (static_cast<int>(p.size()) == w + 1 && d > 0) {
    std::size_t zero = p[0] == '-' ? 1 : 0;
    if (p.compare(zero, 2, "0.") == 0) p.erase(zero, 1);
  }
  if (static_cast<int>(p.size()) > w) return std::string(w, '*');
  return p;
}

TEST(EditF, AgreesWithPrintfOverManyValuesAndWidths) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-8, 12);
  const int fields[][2] = {{8, 3}, {5, 0}, {10, 2}, {12, 7}, {4, 2}, {3, 0}, {30, 20}, {200, 150}};
  for (int i = 0; i < 20000; ++i) {
    double v = mantissa(gen) * std::pow(10.0, exponent(gen));
    if (i % 2) v = static_cast<float>(v);
    for (const auto& f : fields) {
      std::string got;
      edit_f(got, v, f[0], f[1]);
      ASSERT_EQ(got, expected_fixed(v, f[0], f[1])) << v << " in F" << f[0] << "." << f[1];
    }
  }
}

TEST(EditI, AgreesWithPrintfAndFillsOverflowWithAsterisks) {
  std::mt19937_64 gen(11);
  for (int i = 0; i < 20000; ++i) {
    std::int64_t v = static_cast<std::int64_t>(gen()) >> (gen() % 63);
    for (int w : {1, 5, 12, 21}) {
      for (int m : {-1, 0, 3}) {
        char buf[64];
        if (m < 0) {
          std::snprintf(buf, sizeof buf, "%*lld", w, static_cast<long long>(v));
        } else {
          std::snprintf(buf, sizeof buf, "%*.*lld", w, m, static_cast<long long>(v));
        }
        std::string want = buf;
        if (static_cast<int>(want.size()) > w) want = std::string(w, '*');
        std::string got;
        edit_i(got, v, w, m);
        ASSERT_EQ(got, want) << v << " in I" << w << "." << m;
      }
    }
  }
  std::string min;
  edit_i(min, INT64_MIN, 20);
  EXPECT_EQ(min, "-9223372036854775808");
}

TEST(EditG, ChoosesTheFormWithTheBoundsOfTheValuesKind) {
  // A float just below 0.1: gfortran's single-precision bound puts it in fixed form, while the
  // same value as a double falls below the double bound.
  float just_below = 0.099999994f;
  std::string as_float, as_double;
  edit_g(as_float, just_below, 15, 7, 2);
  edit_g(as_double, static_cast<double>(just_below), 15, 7, 2);
  EXPECT_EQ(as_float, "  0.1000000    ");
  EXPECT_EQ(as_double, "  0.9999999E-01");
}

// What E editing makes of printf's "%.*e" text: 0.digits and the exponent one larger.
std::string expected_exponent(double v, int w, int d) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
  std::string text = buf;
  std::string digits;
  std::size_t k = 0;
  for (; text[k] != 'e'; ++k)
    if (text[k] != '.') digits.push_back(text[k]);
  int exp = std::stoi(text.substr(k + 1)) + (v != 0 ? 1 : 0);
  char tail[16];
  std::snprintf(tail, sizeof tail, std::abs(exp) > 99 ? "%+04d" : "E%+03d", exp);
  std::string body = std::string(std::signbit(v) ? "-" : "") + "0." + digits + tail;
  if (static_cast<int>(body.size()) > w) return std::string(w, '*');
  return std::string(w - body.size(), ' ') + body;
}

TEST(EditE, AgreesWithPrintfOverManyValuesAndDigitCounts) {
  std::mt19937_64 gen(5);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::vector<double> values = {1.0,    0.5,     9.9999995, 99999.995, 0.125,     0.375,
                                2.5e-7, 1e22,    1e-22,     123456789, 0.1,       1e15,
                                1e-300, 3.0e300, 1e-310,    65504,     9999999.5, 0.99999994};
  for (int i = 0; i < 40000; ++i) {
    double v = mantissa(gen) * std::pow(10.0, exponent(gen));
    values.push_back(i % 2 ? static_cast<double>(static_cast<float>(v)) : v);
  }
  // Values whose scaled form lies exactly halfway, such as 0.5 ulp ties at every digit count.
  for (int k = 1; k < 2000; ++k) values.push_back(k + 0.5);
  for (double v : values) {
    for (int d : {1, 2, 3, 7, 9, 15, 16}) {
      std::string got;
      edit_e(got, v, d + 8, d);
      ASSERT_EQ(got, expected_exponent(v, d + 8, d)) << v << " in E" << d + 8 << "." << d;
    }
  }
}

TEST(EditE, HandlesManyDigitsAndExponentWidths) {
  std::string out;
  edit_e(out, 0.125, 160, 150);
  EXPECT_EQ(out, std::string(4, ' ') + "0.125" + std::string(147, '0') + "E+00");
  out.clear();
  edit_e(out, 1e-5, 12, 3, 5);
  EXPECT_EQ(out, "0.100E-00004");
}

}  // namespace
}  // namespace zel
