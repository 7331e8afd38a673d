// Non-contributing share of every cell, from the pixel grid nca.r2s of the working folder.
#include "drainage/non_ca.h"

#include <optional>
#include <string>
#include <string_view>

#include "drainage/drainage.h"
#include "model/grid_geometry.h"
#include "model/grid_rows.h"
#include "model/projection.h"
#include "model/unit_numbers.h"
#include "runtime/freeform.h"
#include "runtime/stop.h"

namespace zel {

namespace {

const char* const kAllocationFailure = "**Allocation failed for nca in non_da @ 57**";

// What the positional header of nca.r2s holds. The projection, datum and zone are only echoed.
struct NcaHeader {
  Text10 COORDSYS2, datum2;
  std::int32_t zone2 = 0;
  PixelGrid grid;
};

// trunc(v) + 1 when it lies in 1..n, else 0; also 0 when v is not a number. Truncation is
// toward zero, so a corner less than one cell west or south of the map still counts in the
// first column or row.
std::int64_t pixel_cell_index(float v, std::int64_t n) {
  if (!(v > -1.0f && v < 2147483648.0f)) return 0;
  const auto i = static_cast<std::int64_t>(v) + 1;
  return i <= n ? i : 0;
}

// A line of the 56-column banner box holding `text` from box column `column` on.
std::string framed(std::string_view text, std::size_t column) {
  std::string line(56, ' ');
  line.front() = '*';
  line.back() = '*';
  line.replace(column - 1, text.size(), text);
  return line;
}

void show_banner(Runtime& rt) {
  const std::string stars(56, '*');
  rt.console.write_line(list_line(stars));
  for (std::string line : {framed("", 1), framed("TALVERON", 20), framed("", 1),
                           framed("Subroutine non_ca   June 9, 2011", 13),
                           framed("Revised  Jan. 21, 2015", 17), framed("", 1), framed("", 1)}) {
    rt.console.write_line(list_line(line));
  }
  rt.console.write_line(list_line(stars));
  rt.console.write_line("");
}

// Reads the next line that is not blank as the line of `keyword`: its keyword token into JUNK and
// one value from the same line. JUNK is one variable for the whole header, as a null token leaves
// it as it was.
template <class T>
void read_keyword(RecordSource& src, Text<30>& JUNK, std::string_view keyword, T& value) {
  std::string_view line;
  IoStatus st;
  while ((st = src.next_record(line)) == IoStatus::ok && is_blank_line(line)) {
  }
  if (st != IoStatus::ok) read_failure(st, src, "");
  const std::string source = src.describe();
  read_keyword_line({line, src.line_number(), keyword, source}, JUNK, value);
}

template <class T>
void read_echoed(RecordSource& src, Runtime& rt, Text<30>& JUNK, std::string_view keyword,
                 T& value) {
  read_keyword(src, JUNK, keyword, value);
  rt.console.write_line(list_line(JUNK, value));
}

// A geometry value of the header. One that is not a finite number would lay every pixel off the
// map and leave every share 0.
void read_echoed_real(RecordSource& src, Runtime& rt, Text<30>& JUNK, std::string_view keyword,
                      float& value) {
  read_echoed(src, rt, JUNK, keyword, value);
  check_header_real(value, keyword, "nca.r2s");
}

// An origin, which a null value leaves as not given: 0 is a coordinate of its own.
void read_echoed_origin(RecordSource& src, Runtime& rt, Text<30>& JUNK, std::string_view keyword,
                        float& value, bool& given) {
  std::optional<float> read;
  read_keyword(src, JUNK, keyword, read);
  given = read.has_value();
  if (given) value = *read;
  rt.console.write_line(list_line(JUNK, value));
  check_header_real(value, keyword, "nca.r2s");
}

// The header is read by line position, each value named by the keyword its position stands for:
// the projection on line 13 decides which lines follow.
NcaHeader read_nca_header(RecordSource& src, Runtime& rt) {
  NcaHeader h;
  for (int n = 0; n < 12; ++n) read_list(src);
  Text<30> JUNK;
  read_keyword(src, JUNK, ":Projection", h.COORDSYS2);
  // This header knows the mixed-case lat-long word of the grid editors, but not "Cartesian".
  const Projection projection =
      h.COORDSYS2.trimmed() == "Cartesian" ? Projection::none : projection_of(h.COORDSYS2);
  if (projection != Projection::none) h.COORDSYS2 = projection_word(projection);
  rt.console.write_line(list_line(JUNK, h.COORDSYS2));
  switch (projection) {
    case Projection::utm:
      read_echoed(src, rt, JUNK, ":Ellipsoid", h.datum2);
      read_echoed(src, rt, JUNK, ":Zone", h.zone2);
      break;
    case Projection::latlong:
      read_echoed(src, rt, JUNK, ":Ellipsoid", h.datum2);
      break;
    case Projection::cartesian:
      break;
    case Projection::none:
      rt.console.write_line(list_line(" Valid format (UTM, CARTESIAN, or LATLONG) not found"));
      rt.console.write_line(list_line("coordsys found=", h.COORDSYS2));
      stop_run("Program aborted in non_ca@ 89");
  }
  read_list(src, JUNK);
  rt.console.write_line(list_line(JUNK));
  read_echoed_origin(src, rt, JUNK, ":xOrigin", h.grid.xorigin, h.grid.xorigin_given);
  read_echoed_origin(src, rt, JUNK, ":yOrigin", h.grid.yorigin, h.grid.yorigin_given);
  read_list(src);
  read_echoed(src, rt, JUNK, ":xCount", h.grid.xcount);
  read_echoed(src, rt, JUNK, ":yCount", h.grid.ycount);
  read_echoed_real(src, rt, JUNK, ":xDelta", h.grid.xdelta);
  read_echoed_real(src, rt, JUNK, ":yDelta", h.grid.ydelta);
  check_grid_geometry(h.grid, "the header of nca.r2s", "nca.r2s");
  return h;
}

// Returns the number of ":AttributeName" lines of the header: the file holds a grid of pixels
// for each attribute.
std::int32_t skip_to_end_of_header(RecordSource& src) {
  Text<30> JUNK;
  std::int32_t attributes = 0;
  do {
    read_list(src, JUNK);
    if (JUNK.first(14) == ":AttributeName") ++attributes;
  } while (JUNK.first(10) != ":EndHeader");
  return attributes;
}

// Reads the pixel rows, south first, and counts each row as it comes: the pixel grid may be far
// larger than the map, and no pixel is needed once it is counted. Returns the number of pixels
// that fell in a cell of the map.
std::int64_t count_pixel_rows(RecordSource& src, const ModelState& s, const PixelGrid& grid,
                              PixelCounts& counts) {
  Array1<std::int32_t> NCA_RAW("NCA_RAW");
  NCA_RAW.allocate(grid.xcount, kAllocationFailure);
  const std::span<std::int32_t> row(NCA_RAW.data(), static_cast<std::size_t>(grid.xcount));
  std::int64_t counted = 0;
  for (std::int32_t m = 1; m <= grid.ycount; ++m) {
    NCA_RAW.fill(0);  // a null value in the row leaves its pixel 0
    read_grid_row(src, row, "nca.r2s");
    counted += count_pixel_row(s, grid, m, row, counts);
  }
  return counted;
}

void show_file_found(Runtime& rt) {
  rt.console.write_line("");
  for (const char* line :
       {"nca.r2s file found", "non-contributing areas will be subtracted from frac for",
        "for each cell", "You can not subtract nca from frac if you want to split",
        "land cover classes into contributing & non-contributing"}) {
    rt.console.write_line(list_line(line));
  }
  rt.console.write_line("");
}

void open_pixel_file(const ModelState& s, Runtime& rt) {
  if (rt.units.open(unit::nca, s.FLN(200).view(), FileStatus::unknown) != IoStatus::ok) {
    rt.console.write_line(list_line("problems opening file= ", s.FLN(200).first(40)));
    rt.console.write_line("");
    stop_run("Program aborted in non_da @ 49");
  }
  rt.console.write_line(list_line("opened input file:", s.FLN(200).first(40)));
  rt.console.write_line("");
}

// NCA and the two pixel counts, zeroed, with the map's extents; then the one pause of the routine.
PixelCounts allocate_shares(ModelState& s, Runtime& rt) {
  // NCA is allocated once per run: a second call finds it allocated and fails as allocation does.
  if (s.NCA.allocated()) stop_run(kAllocationFailure);
  PixelCounts counts;
  s.NCA.allocate(s.ycount, s.xcount, kAllocationFailure);
  counts.NUL_COUNT.allocate(s.ycount, s.xcount, kAllocationFailure);
  counts.HIT_COUNT.allocate(s.ycount, s.xcount, kAllocationFailure);
  rt.console.write_line(list_line("nca() allocated for", s.ycount, s.xcount));
  rt.console.pause("in non_ca  @ 84");
  return counts;
}

// Every pixel takes at least one character of the file (a digit, or the comma of a null value),
// so a header that declares more pixels than the file has characters describes a grid the file
// cannot hold: it is refused before the row buffer is allocated or any row is read.
void check_counts_fit_the_file(const PixelGrid& grid, std::int64_t file_bytes) {
  if (file_bytes < 0) return;  // a pipe or a device: no size to compare with
  const std::int64_t pixels = std::int64_t{grid.xcount} * grid.ycount;
  if (pixels <= file_bytes) return;
  const std::string keyword = grid.xcount > file_bytes ? ":xCount" : ":yCount";
  stop_run("Program aborted in non_ca: " + keyword + " of nca.r2s declares " +
           std::to_string(grid.xcount) + " x " + std::to_string(grid.ycount) +
           " pixels, more than its " + std::to_string(file_bytes) + " bytes can hold");
}

// The header pass, then the file read again from its top to the end of the header and the pixel
// rows counted; the file is closed after them.
PixelGrid read_and_count_pixels(const ModelState& s, Runtime& rt, PixelCounts& counts) {
  RecordSource& src = rt.units.source(unit::nca);
  const PixelGrid grid = read_nca_header(src, rt).grid;
  check_counts_fit_the_file(grid, rt.units.file_size(unit::nca));
  rt.units.rewind(unit::nca);
  const std::int32_t attributes = skip_to_end_of_header(src);
  rt.console.write_line(list_line(" reading the nca file "));
  const std::int64_t counted = count_pixel_rows(src, s, grid, counts);
  // A file of several attributes holds a grid for each after the first.
  if (attributes <= 1) check_nothing_after_last_row(src, "nca.r2s", grid.ycount);
  rt.units.close(unit::nca);
  if (counted == 0) refuse_grid_off_map("nca.r2s", grid, map_geometry(s));
  return grid;
}

void show_extents(Runtime& rt, const PixelGrid& g) {
  const float eastlimit = far_edge(g.xorigin, g.xcount, g.xdelta);
  const float northlimit = far_edge(g.yorigin, g.ycount, g.ydelta);
  rt.console.write_line(list_line("Grid extents of non-contributing areas:"));
  rt.console.write_line(list_line("xorigin_nca", g.xorigin));
  rt.console.write_line(list_line("eastlimit", eastlimit));
  rt.console.write_line(list_line("yorigin_nca", g.yorigin));
  rt.console.write_line(list_line("northlimit", northlimit));
  rt.console.write_line("");
}

// nca.xyz: the share of every cell at its centre, rows south to north, columns west to east.
void write_nca_xyz(const ModelState& s, Runtime& rt) {
  constexpr std::size_t kBlock = 1 << 20;
  CheckedText out;
  out.text.reserve(kBlock + 64);
  for (std::int32_t j = 1; j <= s.ycount; ++j) {
    const float y = s.yorigin + static_cast<float>(j) * s.ydelta - 0.5f * s.ydelta;
    for (std::int32_t i = 1; i <= s.xcount; ++i) {
      const float x = s.xorigin + static_cast<float>(i) * s.xdelta - 0.5f * s.xdelta;
      out += list_checked(x, y, s.NCA(j, i));
      if (out.text.size() >= kBlock) {
        rt.units.write(unit::nca, out);
        out.clear();
      }
    }
  }
  rt.units.write(unit::nca, out);
}

}  // namespace

std::int64_t count_pixel_row(const ModelState& s, const PixelGrid& pixels, std::int32_t m,
                             std::span<const std::int32_t> row, PixelCounts& counts) {
  const float y = pixels.yorigin + static_cast<float>(m) * pixels.ydelta;
  const std::int64_t j = pixel_cell_index((y - s.yorigin) / s.ydelta, s.ycount);
  if (j == 0) return 0;
  std::int64_t counted = 0;
  for (std::size_t k = 1; k <= row.size(); ++k) {
    const float x = pixels.xorigin + static_cast<float>(k) * pixels.xdelta;
    const std::int64_t i = pixel_cell_index((x - s.xorigin) / s.xdelta, s.xcount);
    if (i == 0) continue;
    ++counted;
    if (row[k - 1] == 1) {
      counts.HIT_COUNT(j, i) = counts.HIT_COUNT(j, i) + 1.0f;
    } else {
      counts.NUL_COUNT(j, i) = counts.NUL_COUNT(j, i) + 1.0f;
    }
  }
  return counted;
}

void compute_nca_shares(const PixelCounts& counts, Array2<float>& NCA) {
  for (std::int64_t j = 1; j <= NCA.rows(); ++j) {
    for (std::int64_t i = 1; i <= NCA.cols(); ++i) {
      const float nul = counts.NUL_COUNT(j, i);
      const float all = nul + counts.HIT_COUNT(j, i);
      NCA(j, i) = all > 0.0f ? nul / all : 0.0f;
    }
  }
}

void non_ca(ModelState& s, Runtime& rt) {
  show_banner(rt);
  s.FLN(200) = "nca.r2s";
  if (!UnitTable::exists(s.FLN(200).view())) {
    s.nca_flag = false;
    return;
  }
  show_file_found(rt);
  open_pixel_file(s, rt);
  PixelCounts counts = allocate_shares(s, rt);
  const PixelGrid grid = read_and_count_pixels(s, rt, counts);

  show_extents(rt, grid);
  rt.console.write_line(list_line(" counting pixels "));
  rt.units.write(unit::log, list_checked("   class   col  row   total   # in class"));

  rt.console.write_line(list_line(" calculating the nca on each cell "));
  compute_nca_shares(counts, s.NCA);

  rt.console.write_line(list_line(" writing the nca.xyz file "));
  rt.units.open_or_stop(unit::nca, "nca.xyz", FileStatus::unknown);
  write_nca_xyz(s, rt);
  rt.units.close(unit::nca);

  rt.console.write_line("");
  rt.console.write_line(list_line(" done computing non contributing areas"));
}

}  // namespace zel
