// The land-cover part of the map file: one class name and one percentage grid per class, after
// the reach block, into CLASS_NAME and ACLASS_READ, with the class arrays allocated for the
// phases that regroup the classes and turn them into fractions.
#include <algorithm>
#include <cstdint>
#include <string>

#include "generator/class_planes.h"
#include "generator/map_section.h"
#include "generator/phases.h"
#include "model/unit_numbers.h"
#include "runtime/console_text.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// The name line stands in for the title line of the block.
const MapSectionMember kClassPercent{
    .fixed_layout = "(999(I4))",
    .copy_layout = "(999(I4))",
    .copy_check = CopyCheck::unit_error,
    .message = " Problems reading the class % on line",
    .message_block_label = " in class= ",
    .title_line = false,
};

// The later steps need at least two classes (ntype 1), so a map of one class or none still gets
// room for two.
void allocate_class_arrays(ModelState& s) {
  const std::string fail = "**Allocation failed  in zel @1197**";
  const std::int64_t rows = s.ycount, cols = s.xcount;
  const std::int64_t classes = std::max(s.ntype, 1) + 1;
  s.ACLASS_3D.allocate(rows, cols, classes + 1, fail);
  s.ACLASS_COMB.allocate(rows, cols, classes, fail);
  s.ACLASS_READ.allocate(rows, cols, classes, fail);
  s.IJTEMP.allocate(rows, cols, fail);
  s.CLASS_NAME.allocate(classes + 1, fail);
}

// A name line that cannot be read: the end of the file stops the run; any other failure is only
// reported, and the class keeps a blank name.
void report_bad_name(const ModelState& s, Runtime& rt, IoStatus status, std::int32_t ii) {
  rt.console.write_line(list_line("ios=", iostat_code(status)));
  if (status != IoStatus::end_of_file) {
    show(rt.console, {"unknown error - program continues"});
    return;
  }
  show(rt.console, {"premature end of file found in map file"});
  rt.console.write_line(list_line("looking for class no.", ii));
  rt.console.write_line(list_line("no classes found =", ii - 1));
  rt.console.write_line(list_line("classcount in the map file header =", s.ntype + 1));
  stop_run("Program aborted in zel @ 1293");
}

void read_class_name(ModelState& s, Runtime& rt, std::int32_t ii) {
  const IoStatus status = try_read_list(rt.units.source(unit::map), s.CLASS_NAME(ii));
  if (status != IoStatus::ok) report_bad_name(s, rt, status, ii);
  s.COMMENT = s.CLASS_NAME(ii).view();
  if (!s.ensim_map_flag) rt.units.write(unit::map_copy, list_checked(s.CLASS_NAME(ii)));
  rt.console.write_line(list_line("map file class name: ", ii, s.CLASS_NAME(ii)));
}

void read_class_block(ModelState& s, Runtime& rt, std::int32_t ii) {
  read_class_name(s, rt, ii);
  read_map_section(s, rt, kClassPercent, s.IJTEMP);
  float* percent = plane(s.ACLASS_READ, ii);
  const std::int32_t* read = s.IJTEMP.data();
  for (std::int64_t c = 0, n = plane_size(s.ACLASS_READ); c < n; ++c) {
    percent[c] = static_cast<float>(read[c]);
  }
  rt.units.write(unit::log, list_checked(s.COMMENT.first(20), " class # read:  ", ii));
  write_grid_table(s, rt,
                   {.heading = {},
                    .header_layout = "(2I4,<k>I5)",
                    .row_layout = "(2I4,<k>F5.0)",
                    .corner = s.xcount + 1},
                   s.ACLASS_READ, ii);
}

}  // namespace

void read_land_classes(ModelState& s, Runtime& rt) {
  allocate_class_arrays(s);
  show(rt.console, {"Reading the class names as listed in the attribute list", "of the map file:"});
  if (s.ntype < 1) {
    // A map of one class has no class block: every cell is wholly class 1.
    s.ntype = 1;
    std::fill_n(plane(s.ACLASS_READ, 1), plane_size(s.ACLASS_READ), 100.0f);
  } else {
    for (std::int32_t ii = 1; ii <= s.ntype + 1; ++ii) read_class_block(s, rt, ii);
    show(rt.console, {"Finished reading the class list in the map file"});
  }
  for (int n = 0; n < 3; ++n) rt.units.write(unit::log, list_checked("map file read in"));
}

}  // namespace zel
