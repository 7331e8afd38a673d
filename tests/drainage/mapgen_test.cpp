// The map generator's promises: one outlet that every basin cell reaches strictly downhill through
// the one cell that drains into it, blank surroundings, consistent attributes, and map files in
// both layouts that read back as the grids.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "mapgen/mapgen.h"

namespace {

using zel::mapgen::GeneratedMap;
using zel::mapgen::MapLayout;
using zel::mapgen::MapOptions;

// Only these six fields are set; cell size, lake and bankfull keep their defaults.
MapOptions options(int xcount, int ycount, std::uint64_t seed, MapLayout layout, int classes,
                   int margin = 2) {
  MapOptions o;
  o.xcount = xcount;
  o.ycount = ycount;
  o.seed = seed;
  o.layout = layout;
  o.class_count = classes;
  o.margin = margin;
  return o;
}

// A spread of sizes, seeds, layouts, class counts and margins.
std::vector<MapOptions> option_table() {
  // The spread covers both layouts, class counts from 2 to 9 and margins of 1 and 2; the 9 by 9
  // map with margin 1 keeps a 7 by 7 interior.
  return {options(70, 60, 7, MapLayout::free_form, 5),
          options(40, 30, 1, MapLayout::free_form, 4),
          options(50, 90, 12, MapLayout::fixed_column, 3),
          options(120, 45, 5, MapLayout::free_form, 9, 1),
          options(9, 9, 3, MapLayout::free_form, 2, 1),
          options(200, 160, 21, MapLayout::free_form, 5)};
}

// Used in SCOPED_TRACE so a failure names the map; layout, classes and margin are not in the text.
std::string describe(const MapOptions& o) {
  return std::to_string(o.xcount) + "x" + std::to_string(o.ycount) + " seed " +
         std::to_string(o.seed);
}

TEST(MapgenTest, EveryBasinCellDrainsStrictlyDownhillToTheOneOutletThroughOneCell) {
  for (const MapOptions& o : option_table()) {
    SCOPED_TRACE(describe(o));
    GeneratedMap m = zel::mapgen::generate_map(o);
    // All grids are flat vectors of xcount times ycount cells, addressed through index(row, col).
    ASSERT_EQ(m.cell_count(), static_cast<std::size_t>(o.xcount) * o.ycount);
    const std::size_t outlet = m.index(m.outlet_row, m.outlet_col);
    // The outlet is the one cell at 0.001 m with no area of its own.
    EXPECT_EQ(m.elevation[outlet], 0.001f);
    EXPECT_EQ(m.fraction[outlet], 0);

    // 0: not yet known, 1: reaches the outlet.
    std::vector<int> reaches(m.cell_count(), 0);
    reaches[outlet] = 1;
    std::int64_t basin = 0;
    std::vector<std::size_t> receives;  // the receiving cell of every basin cell
    for (int row = 1; row <= m.ycount; ++row) {
      for (int col = 1; col <= m.xcount; ++col) {
        std::size_t k = m.index(row, col);
        // The outlet lies above zero, so it must be skipped here or it would count as a basin
        // cell.
        if (k == outlet) continue;
        if (m.elevation[k] <= 0.0f) {
          // Blank surroundings: never ranked, no area, no direction.
          EXPECT_EQ(m.fraction[k], 0);
          EXPECT_EQ(m.direction[k], 0);
          continue;
        }
        ++basin;
        // fraction is a percentage of the cell, from 1 to 100 on every basin cell.
        ASSERT_GT(m.fraction[k], 0);
        ASSERT_LE(m.fraction[k], 100);
        ASSERT_GT(m.elevation[k], m.elevation[outlet]);
        int to_row = 0, to_col = 0;
        // downstream_cell returns false when the direction code leads to no cell.
        ASSERT_TRUE(zel::mapgen::downstream_cell(m, row, col, to_row, to_col)) << row << "," << col;
        std::size_t to = m.index(to_row, to_col);
        ASSERT_LT(m.elevation[to], m.elevation[k]) << row << "," << col;
        // A receiving cell is either the outlet or another basin cell, so no path ends in the
        // blank surroundings.
        ASSERT_TRUE(to == outlet || m.fraction[to] > 0) << row << "," << col;
        receives.push_back(to);
      }
    }
    EXPECT_EQ(basin, m.basin_cells);
    EXPECT_EQ(std::count(receives.begin(), receives.end(), outlet), 1)
        << "exactly one basin cell drains into the outlet";
    // The interior inside the margins, for example 66 by 56 = 3696 cells for a 70 by 60 map with
    // margin 2; the basin must be smaller than that and larger than a fifth of it (739).
    const std::int64_t region =
        static_cast<std::int64_t>(o.xcount - 2 * o.margin) * (o.ycount - 2 * o.margin);
    EXPECT_LT(basin, region) << "the basin must not be the whole rectangle";
    EXPECT_GT(basin, region / 5);

    // Strictly downhill already rules out loops; walk every path anyway.
    for (int row = 1; row <= m.ycount; ++row) {
      for (int col = 1; col <= m.xcount; ++col) {
        if (m.fraction[m.index(row, col)] == 0) continue;
        int r = row, c = col, steps = 0;
        // The step cap stops a walk that cycles; the assertion after it then fails instead of
        // looping forever.
        while (!m.is_outlet(r, c) && steps <= static_cast<int>(m.cell_count())) {
          int nr = 0, nc = 0;
          ASSERT_TRUE(zel::mapgen::downstream_cell(m, r, c, nr, nc));
          r = nr;
          c = nc;
          ++steps;
        }
        ASSERT_TRUE(m.is_outlet(r, c)) << row << "," << col;
      }
    }
  }
}

TEST(MapgenTest, AttributesAreCodedOnEveryBasinCellAndClassesAddUpTo100) {
  for (const MapOptions& o : option_table()) {
    SCOPED_TRACE(describe(o));
    GeneratedMap m = zel::mapgen::generate_map(o);
    ASSERT_EQ(m.class_count(), o.class_count);
    // Class names end with impervious, then water second last from 3 classes and wetland third
    // last from 4.
    EXPECT_EQ(m.class_names.back(), "impervious");
    if (o.class_count >= 3) {
      EXPECT_EQ(m.class_names[o.class_count - 2], "water");
    }
    if (o.class_count >= 4) {
      EXPECT_EQ(m.class_names[o.class_count - 3], "wetland");
    }
    double own_area = 0;
    for (std::size_t k = 0; k < m.cell_count(); ++k) {
      int sum = 0;
      for (int c = 0; c < m.class_count(); ++c) {
        EXPECT_GE(m.class_percent[c][k], 0);
        sum += m.class_percent[c][k];
      }
      // The outlet has fraction 0, so neither branch checks it.
      if (m.fraction[k] > 0) {
        EXPECT_EQ(sum, 100) << k;
        EXPECT_GE(m.river_class[k], 1);
        EXPECT_LE(m.river_class[k], 3);
        EXPECT_GE(m.contours[k], 1);
        EXPECT_LE(m.contours[k], 99);
        EXPECT_GE(m.channels[k], 1);
        EXPECT_LE(m.channels[k], 5);
        // A cell's own area in km² is cell_size² / 1e6 times fraction / 100: a 1000 m cell at
        // fraction 50 adds 0.5 km².
        own_area += o.cell_size * o.cell_size / 1e6 * m.fraction[k] / 100.0;
      } else if (k != m.index(m.outlet_row, m.outlet_col)) {
        EXPECT_EQ(sum, 0);
        EXPECT_EQ(m.river_class[k], 0);
        EXPECT_EQ(m.reach[k], 0);
      }
    }
    // The outlet's drainage area must equal the own areas of all basin cells, within a relative
    // 1e-9.
    EXPECT_NEAR(m.drainage_area_km2[m.index(m.outlet_row, m.outlet_col)], own_area,
                1e-9 * own_area);
  }
}

TEST(MapgenTest, ALargeEnoughMapHasOneLakeOfWaterCells) {
  GeneratedMap m = zel::mapgen::generate_map(options(70, 60, 7, MapLayout::free_form, 5));
  // With 5 classes the water class is index 3, second last.
  const int water = m.class_count() - 2;
  int lake_cells = 0;
  for (std::size_t k = 0; k < m.cell_count(); ++k) {
    if (m.reach[k] == 0) continue;
    ++lake_cells;
    EXPECT_EQ(m.reach[k], 1);
    EXPECT_GT(m.fraction[k], 0);
    // Every lake cell carries reach 1, lies in the basin and is at least 70 percent water.
    EXPECT_GE(m.class_percent[water][k], 70);
  }
  EXPECT_GE(lake_cells, 2);
  EXPECT_LT(lake_cells, 40);

  MapOptions no_lake = options(70, 60, 7, MapLayout::free_form, 5);
  // Turning the lake off leaves every reach at 0 on the same seed.
  no_lake.lake = false;
  GeneratedMap dry = zel::mapgen::generate_map(no_lake);
  for (int r : dry.reach) ASSERT_EQ(r, 0);
}

TEST(MapgenTest, TheSameOptionsGiveTheSameMap) {
  MapOptions o = options(60, 50, 4, MapLayout::free_form, 5);
  // The same options give identical text; changing only the seed changes it.
  std::string a = zel::mapgen::map_file_text(zel::mapgen::generate_map(o));
  EXPECT_EQ(a, zel::mapgen::map_file_text(zel::mapgen::generate_map(o)));
  o.seed = 5;
  EXPECT_NE(a, zel::mapgen::map_file_text(zel::mapgen::generate_map(o)));
}

// ---- reading the text back ----

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  // Splits on newlines; a final newline adds no empty last line, but an empty line inside is kept:
  // "a\n\nb\n" gives "a", "", "b".
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

double number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  // A field of blanks only, or an empty one, reads 0.
  if (s.empty()) return 0;  // a blank fixed-column field reads 0
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars must consume the whole field, so trailing blanks or other text throw.
  if (ec != std::errc() || end != s.data() + s.size())
    throw std::runtime_error("not a number: '" + std::string(s) + "'");
  return v;
}

