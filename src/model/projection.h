// The projection word of a grid header (the map, nca.r2s, dem.r2s, the grid-file header record).
// Every test of a projection goes through projection_of, so that a word means the same everywhere:
// a header check that let "UTM17" through as UTM while the writers, comparing the whole word,
// left out its zone would give a file that contradicts itself.
#pragma once

#include <string_view>

#include "runtime/text.h"

namespace zel {

enum class Projection { none, utm, cartesian, latlong };

// The projection a word names. Only the whole word counts, letter case as written, trailing
// blanks aside: "UTM", "CARTESIAN" and "LATLONG", and the mixed-case "Cartesian" and "LatLong"
// that grid editors write. Any other word ("UTM17", "utm", "unknown") names none.
inline Projection projection_of(std::string_view word) {
  word = trim_right(word);
  if (word == "UTM") return Projection::utm;
  if (word == "CARTESIAN" || word == "Cartesian") return Projection::cartesian;
  if (word == "LATLONG" || word == "LatLong") return Projection::latlong;
  return Projection::none;
}

// The spelling that a header reader keeps for a projection: the capitals of the family's files.
inline std::string_view projection_word(Projection p) {
  switch (p) {
    case Projection::utm:
      return "UTM";
    case Projection::cartesian:
      return "CARTESIAN";
    case Projection::latlong:
      return "LATLONG";
    case Projection::none:
      break;
  }
  return "";
}

}  // namespace zel
