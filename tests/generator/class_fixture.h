// The 4 x 3 test map with land-cover classes of a test's choosing, and runs of the class phases on
// it. The map's river classes (the sub-basins) are, north first, 1 1 1 0 / 1 2 2 0 / 1 2 2 0; its
// only reach cell is row 2, column 2; its north-west cell is half inside the basin; its eastern
// column is outside the basin, and row 1, column 4 is the outlet of the map.
#pragma once

#include <string>
#include <vector>

#include "generator/map_fixture.h"
#include "generator/phases.h"

namespace zel::test {

struct ClassBlock {
  std::string name;
  std::vector<std::string> rows;  // north first, as the map lists them
};

// The EnSim test map with `classes` in place of its own, the class count set to match and the
// header's impervious percentage set to `impervious` (as the map writes it).
inline std::string map_with_classes(const std::vector<ClassBlock>& classes,
                                    const std::string& impervious = "5.0") {
  std::string map = map_fixture("ensim_4x3.map");
  map = map.substr(0, map.find("forest\n"));
  map = replaced(map, ":classCount 3", ":classCount " + std::to_string(classes.size()));
  map = replaced(map, ":imperviousArea 5.0", ":imperviousArea " + impervious);
  for (const ClassBlock& c : classes) {
    map += c.name + "\n";
    for (const std::string& row : c.rows) map += row + "\n";
  }
  return map;
}

// The phases up to the land-cover classes.
inline void run_to_classes(MapRun& run) {
  read_blocks(run);
  compute_cell_areas(run.s(), run.rt());
  set_up_drainage(run.s(), run.rt());
}

// The class block reading and regrouping.
inline void read_and_regroup(MapRun& run) {
  run_to_classes(run);
  read_land_classes(run.s(), run.rt());
  regroup_classes(run.s(), run.rt());
}

// Every class phase, to the final class fractions.
inline void run_class_phases(MapRun& run) {
  read_and_regroup(run);
  move_impervious_area(run.s(), run.rt());
  split_wetland(run.s(), run.rt());
  compute_class_fractions(run.s(), run.rt());
}

// Class k of every cell, north first.
template <class A>
std::vector<std::vector<float>> class_rows(const ModelState& s, const A& a, int k) {
  std::vector<std::vector<float>> rows;
  for (int i = s.ycount; i >= 1; --i) {
    std::vector<float> row;
    for (int j = 1; j <= s.xcount; ++j) row.push_back(a(i, j, k));
    rows.push_back(row);
  }
  return rows;
}

// The classes 1..n of cell (i, j).
template <class A>
std::vector<float> cell_classes(const A& a, int i, int j, int n) {
  std::vector<float> v;
  for (int k = 1; k <= n; ++k) v.push_back(a(i, j, k));
  return v;
}

}  // namespace zel::test
