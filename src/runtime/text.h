// Fixed-length texts: a Text<N> always holds exactly N characters, blank-padded on the right.
// Assigning a longer text keeps its first N characters, as a fixed-length text variable does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zel {

// The text without its trailing blanks.
inline std::string_view trim_right(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

// `s` cut or blank-padded to exactly n characters.
inline std::string fit(std::string_view s, std::size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

template <std::size_t N>
class Text {
 public:
  Text() : s_(N, ' ') {}
  Text(std::string_view v) : s_(fit(v, N)) {}  // NOLINT: converts like an assignment
  Text(const char* v) : Text(std::string_view(v)) {}
  Text& operator=(std::string_view v) {
    s_ = fit(v, N);
    return *this;
  }
  Text& operator=(const char* v) { return *this = std::string_view(v); }

  static constexpr std::size_t length() { return N; }
  const std::string& str() const { return s_; }
  std::string_view view() const { return s_; }
  operator std::string_view() const { return s_; }  // NOLINT
  // Without trailing blanks: the name to open, the word to compare.
  std::string_view trimmed() const { return trim_right(s_); }
  char operator[](std::size_t i) const { return s_[i]; }
  // The first n characters (n <= N).
  std::string_view first(std::size_t n) const { return std::string_view(s_).substr(0, n); }

  friend bool operator==(const Text& a, const Text& b) { return a.s_ == b.s_; }
  // Compares as fixed-length texts do: the shorter is taken as blank-padded.
  friend bool operator==(const Text& a, std::string_view b) { return a.trimmed() == trim_right(b); }

 private:
  std::string s_;
};

}  // namespace zel
