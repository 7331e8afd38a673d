// The 4 x 3 test maps of tests/data/maps, in the EnSim and the older layout, and what a run writes
// for them: the older map converted into fort.40, and the tables and echoes of the run log.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text.h"
#include "support/strings.h"
#include "support/temp_dir.h"

namespace zel::test {

inline std::string map_fixture(const std::string& name) {
  return read_file(std::string(ZEL_TEST_DATA) + "/maps/" + name);
}

// The map fixture `name` with each `from` text replaced by its `to` text (the first time it
// stands in the map), for a map that differs from a fixture in a few values.
inline std::string map_fixture_with(
    const std::string& name, const std::vector<std::pair<std::string, std::string>>& changes) {
  std::string map = map_fixture(name);
  for (const auto& [from, to] : changes) {
    const std::size_t at = map.find(from);
    if (at == std::string::npos) throw std::logic_error(name + " does not hold " + from);
    map.replace(at, from.size(), to);
  }
  return map;
}

// The run log's echo of the EnSim map's top lines: the second and the third comment line and the
// first keyword line, each as its first character, 39 blanks and its columns 41 to 80.
inline const std::string kCommentEcho =
    lines({"#" + std::string(39, ' ') + fit("in percent, directions 1=ne .. 8=n", 40),
           "#" + std::string(39, ' ') + fit("outlet cell at the south-east corner", 40),
           ":" + std::string(39, ' ') + fit("", 40)});

// The header of an older map in keyword form, as fort.40 starts: `coordsys_lines` from the
// coordinate system's value on, then the origin and the cell size in their fields.
inline std::string fort40_header(const std::string& coordsys_lines, const std::string& origin_x,
                                 const std::string& origin_y, const std::string& delta_x,
                                 const std::string& delta_y) {
  return lines(
      {"#", ":CoordSys           " + coordsys_lines, "#", ":xOrigin            " + origin_x,
       ":yOrigin            " + origin_y, "#", ":xCount                        4",
       ":yCount                        3", ":xDelta             " + delta_x,
       ":yDelta             " + delta_y, "#", ":ContourInterval          10.000",
       ":ImperviousArea            5.000", ":ClassCount                    4",
       ":ElevConversion            1.000",
       "#            " + std::string(10, ' ') + "File converted from " + fit("dora.map", 30),
       ":endHeader          "});
}

// fort.40's header for the older map as it stands.
inline const std::string kOlderMapFort40Header =
    fort40_header("UTM       \n:datum1              WGS84     \n:Zone               17        ",
                  "  500000.000", " 4800000.000", "    1000.000", "    1000.000");

// The elevation, fraction and direction blocks of the older map as fort.40 holds them.
inline const std::string kFort40FirstBlocks =
    lines({fit("elevation", 80), "   50.   45.   40.    0. ", "   45.   40.   30.    0. ",
           "   40.   30.   20.   10. ", fit("fraction in basin", 80), "  50 100 100   0",
           " 100 100 100   0", " 100 100 100   0", fit("drainage direction", 80), " 3 3 4 0",
           " 3 3 4 0", " 2 2 2 0"});

// The river class, contour, channel and reach blocks of the older map as fort.40 holds them.
inline const std::string kFort40DrainageBlocks = lines(
    {fit("river class", 80), " 1 1 1 0", " 1 2 2 0", " 1 2 2 0", fit("contours", 80),
     "  2  1  1  0 ", "  1  1  1  0 ", "  1  1  1  0 ", fit("channels", 80), " 1 1 1 0", " 1 1 1 0",
     " 1 1 2 0", fit("reach", 80), "  0  0  0  0 ", "  0  1  0  0 ", "  0  0  0  0 "});

// The run log's tables of the fraction and direction blocks, in either layout.
inline const std::string kFirstBlockTables = lines(
    {"", " fraction of the elemement within the basin", "   5   5    1    2    3    4",
     "   5   5    0    0    0    0", "   0   3  50. 100. 100.   0.", "   0   2 100. 100. 100.   0.",
     "   0   1 100. 100. 100.   0.", "", " drainage directions",
     " 1=ne,2=e,3=se,4=s,5=sw,6=w,7=nw,8=n", "   5   5   1   2   3   4", "   5   5   0   0   0   0",
     "   0   3   3   3   4   0", "   0   2   3   3   4   0", "   0   1   2   2   2   0"});

// The run log's tables of the river class, contour, channel and reach blocks, in either layout.
inline const std::string kDrainageBlockTables = lines({
    fit("river class", 80),     "   3   3   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   1   1   1   0", "   1   2   1   2   2   0", "   0   1   1   2   2   0",
    fit("contours", 80),        "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   2   1   1   0", "   1   2   1   1   1   0", "   0   1   1   1   1   0",
    fit("channels", 80),        "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   1   1   1   0", "   1   2   1   1   1   0", "   0   1   1   1   2   0",
    fit("reach", 80),           "   5   5   1   2   3   4", "   5   5   0   1   2   3",
    "   2   3   0   0   0   0", "   1   2   0   1   0   0", "   0   1   0   0   0   0",
});

}  // namespace zel::test
