// Texts the tests build and search: whole lines as a file or the console holds them.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zel::test {

// The lines, each ended by a newline.
inline std::string lines(const std::vector<std::string>& text_lines) {
  std::string text;
  for (const std::string& line : text_lines) text += line + "\n";
  return text;
}

// The lines of `text`, without their line ends: the counterpart of lines().
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> r;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) r.push_back(line);
  return r;
}

// `text_lines` with the lines numbered (from 1) in `changes` replaced.
inline std::vector<std::string> with_lines(
    std::vector<std::string> text_lines, const std::vector<std::pair<int, std::string>>& changes) {
  for (const auto& [line, text] : changes) text_lines[line - 1] = text;
  return text_lines;
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// `text` written `n` times over.
inline std::string repeated(const std::string& text, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += text;
  return r;
}

}  // namespace zel::test
