// The README's table of the limits of the fixed layouts, held two ways: each row's bound against
// its field through the number editors, and each row's field against the files the writers
// write, so that a layout changed in the code and not in the table fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "generator/basin_state.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/numedit.h"
#include "support/readme.h"
#include "support/state_fixture.h"
#include "support/strings.h"

namespace zel {
namespace {

// Fw.d or Iw (d 0).
struct Field {
  char code = '?';
  int w = 0, d = 0;
};

// A row of the table: the field it names and the bound below which that field holds every value.
struct Limit {
  std::vector<std::string> cells;
  Field field;
  double bound = 0;
};

Field field_of(const std::string& text) {
  Field f;
  f.code = text.empty() ? '?' : text[0];
  const std::size_t point = text.find('.');
  f.w = std::stoi(text.substr(1, point - 1));
  if (point != std::string::npos) f.d = std::stoi(text.substr(point + 1));
  return f;
}

// "100,000" or "10^9".
double bound_of(std::string text) {
  if (text.starts_with("10^")) return std::pow(10.0, std::stoi(text.substr(3)));
  std::erase(text, ',');
  return std::stod(text);
}

std::vector<Limit> readme_limits() {
  std::vector<Limit> limits;
  for (const std::string& row :
       test::readme_table("| file | values | field | holds values below |")) {
    std::vector<std::string> cells = test::cells_of(row);
    if (cells.size() != 4) {
      ADD_FAILURE() << "not a row of four cells: " << row;
      continue;
    }
    limits.push_back({cells, field_of(cells[2]), bound_of(cells[3])});
  }
  EXPECT_FALSE(limits.empty());
  return limits;
}

// `v` edited into the field; whether the field holds it.
bool edit(const Field& f, double v, std::string& text) {
  text.clear();
  if (f.code == 'I') return edit_i(text, static_cast<std::int64_t>(v), f.w);
  if (f.code == 'F') return edit_f(text, v, f.w, f.d);
  ADD_FAILURE() << "no editor for the field " << f.code;
  return false;
}

std::string edited(const Field& f, double v) {
  std::string text;
  edit(f, v, text);
  return text;
}

TEST(LayoutLimits, EachBoundIsTheLeastValueItsFieldCannotHold) {
  for (const Limit& l : readme_limits()) {
    SCOPED_TRACE(l.cells[0] + " | " + l.cells[1] + " | " + l.cells[2]);
    const double largest = l.field.code == 'I' ? l.bound - 1 : l.bound - std::pow(10.0, -l.field.d);
    std::string text;
    EXPECT_TRUE(edit(l.field, largest, text)) << text;
    EXPECT_EQ(text.find('*'), std::string::npos) << text;
    EXPECT_FALSE(edit(l.field, l.bound, text)) << text;
    EXPECT_EQ(text, std::string(static_cast<std::size_t>(l.field.w), '*'));
  }
}

// ---- the fields in the files

// One file as its writer writes it with the value `v` in the field under test, which stands in
// `fields` places of the file.
struct Write {
  std::function<std::string(double v)> text;
  std::size_t fields = 1;
};
using Setter = std::function<void(ModelState& s, double v)>;

// The seven-grid basin made ready for every writer of the basin's files: a parameter file's
// river parameters and a DEM's statistics of every cell.
ModelState basin_for_every_writer() {
  ModelState s = test::seven_grid_basin();
  s.FLN.allocate(601);
  s.FLN(2) = "basin_par.csv";
  s.par_flag = 'y';
  s.dem_answer = 'y';
  for (Array1<float>* a : {&s.FLZ, &s.PWR, &s.R1N, &s.R2N, &s.MNDR, &s.AA2, &s.AA3, &s.AA4,
                           &s.THETA, &s.WIDEP, &s.KCOND})
    a->allocate(s.na);
  for (Array2<float>* a : {&s.ELV_DEM, &s.ELV_MAX, &s.OUTARRAY}) a->allocate(s.ycount, s.xcount);
  return s;
}

void write_basin_file(const std::string& file, ModelState& s, Runtime& rt) {
  if (file == "new_format.shd" || file == "old_format.shd") {
    test::write_tables(s, rt);
  } else if (file == "new_shd.r2c") {
    write_shd_header(s, rt);
    write_shd_frames(s, rt);
  } else if (file == "new_ch_par.r2c") {
    write_channel_parameters(s, rt);
  } else if (file == "elv_means.r2c" || file == "elv_max.r2c") {
    write_elevation_grids(s, rt);
  } else if (file == "new.pdl") {
    write_templates(s, rt);
  } else {
    ADD_FAILURE() << "no writer of " << file;
  }
}

// `file` of the basin, `set` putting the value in.
Write basin(std::string file, Setter set, std::size_t fields = 1) {
  return {[file, set](double v) {
            test::StateFixture f(test::repeated("\n", 10));
            f.s = basin_for_every_writer();
            set(f.s, v);
            write_basin_file(file, f.s, f.rt);
            f.rt.units.flush_all();
            return test::read_file(file);
          },
          fields};
}

// The same for each of `files`.
std::vector<Write> basin(const std::vector<std::string>& files, const Setter& set) {
  std::vector<Write> all;
  for (const std::string& file : files) all.push_back(basin(file, set));
  return all;
}

// The corner and cell size of the window stand apart when no margin lies between them.
Setter geometry(float ModelState::*value, const char* coordsys = "UTM") {
  return [value, coordsys](ModelState& s, double v) {
    s.COORDSYS = coordsys;
    s.wcols = s.srows = 0;
    s.*value = static_cast<float>(v);
  };
}

// Grid 1 stands at row 3, column 2, with a drainage area of 2 km2; grid 6 at row 2, column 4,
// with 15 km2.
template <class Grid>
Setter at_cell(Grid grid, std::int32_t row, std::int32_t col) {
  return [grid, row, col](ModelState& s, double v) {
    auto& cell = (s.*grid)(row, col);
    cell = static_cast<std::remove_reference_t<decltype(cell)>>(v);
  };
}
template <class Grid>
Setter at_grid_1(Grid grid) {
  return at_cell(grid, 3, 2);
}
template <class Grid>
Setter at_grid_6(Grid grid) {
  return at_cell(grid, 2, 4);
}
// Plane `plane` of grid 1's cell.
Setter at_cell3(Array3<float> ModelState::*grid, std::int64_t plane) {
  return [grid, plane](ModelState& s, double v) { (s.*grid)(3, 2, plane) = static_cast<float>(v); };
}
Setter of_grid_1(Array1<float> ModelState::*list) {
  return [list](ModelState& s, double v) { (s.*list)(1) = static_cast<float>(v); };
}
Setter value_of(float ModelState::*value) {
  return [value](ModelState& s, double v) { s.*value = static_cast<float>(v); };
}

// A grid of one row of `cells` cells, or of one column when not `across`, its one basin grid at
// the far end.
void one_line(ModelState& s, double cells, bool across) {
  const auto n = static_cast<std::int32_t>(cells);
  s.xcount = across ? n : 1;
  s.ycount = across ? 1 : n;
  s.nrows = s.wcols = 0;
  test::allocate_basin_arrays(s);
  s.AREAMET.fill(1.0f);
  s.na = s.naa = s.na_new = 1;
  s.YYY(1) = s.ycount;
  s.XXX(1) = s.xcount;
  s.RANK_2D(s.ycount, s.xcount) = 1;
  s.NEWRANK(1) = 1;
}

// fort.40 of the older test map with the texts `changes(v)` gives replaced.
Write older_map(std::function<std::vector<std::pair<std::string, std::string>>(double)> changes) {
  return {[changes](double v) {
    test::MapRun run(test::map_fixture_with("older_4x3.map", changes(v)));
    test::read_blocks(run);
    return run.file("fort.40");
  }};
}

std::string whole(double v) {
  return std::to_string(static_cast<std::int64_t>(v));
}

// A header line of the older map given the value.
Write older_header(const std::string& line, bool latlong = false, double scale = 1) {
  const std::string keyword = line.substr(0, line.find(' ') + 1);
  return older_map([=](double v) {
    std::vector<std::pair<std::string, std::string>> changes = {{line, keyword + whole(v * scale)}};
    if (latlong) {
      changes.push_back({":Projection UTM", ":Projection LATLONG"});
      changes.push_back({":yOrigin 4800000.0", ":yOrigin 40.0"});
      changes.push_back({":yDelta 1000.0", ":yDelta 1.0"});
    }
    return changes;
  });
}

// The first value of a block of the older map in its four columns: an exponent where the digits
// do not fit, as "1e4".
Write older_block(const std::string& title) {
  return older_map([title](double v) {
    std::string text = whole(v);
    if (text.size() > 4) text = text.substr(0, 1) + "e" + std::to_string(text.size() - 1);
    return std::vector<std::pair<std::string, std::string>>{
        {title + "\n  50", title + "\n" + std::string(4 - text.size(), ' ') + text}};
  });
}

struct RowWrites {
  std::string files, values;   // the row's file cell, and the start of its values cell
  std::vector<Write> written;  // a write for each value the row names, in each of its files
};

// The rows of the table in its order, each with the writes that show its field.
std::vector<RowWrites> row_writes() {
  const std::vector<std::string> tables = {"new_format.shd", "old_format.shd"};
  std::vector<Write> ranks =
      basin(tables, [](ModelState& s, double v) { s.NEWRANK(1) = static_cast<std::int32_t>(v); });
  for (auto grid : {&ModelState::IAK, &ModelState::ICHNL_2D, &ModelState::IREACH_2D})
    for (Write& w : basin(tables, at_grid_1(grid))) ranks.push_back(w);
  ranks.push_back(basin("new_format.shd", [](ModelState& s, double v) {
    s.NEWNEXT(1) = static_cast<std::int32_t>(v);
  }));
  ranks.push_back(basin("old_format.shd", at_grid_1(&ModelState::IROUGH_2D)));
  ranks.push_back(basin("old_format.shd",
                        [](ModelState& s, double v) { s.nrvr = static_cast<std::int32_t>(v); }));

  // The rows or columns of a map count its cells too: old_format.shd writes both in its first
  // line and the rows or columns again in its fourth, and both tables the row or column of the
  // grid.
  std::vector<Write> rows_and_columns;
  for (bool across : {true, false}) {
    const Setter line = [across](ModelState& s, double v) { one_line(s, v, across); };
    rows_and_columns.push_back(basin("new_format.shd", line));
    rows_and_columns.push_back(basin("old_format.shd", line, 4));
  }

  // The share of a cell in the basin is its area in the basin over its whole area.
  const Setter share_in_basin = [](ModelState& s, double v) {
    s.AREAMET(3, 2) = 1;
    s.FRAC_2D(3, 2) = static_cast<float>(v);
  };
  std::vector<Write> fractions = basin(tables, at_cell3(&ModelState::ACLASS_3D, 1));
  for (Write& w : basin(tables, share_in_basin)) fractions.push_back(w);

  std::vector<Write> six_column_ranks;
  for (auto grid : {&ModelState::RANK_2D, &ModelState::NEXT_2D}) {
    six_column_ranks.push_back(basin("new_shd.r2c", [grid](ModelState& s, double v) {
      s.na_new = 10000;
      (s.*grid)(3, 2) = static_cast<std::int32_t>(v);
    }));
  }

  std::vector<Write> header_values;
  for (const std::string file : {"new_shd.r2c", "new_format.shd", "new_ch_par.r2c"})
    for (float ModelState::*value : std::initializer_list<float ModelState::*>{
             &ModelState::al, &ModelState::cintv, &ModelState::aimpr, &ModelState::elvconv})
      header_values.push_back(basin(file, value_of(value)));
  for (const std::string line :
       {":contourInterval 10.0", ":imperviousArea 5.0", ":elevConversion 1.0"})
    header_values.push_back(older_header(line));

  const auto corner_and_size = [](const std::vector<std::string>& files, const char* coordsys) {
    std::vector<Write> all;
    for (float ModelState::*value : std::initializer_list<float ModelState::*>{
             &ModelState::xorigin, &ModelState::yorigin, &ModelState::xdelta, &ModelState::ydelta})
      for (Write& w : basin(files, geometry(value, coordsys))) all.push_back(w);
    return all;
  };
  std::vector<Write> keyword_geometry = corner_and_size({"new_format.shd", "new.pdl"}, "UTM");
  for (const std::string line :
       {":xOrigin 500000.0", ":yOrigin 4800000.0", ":xDelta 1000.0", ":yDelta 1000.0"})
    keyword_geometry.push_back(older_header(line));
  std::vector<Write> latlong_geometry = corner_and_size({"new_format.shd", "new.pdl"}, "LATLONG");
  latlong_geometry.push_back(older_header(":xOrigin 500000.0", true));
  latlong_geometry.push_back(older_header(":xDelta 1000.0", true, 60));  // minutes, written /60

  std::vector<Write> tenths_in_five_columns = {
      basin("old_format.shd", value_of(&ModelState::cintv))};
  for (auto value : {&ModelState::xdelta, &ModelState::ydelta})
    tenths_in_five_columns.push_back(basin("old_format.shd", geometry(value, "LATLONG")));

  // The extents of a lat-long grid are kept in minutes and written as degrees and minutes: whole
  // degrees put the value in the degrees field of each. Without margins they stay as given. The
  // minutes of an extent are below 60 and fill no field.
  std::vector<Write> latlong_extents;
  for (auto extent :
       {&ModelState::iymin, &ModelState::iymax, &ModelState::jxmin, &ModelState::jxmax}) {
    latlong_extents.push_back(basin("old_format.shd", [extent](ModelState& s, double v) {
      s.COORDSYS = "LATLONG";
      s.nrows = s.srows = s.wcols = s.ecols = 0;
      s.xdelta = s.ydelta = 1.0f;
      s.*extent = static_cast<std::int32_t>(v) * 60;
    }));
  }

  // The lake cell's fetch, in cells: the file gives it in metres, times the cell size.
  const Setter fetch_north_east = [](ModelState& s, double v) {
    s.FETCH_2D(2, 3, 1) = static_cast<float>(v) / s.al;
  };
  const auto river_parameters = [](std::vector<Array1<float> ModelState::*> lists) {
    std::vector<Write> all;
    for (auto list : lists) all.push_back(basin("new_ch_par.r2c", of_grid_1(list)));
    return all;
  };
  // A station stands at the centre of the window: with no cell size, at the corner. The flow
  // station and the reservoir both stand there.
  const auto station = [](float ModelState::*corner) {
    return basin(
        "new.pdl",
        [corner](ModelState& s, double v) {
          s.wcols = s.srows = 0;
          s.xdelta = s.ydelta = 0;
          s.*corner = static_cast<float>(v);
        },
        2);
  };

  return {
      {"`new_format.shd`, `old_format.shd`", "rank, next grid", ranks},
      {"`new_format.shd`, `old_format.shd`", "row and column", rows_and_columns},
      {"`new_format.shd`, `old_format.shd`", "drainage area",
       basin(tables, at_grid_6(&ModelState::DA_2D))},
      {"`new_format.shd`, `old_format.shd`", "bankfull of a grid above 10 km2",
       basin(tables, at_grid_6(&ModelState::BNKFLL_2D))},
      {"`new_format.shd`, `old_format.shd`", "bankfull of a grid of 10 km2 or less",
       basin(tables, at_grid_1(&ModelState::BNKFLL_2D))},
      {"`new_shd.r2c`", "bankfull", {basin("new_shd.r2c", at_grid_1(&ModelState::BNKFLL_2D))}},
      {"`new_shd.r2c`, `new_format.shd`, `old_format.shd`", "channel slope",
       basin({"new_shd.r2c", "new_format.shd", "old_format.shd"},
             at_grid_1(&ModelState::SLOPE_2D))},
      {"`new_shd.r2c`", "internal slope", {basin("new_shd.r2c", of_grid_1(&ModelState::SL1))}},
      // The tables work the internal slope out: a contour interval of one cell size makes it the
      // crossings.
      {"`new_format.shd`",
       "internal slope",
       {basin("new_format.shd",
              [](ModelState& s, double v) {
                s.cintv = s.al;
                s.IROUGH_2D(3, 2) = static_cast<std::int32_t>(v);
              })}},
      {"`new_shd.r2c`", "elevation", {basin("new_shd.r2c", at_grid_1(&ModelState::ELV_2D))}},
      {"`new_format.shd`", "elevation", {basin("new_format.shd", at_grid_1(&ModelState::ELV_2D))}},
      {"`old_format.shd`", "elevation", {basin("old_format.shd", at_grid_1(&ModelState::ELV_2D))}},
      {"`new_shd.r2c`",
       "channel length",
       {basin("new_shd.r2c", at_grid_1(&ModelState::CH_LENGTH_2D))}},
      {"`new_format.shd`",
       "channel length",
       {basin("new_format.shd", at_grid_1(&ModelState::CH_LENGTH_2D))}},
      {"`new_shd.r2c`", "fetch", {basin("new_shd.r2c", fetch_north_east)}},
      {"`new_shd.r2c`",
       "class fractions",
       {basin("new_shd.r2c", at_cell3(&ModelState::ACLASS_3D, 1))}},
      {"`new_format.shd`, `old_format.shd`", "class fractions, and the share", fractions},
      {"`new_shd.r2c`", "rank and next grid when more than 9,999", six_column_ranks},
      {"`new_shd.r2c`",
       "river class, reach",
       {basin("new_shd.r2c", at_grid_1(&ModelState::IAK)),
        basin("new_shd.r2c", at_grid_1(&ModelState::IREACH_2D))}},
      {"`new_shd.r2c`", "channels", {basin("new_shd.r2c", at_grid_1(&ModelState::ICHNL_2D))}},
      // The number of an attribute line counts the lines before it: no two writes differ in
      // that field alone. The test takes the field from the table.
      {"`new_shd.r2c`", "the number of each `:AttributeName` line", {}},
      {"`new_shd.r2c`, `new_format.shd`, `new_ch_par.r2c`, `fort.40`", "header values",
       header_values},
      {"`new_shd.r2c`, `new_ch_par.r2c`", "origin and cell size",
       corner_and_size({"new_shd.r2c", "new_ch_par.r2c"}, "UTM")},
      {"`new_format.shd`, `new.pdl`, `fort.40`", "origin and cell size |", keyword_geometry},
      {"`new_format.shd`, `new.pdl`, `fort.40`", "origin and cell size of a lat-long grid",
       latlong_geometry},
      {"`old_format.shd`",
       "cell size (second line)",
       {basin("old_format.shd", value_of(&ModelState::al))}},
      {"`old_format.shd`", "contour interval", tenths_in_five_columns},
      {"`old_format.shd`", "degrees and minutes", latlong_extents},
      {"`new_ch_par.r2c`", "`pwr`",
       river_parameters({&ModelState::PWR, &ModelState::R1N, &ModelState::R2N, &ModelState::THETA,
                         &ModelState::KCOND})},
      {"`new_ch_par.r2c`", "`mndr`", river_parameters({&ModelState::MNDR})},
      {"`new_ch_par.r2c`", "`aa2`",
       river_parameters({&ModelState::AA2, &ModelState::AA3, &ModelState::AA4})},
      {"`new_ch_par.r2c`", "`widep`", river_parameters({&ModelState::WIDEP})},
      {"`elv_means.r2c`, `elv_max.r2c`",
       "elevations",
       {basin("elv_means.r2c", at_grid_1(&ModelState::ELV_DEM)),
        basin("elv_max.r2c", at_grid_1(&ModelState::ELV_MAX))}},
      {"`elv_means.r2c`, `elv_max.r2c`", "origin and cell size",
       corner_and_size({"elv_means.r2c", "elv_max.r2c"}, "UTM")},
      {"`new.pdl`",
       "the coordinates of the flow and reservoir stations",
       {station(&ModelState::xorigin), station(&ModelState::yorigin)}},
      {"`fort.40`", "elevations", {older_block("elevation")}},
      {"`fort.40`", "percentages of the cell in the basin", {older_block("fraction in basin")}},
      // Read from as many columns as they are written in, these fields hold whatever the map
      // gives them: no map fills them, and the test takes their field from the table.
      {"`fort.40`", "class percentages", {}},
      {"`fort.40`", "drainage directions", {}},
  };
}

// The fields that the write of `bound` fills with asterisks where the write of a value that fits
// holds a number: where each starts, and its width.
std::vector<std::pair<std::size_t, std::size_t>> starred_fields(const std::string& fits,
                                                                const std::string& bound) {
  std::vector<std::pair<std::size_t, std::size_t>> fields;
  for (std::size_t at = 0; at < bound.size(); ++at) {
    if (bound[at] != '*' || fits[at] == '*') continue;
    std::size_t end = at;
    while (end < bound.size() && bound[end] == '*' && fits[end] != '*') ++end;
    fields.emplace_back(at, end - at);
    at = end;
  }
  return fields;
}

// Each write puts nine tenths of the bound in the field, which fills its width, then the bound:
// the bound must fill the field with asterisks, the value before it must stand there as the
// table's field edits it.
TEST(LayoutLimits, EachFieldOfTheTableIsTheFieldTheWritersWrite) {
  const std::vector<Limit> limits = readme_limits();
  const std::vector<RowWrites> rows = row_writes();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    ASSERT_LT(k, limits.size()) << "writes for a row the table does not have: " << rows[k].values;
    const Limit& l = limits[k];
    const RowWrites& r = rows[k];
    SCOPED_TRACE(l.cells[0] + " | " + l.cells[1]);
    ASSERT_EQ(l.cells[0], r.files);
    ASSERT_TRUE((l.cells[1] + " |").starts_with(r.values)) << r.values;
    const double fits = 0.9 * l.bound;
    for (std::size_t i = 0; i < r.written.size(); ++i) {
      SCOPED_TRACE("write " + std::to_string(i + 1));
      const std::string with_fits = r.written[i].text(fits);
      const std::string with_bound = r.written[i].text(l.bound);
      if (with_fits.size() != with_bound.size()) {
        ADD_FAILURE() << "the two writes differ in more than the field";
        continue;
      }
      const auto fields = starred_fields(with_fits, with_bound);
      EXPECT_EQ(fields.size(), r.written[i].fields) << "fields that the bound fills";
      for (const auto& [at, width] : fields) {
        EXPECT_EQ(width, static_cast<std::size_t>(l.field.w)) << "at offset " << at;
        if (width != static_cast<std::size_t>(l.field.w)) continue;
        EXPECT_EQ(with_fits.substr(at, width), edited(l.field, fits));
      }
    }
  }
  for (std::size_t k = rows.size(); k < limits.size(); ++k)
    ADD_FAILURE() << "a row of the table without its writes: " << limits[k].cells[1];
}

}  // namespace
}  // namespace zel
