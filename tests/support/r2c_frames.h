// The frames of a watershed file written with frame header lines, read back as numbers.
#pragma once

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace zel::test {

// The values of frame `number` (counted from 1) of a file with frame header lines, each row of
// the window one record (no row is wider than 999 values here), southern row first.
inline std::vector<std::vector<double>> frame_values(const std::string& text, int number) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && !line.starts_with(":EndHeader")) {
  }
  std::vector<std::vector<double>> rows;
  int frame = 0;
  while (std::getline(in, line)) {
    if (line.starts_with("#")) {
      ++frame;
      continue;
    }
    if (frame != number) continue;
    std::vector<double> row;
    std::istringstream values(line);
    for (std::string v; values >> v;) row.push_back(std::strtod(v.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace zel::test
