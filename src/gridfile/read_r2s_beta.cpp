// Reading an EnSim r2s grid: a keyword header into the grid-file header record, then one grid of
// reals into INARRAY.
#include <span>
#include <string>
#include <string_view>

#include "gridfile/ensim_header.h"
#include "gridfile/gridfile.h"
#include "model/grid_geometry.h"
#include "model/grid_rows.h"
#include "model/projection.h"
#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

// Header lines up to ":endHeader" (or ":EndHeader"), each echoed through its first 70
// characters; the geometry keywords go into the grid-file header record.
HeaderFound read_header(GridFileHeader& h, Runtime& rt, RecordSource& src, std::string_view name) {
  // A count or cell size the header leaves out reads as missing, whatever the record held.
  h.xcount_temp = h.ycount_temp = 0;
  h.xdelta_temp = h.ydelta_temp = 0.0f;
  Text80 LINE;
  return read_ensim_header(src, rt.console, grid_keywords(h),
                           {.echo_width = 70, .where = std::string(name)}, LINE);
}

// The word is kept in capitals, which the grid writer's header copies.
void check_projection(GridFileHeader& h, Runtime& rt) {
  const Projection projection = projection_of(h.COORDSYS_TEMP);
  if (projection != Projection::none) {
    h.COORDSYS_TEMP = projection_word(projection);
    return;
  }
  rt.console.write_line(list_line(" Valid format"));
  rt.console.write_line(list_line("(UTM, CARTESIAN, LatLong or LATLONG) not found"));
  rt.console.write_line(list_line("format found is ***", h.COORDSYS_TEMP, "***"));
  rt.console.write_line(list_line("If wrong, please assign a Projection (coordsys)"));
  rt.console.write_line(list_line("in Green Kenue"));
  rt.console.write_line("");
  stop_run("Program aborted in read_r2s_beta@ 407");
}

void show_values(const GridFileHeader& h, Runtime& rt) {
  rt.console.write_line("");
  rt.console.write_line(list_line("Values found:"));
  rt.console.write_line(list_line("projection=", h.COORDSYS_TEMP));
  rt.console.write_line(list_line("datum1=", h.datum_temp));
  rt.console.write_line(list_line("zone=", h.zone_temp));
  rt.console.write_line(list_line("xorigin=", h.xorigin_temp));
  rt.console.write_line(list_line("yorigin=", h.yorigin_temp));
  rt.console.write_line(list_line("xcount=", h.xcount_temp));
  rt.console.write_line(list_line("ycount=", h.ycount_temp));
  rt.console.write_line(list_line("xdelta=", h.xdelta_temp));
  rt.console.write_line(list_line("ydelta=", h.ydelta_temp));
}

// One free-form read per row, south first; a row may run over several lines, but a line that
// goes on past the end of its row stops the run. Values that would fall outside an INARRAY
// allocated smaller by an earlier call end the run with its index error. A value that is not a
// finite number ("nan", "inf", beyond single precision) fails the read of its row like one that
// does not parse: the grid's values go on into sums and written grids.
void read_rows(AreaTalveron& s, RecordSource& src, std::string_view name) {
  const std::int32_t n = s.xcount_temp;
  const bool fits = s.ycount_temp <= s.INARRAY.rows() && n <= s.INARRAY.cols();
  Array1<float> spill("spill");
  if (!fits) spill.allocate(n, "Error with allocation of inarray in read_r2s_beta @ 941");
  for (std::int32_t i = 1; i <= s.ycount_temp; ++i) {
    if (fits) {
      read_grid_row(src, std::span<float>(s.INARRAY.row(i), static_cast<std::size_t>(n)), name);
      continue;
    }
    read_grid_row(src, std::span<float>(spill.data(), static_cast<std::size_t>(n)), name);
    for (std::int32_t j = 1; j <= n; ++j) s.INARRAY(i, j) = spill(j);
  }
}

}  // namespace

void read_r2s_beta(ModelState& s, Runtime& rt, std::int32_t un, std::string_view filename1) {
  const Text<30> name(filename1);
  if (rt.units.open(un, name.view(), FileStatus::unknown) != IoStatus::ok) {
    rt.console.write_line(list_line("Error opening ", name));
    rt.console.write_line("");
    stop_run("Program aborted in read_r2s @ 24");
  }
  rt.console.write_line(list_line("opened unit =", un, " filename =", name));
  RecordSource& src = rt.units.source(un);

  const HeaderFound found = read_header(s, rt, src, name.trimmed());
  check_projection(s, rt);
  show_values(s, rt);
  check_grid_geometry(found.with_origins(grid_file_geometry(s)),
                      "the header of " + std::string(name.trimmed()), name.trimmed());
  if (const auto bytes = regular_file_size(name.trimmed())) {
    check_counts_fit_file(s.xcount_temp, s.ycount_temp, *bytes, ValueLayout::free_form,
                          name.trimmed());
  }
  if (!s.INARRAY.allocated()) {
    s.INARRAY.allocate(s.ycount_temp, s.xcount_temp,
                       "Error with allocation of inarray in read_r2s_beta @ 941");
    rt.console.write_line("");
  }
  read_rows(s, src, name.trimmed());
  // A file of several attributes holds a grid for each after the first.
  if (found.attributes <= 1) check_nothing_after_last_row(src, name.trimmed(), s.ycount_temp);

  rt.console.write_line(list_line("last value read in filename1(1:40)"));
  rt.console.write_line("");
  rt.units.close(un);
}

}  // namespace zel
