// A run made ready for the map phases, in a temporary working folder: the model state holds what
// the start-up and answers phases leave (map file dora.map, no par file, no chosen outlet), the
// console is scripted, and the map fixtures of tests/data/maps can be put in place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "generator/answers.h"
#include "generator/phases.h"
#include "model/model_state.h"
#include "support/grid_rows.h"
#include "support/scripted_runtime.h"
#include "support/stops.h"
#include "support/strings.h"
#include "support/temp_dir.h"
#include "support/test_maps.h"

namespace zel::test {

// `text` with its one occurrence of `from` replaced by `to`.
inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "not in the map: " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The grid of `a` over the map of `s`, as rows from north to south.
template <class T>
std::vector<std::vector<T>> rows_of(const ModelState& s, const Array2<T>& a) {
  return rows_from_north(a, s.ycount, s.xcount);
}

class MapRun {
 public:
  // Every console answer is "n": pauses take any line, and the ranking's question is refused.
  explicit MapRun(const std::string& map_text, const std::string& typed = repeated("n\n", 200))
      : console_(typed), s_(std::make_unique<ModelState>()) {
    write_file("dora.map", map_text);
    s_->FLN.allocate(601);
    s_->FLN(2) = "na";
    s_->FN1 = "dora.map";
    s_->COORDSYS = s_->datum1 = s_->zone = "unknown";
    s_->LASTGRID.allocate(kOutletGridLimit + 1);
    s_->INLETGRID.allocate(kInletGridLimit + 1);
  }

  ModelState& s() { return *s_; }
  Runtime& rt() { return console_.rt(); }
  std::string shown() { return console_.shown(); }
  // A file of the working folder as it stands, the units' buffers written out first.
  std::string file(const std::string& name) {
    rt().units.flush_all();
    return read_file(name);
  }

 private:
  TempDir dir_;  // first made, last removed: the units close before it goes
  ScriptedRuntime console_;
  std::unique_ptr<ModelState> s_;
};

// Runs the phases that read the map's header and its elevation, fraction and direction blocks.
inline void read_blocks(MapRun& run) {
  read_map_header(run.s(), run.rt());
  read_first_map_blocks(run.s(), run.rt());
}

// Runs the phases up to the drainage set-up: the grids are ranked and linked and the river-class,
// contour, channel and reach blocks read.
inline void run_through_drainage(MapRun& run) {
  read_blocks(run);
  compute_cell_areas(run.s(), run.rt());
  set_up_drainage(run.s(), run.rt());
}

// The EnSim 4 x 3 map up to its reach block: the file ends where the class blocks would start.
inline std::string map_up_to_reaches() {
  std::string map = map_fixture("ensim_4x3.map");
  return map.substr(0, map.find("forest\n"));
}

}  // namespace zel::test
