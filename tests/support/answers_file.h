// The answers file that a run reads in place of the console dialogue.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/strings.h"

namespace zel::test {

// The lines of a valid answers file: map dora.map, no par file, one outlet and no inlet, no
// wetland split, and every later choice off. A test replaces the lines it is about.
inline std::vector<std::string> answers_file_lines() {
  return {
      "version_#                     4",
      "map_file_name                 dora.map",
      "par_file_name                 na",
      "initial                       NK",
      "no_outlets_&_locations        1    1482",
      "no_inlets_&_locations         0",
      "wetland_split_%                  0.0000000",
      "split_type_1~2                1",
      "min_allowed_slope                0.0001000",
      "adjust_frac_y|n               n",
      "nca_choice_1|2                0",
      "%_to_use(choice_1)               0.0000000",
      "nca_classes(1-3)(choice_2)    0",
      "create_max|mean.r2c_y~n       n",
  };
}

// The answers file's text with the lines numbered (from 1) in `changes` replaced.
inline std::string answers_file(const std::vector<std::pair<int, std::string>>& changes = {}) {
  return lines(with_lines(answers_file_lines(), changes));
}

}  // namespace zel::test