// The values of one row: blank-separated, or fields of `width` columns.
std::vector<double> row_values(const std::string& line, int width) {
  std::vector<double> values;
  // Width 0 splits on single blanks: two blanks in a row yield an extra 0 value, which the count
  // check in expect_block then rejects; a trailing blank adds nothing.
  if (width == 0) {
    std::size_t at = 0;
    while (at < line.size()) {
      std::size_t end = line.find(' ', at);
      if (end == std::string::npos) end = line.size();
      values.push_back(number(std::string_view(line).substr(at, end - at)));
      at = end + 1;
    }
  } else {
    // Fixed-width fields are cut every width columns; a short last field is read as it is.
    for (std::size_t at = 0; at < line.size(); at += width)
      values.push_back(number(std::string_view(line).substr(at, width)));
  }
  return values;
}

// Reads a block of ycount rows (northern row first) starting at `line`, and compares it with a
// grid.
template <class T>
void expect_block(const GeneratedMap& m, const std::vector<std::string>& lines, std::size_t& line,
                  int width, const std::vector<T>& grid, const char* what) {
  SCOPED_TRACE(what);
  // Rows are written northern first, so row counts down from ycount while the caller's cursor
  // advances one line per row.
  for (int row = m.ycount; row >= 1; --row, ++line) {
    ASSERT_LT(line, lines.size());
    if (width > 0) {
      // A fixed-column row must be exactly width times xcount characters, with no trailing text.
      ASSERT_EQ(lines[line].size(), static_cast<std::size_t>(width) * m.xcount);
    }
    std::vector<double> values = row_values(lines[line], width);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(m.xcount)) << "row " << row;
    for (int col = 1; col <= m.xcount; ++col) {
      double want = static_cast<double>(grid[m.index(row, col)]);
      // Float grids compare after narrowing the parsed double to float, so text that reads back to
      // the same float passes; integer grids compare exactly.
      if constexpr (std::is_same_v<T, float>)
        ASSERT_EQ(static_cast<float>(values[col - 1]), static_cast<float>(want))
            << "row " << row << " col " << col;
      else
        ASSERT_EQ(values[col - 1], want) << "row " << row << " col " << col;
    }
  }
}

