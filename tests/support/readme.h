// The tables of the README that tests hold against the program: a table is found by its heading
// line and read as its rows, each split into its cells.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/strings.h"
#include "support/temp_dir.h"

namespace zel::test {

// The rows of the README's table whose heading line starts with `heading`: the lines after the
// heading and its rule, up to the first line that is not part of the table.
inline std::vector<std::string> readme_table(const std::string& heading) {
  const std::string readme = read_file(std::string(ZEL_SOURCE_DIR) + "/README.md");
  const std::size_t from = readme.find(heading);
  if (from == std::string::npos) {
    ADD_FAILURE() << "the README has no table headed " << heading;
    return {};
  }
  std::vector<std::string> table;
  for (const std::string& line : lines_of(readme.substr(from))) {
    if (!line.starts_with("|")) break;
    table.push_back(line);
  }
  if (table.size() < 2) {
    ADD_FAILURE() << "the README's table headed " << heading << " has no rule under its heading";
    return {};
  }
  return {table.begin() + 2, table.end()};
}

// The cells of a row, without their bars and the blanks around them. A cell holds no bar: the
// tables write none inside their cells.
inline std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::size_t at = row.find('|');
  while (at != std::string::npos) {
    const std::size_t end = row.find('|', at + 1);
    if (end == std::string::npos) break;
    std::string cell = row.substr(at + 1, end - at - 1);
    cell.erase(0, cell.find_first_not_of(' '));
    cell.erase(cell.find_last_not_of(' ') + 1);
    cells.push_back(cell);
    at = end;
  }
  return cells;
}

}  // namespace zel::test
