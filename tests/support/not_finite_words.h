// NaN and Infinity in the files a run writes: the words that the number editing gives a value that
// is not a finite number, found token by token, so that a text that merely holds the letters (a
// line "Info: ...") does not count.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace zel::test {

// NaN and infinity as the number editing spells them, with or without a sign.
inline bool spells_not_finite(std::string_view token) {
  if (token.starts_with('-') || token.starts_with('+')) token.remove_prefix(1);
  return token == "NaN" || token == "Inf" || token == "Infinity";
}

// Calls `take(token, line)` for each token of `text` (a run of characters between blanks, tabs,
// commas and line ends) with the line it stands in.
template <class Take>
void for_each_token(std::string_view text, Take take) {
  const auto separates = [](char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\n' || c == '\r';
  };
  std::size_t line_start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (separates(text[i])) {
      if (text[i] == '\n') line_start = i + 1;
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && !separates(text[i])) ++i;
    const std::size_t line_end = std::min(text.find('\n', start), text.size());
    take(text.substr(start, i - start), text.substr(line_start, line_end - line_start));
  }
}

using Words = std::set<std::string, std::less<>>;

// The words of `text` that spell a number that is not finite.
inline Words not_finite_words(std::string_view text) {
  Words words;
  for_each_token(text, [&](std::string_view token, std::string_view) {
    if (spells_not_finite(token)) words.emplace(token);
  });
  return words;
}

// The first line of `text` that holds such a word other than those in `allowed`; "" when none.
inline std::string line_not_finite(std::string_view text, const Words& allowed = {}) {
  std::string found;
  for_each_token(text, [&](std::string_view token, std::string_view line) {
    if (found.empty() && spells_not_finite(token) && !allowed.contains(token)) found = line;
  });
  return found;
}

// The first file of the working folder that holds such a word, the run log aside (it shows every
// value as it came), as "name: line"; "" when none does.
inline std::string file_with_not_finite() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "zel_info.txt" || !entry.is_regular_file()) continue;
    const std::string line = line_not_finite(read_file(name));
    if (!line.empty()) return name + ": " + line;
  }
  return "";
}

}  // namespace zel::test
