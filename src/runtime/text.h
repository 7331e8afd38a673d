// Fixed-length texts: a Text<N> always holds exactly N characters, blank-padded on the right.
// Assigning a longer text keeps its first N characters, as a fixed-length text variable does.
#pragma once

#include <cstddef>
#include <cstring>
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

// The characters are held in place, so that an array of texts is one block of fixed-width
// records rather than a string object (and a heap block for longer texts) per element.
template <std::size_t N>
class Text {
 public:
  Text() { std::memset(c_, ' ', N); }
  Text(std::string_view v) { assign(v); }  // NOLINT: converts like an assignment
  Text(const char* v) : Text(std::string_view(v)) {}
  Text& operator=(std::string_view v) {
    assign(v);
    return *this;
  }
  Text& operator=(const char* v) { return *this = std::string_view(v); }

  static constexpr std::size_t length() { return N; }
  std::string str() const { return std::string(c_, N); }
  std::string_view view() const { return std::string_view(c_, N); }
  operator std::string_view() const { return view(); }  // NOLINT
  // Without trailing blanks: the name to open, the word to compare.
  std::string_view trimmed() const { return trim_right(view()); }
  char operator[](std::size_t i) const { return c_[i]; }
  // The first n characters (n <= N).
  std::string_view first(std::size_t n) const { return view().substr(0, n); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  // Compares as fixed-length texts do: the shorter is taken as blank-padded.
  friend bool operator==(const Text& a, std::string_view b) { return a.trimmed() == trim_right(b); }

 private:
  // `v` cut or blank-padded to exactly N characters (`v` may lie in this text's own storage).
  void assign(std::string_view v) {
    const std::size_t n = v.size() < N ? v.size() : N;
    if (n > 0) std::memmove(c_, v.data(), n);
    std::memset(c_ + n, ' ', N - n);
  }
  char c_[N];
};

}  // namespace zel
