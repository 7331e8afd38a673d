// The lines that close a run on the console, as the early ending and the normal end show them.
#pragma once

#include <string>
#include <vector>

namespace zel::test {

inline std::vector<std::string> disclaimer_lines() {
  return {" DISCLAIMER",
          " ",
          " The software and material furnished in connection herewith",
          " are furnished by their supplier and are accepted by the user",
          " upon the express understanding that the supplier makes no",
          " warranties, either",
          " ",
          " ",
          " ",
          "",
          " ",
          " "};
}

// The box of asterisks around `version_row`, between two framed empty rows.
inline std::vector<std::string> banner_lines(const std::string& version_row) {
  const std::size_t width = version_row.size();
  const std::string edge = " " + std::string(width, '*');
  const std::string framed = " *" + std::string(width - 2, ' ') + "*";
  return {edge, framed, " " + version_row, framed, edge};
}

// `parts` one after the other.
inline std::vector<std::string> joined(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The console's last lines on the normal end of a run whose map has no errors: the map-error count,
// the rename notice, the disclaimer, the closing banner and the pointer to the run log.
inline std::vector<std::string> clean_closing_report_lines() {
  const std::string count = " No. of errors found in the map file =            0";
  return joined({{"", count, count, count, "", " new_shd.r2c has been written",
                  " Please rename new_shd.r2c or replace the dora_shd.r2c ", "", ""},
                 disclaimer_lines(),
                 {""},
                 banner_lines("*     Program ZEL Version 10.10     Aug. 29, 2023      *"),
                 {"", " Please see file zel_info.txt for information re: this run"}});
}

}  // namespace zel::test