void expect_file_reads_back(const GeneratedMap& m) {
  const bool free_form = m.layout == MapLayout::free_form;
  std::vector<std::string> lines = lines_of(zel::mapgen::map_file_text(m));
  ASSERT_FALSE(lines.empty());
  // The free-form file opens with a '#' line; the fixed-column one opens with neither '#' nor ':'.
  if (free_form)
    EXPECT_EQ(lines[0][0], '#');
  else
    EXPECT_TRUE(lines[0][0] != '#' && lines[0][0] != ':');

  std::size_t line = 0;
  // Looks for a line starting with the key and a blank before :endHeader and returns what follows
  // the blanks; a missing key returns an empty string, which number reads as 0.
  auto header_value = [&](const std::string& key) -> std::string {
    for (const std::string& l : lines) {
      if (l == ":endHeader") break;
      if (l.rfind(key + " ", 0) == 0) {
        std::string rest = l.substr(key.size());
        return rest.substr(rest.find_first_not_of(' '));
      }
    }
    return "";
  };
  EXPECT_EQ(header_value(":Projection"), "UTM");
  EXPECT_EQ(number(header_value(":xCount")), m.xcount);
  EXPECT_EQ(number(header_value(":yCount")), m.ycount);
  EXPECT_EQ(number(header_value(":xDelta")), m.cell_size);
  EXPECT_EQ(number(header_value(":yDelta")), m.cell_size);
  EXPECT_EQ(number(header_value(":xOrigin")), m.xorigin);
  EXPECT_EQ(number(header_value(":classCount")), m.class_count());
  EXPECT_EQ(number(header_value(":elevConversion")), 1.0);
  // Every line up to :endHeader, the first included, must fit 80 columns.
  while (line < lines.size() && lines[line] != ":endHeader") {
    EXPECT_LE(lines[line].size(), 80u) << "header lines are read 80 columns wide";
    ++line;
  }
  ASSERT_LT(line, lines.size());
  ++line;

  // Elevation, fraction and class percentages use 4-column fields, the coded grids 2; 0 selects
  // blank-separated values.
  const int w4 = free_form ? 0 : 4, w2 = free_form ? 0 : 2;
  // Each block follows one title line that is skipped unread; each class block instead follows its
  // name line, which must match.
  ++line;  // title
  expect_block(m, lines, line, w4, m.elevation, "elevation");
  ++line;
  expect_block(m, lines, line, w4, m.fraction, "fraction");
  ++line;
  expect_block(m, lines, line, w2, m.direction, "direction");
  ++line;
  expect_block(m, lines, line, w2, m.river_class, "river class");
  ++line;
  expect_block(m, lines, line, w2, m.contours, "contours");
  ++line;
  expect_block(m, lines, line, w2, m.channels, "channels");
  ++line;
  expect_block(m, lines, line, w2, m.reach, "reach");
  for (int c = 0; c < m.class_count(); ++c) {
    ASSERT_LT(line, lines.size());
    EXPECT_EQ(lines[line], m.class_names[c]);
    ++line;
    expect_block(m, lines, line, w4, m.class_percent[c], "class");
  }
  // The bankfull block follows one skipped line and is always blank-separated, read to within
  // 0.0005.
  if (!m.bankfull.empty()) {
    ++line;
    for (int row = m.ycount; row >= 1; --row, ++line) {
      std::vector<double> values = row_values(lines[line], 0);
      ASSERT_EQ(values.size(), static_cast<std::size_t>(m.xcount));
      for (int col = 1; col <= m.xcount; ++col)
        ASSERT_NEAR(values[col - 1], m.bankfull[m.index(row, col)], 0.0005);
    }
  }
  // The cursor must stop exactly at the last line, so any extra block or line fails.
  EXPECT_EQ(line, lines.size()) << "nothing after the last block";
}

TEST(MapgenTest, BothLayoutsReadBackAsTheGrids) {
  for (const MapOptions& o : option_table()) {
    SCOPED_TRACE(describe(o));
    expect_file_reads_back(zel::mapgen::generate_map(o));
  }
  MapOptions with_bankfull = options(30, 25, 2, MapLayout::free_form, 4);
  with_bankfull.bankfull = true;
  expect_file_reads_back(zel::mapgen::generate_map(with_bankfull));
  with_bankfull.layout = MapLayout::fixed_column;
  expect_file_reads_back(zel::mapgen::generate_map(with_bankfull));
}

TEST(MapgenTest, TheOlderLayoutWritesTheOutletInFourColumnsAndWholeMetres) {
  GeneratedMap m = zel::mapgen::generate_map(options(30, 25, 2, MapLayout::fixed_column, 4));
  std::string text = zel::mapgen::map_file_text(m);
  // In four columns the outlet's 0.001 must be written as ".001", and every elevation of 1 m or
  // more is a whole number of metres.
  EXPECT_NE(text.find(".001"), std::string::npos);
  EXPECT_EQ(text.find("0.001"), std::string::npos);
  for (float z : m.elevation) {
    if (z >= 1.0f) {
      ASSERT_EQ(z, static_cast<float>(static_cast<int>(z)));
    }
  }
}

TEST(MapgenTest, WriteMapFileWritesTheSameText) {
  GeneratedMap m = zel::mapgen::generate_map(options(30, 25, 2, MapLayout::free_form, 5));
  std::string path = ::testing::TempDir() + "mapgen_test.map";
  ASSERT_TRUE(zel::mapgen::write_map_file(m, path));
  // Read in binary so line endings come back exactly as written.
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string read;
  char buf[4096];
  std::size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) read.append(buf, got);
  std::fclose(f);
  std::remove(path.c_str());
  EXPECT_EQ(read, zel::mapgen::map_file_text(m));
  // A folder that does not exist makes write_map_file return false.
  EXPECT_FALSE(zel::mapgen::write_map_file(m, "/nonexistent-folder/x.map"));
}

TEST(MapgenTest, AnswersFileHasTheVersion4Columns) {
  // The answers file sets the map name and initials in padded fixed-width fields and fills the
  // remaining answers with fixed defaults.
  EXPECT_EQ(zel::mapgen::answers_file_text("dora.map", "ab"),
            "version_#                     4\n"
            "map_file_name                 dora.map                                \n"
            "par_file_name                 na                                      \n"
            "initial                       ab                                      \n"
            "no_outlets_&_locations        0\n"
            "no_inlets_&_locations         0\n"
            "wetland_split_%                  0.0000000\n"
            "split_type_1~2                1\n"
            "min_allowed_slope                0.0001000\n"
            "adjust_frac_y|n               n\n"
            "nca_choice_1|2                0\n"
            "%_to_use(choice_1)               0.0000000\n"
            "nca_classes(1-3)(choice_2)    0\n"
            "create_max|mean.r2c_y~n       n\n");
}

TEST(MapgenTest, OptionsThatCannotGiveABasinAreRefused) {
  // Each of these is refused with invalid_argument: a 4 by 4 interior, 1 or 10 classes, a
  // 1000-column fixed-column map, and a margin of 0.
  MapOptions tiny = options(8, 8, 1, MapLayout::free_form, 5, 2);  // 4 x 4 inside the margins
  EXPECT_THROW(zel::mapgen::generate_map(tiny), std::invalid_argument);
  EXPECT_THROW(zel::mapgen::generate_map(options(40, 40, 1, MapLayout::free_form, 1)),
               std::invalid_argument);
  EXPECT_THROW(zel::mapgen::generate_map(options(40, 40, 1, MapLayout::free_form, 10)),
               std::invalid_argument);
  EXPECT_THROW(zel::mapgen::generate_map(options(1000, 10, 1, MapLayout::fixed_column, 5)),
               std::invalid_argument);
  EXPECT_THROW(zel::mapgen::generate_map(options(40, 40, 1, MapLayout::free_form, 5, 0)),
               std::invalid_argument);
}

}  // namespace
