// Pieces of the map generator shared by its source files; not part of its interface.
#pragma once

#include <cstdint>
#include <vector>

#include "mapgen/mapgen.h"

namespace zel::mapgen::detail {

// Row and column steps of the direction codes 1..8 (entry 0 unused); row + 1 is north.
inline constexpr int kRowStep[9] = {0, 1, 0, -1, -1, -1, 0, 1, 1};
inline constexpr int kColStep[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};

// A well-mixed 64-bit hash (the splitmix64 finaliser).
std::uint64_t mix(std::uint64_t x);

// A deterministic value in [0, 1) for a seed and two coordinates.
double unit_hash(std::uint64_t seed, std::uint64_t a, std::uint64_t b);

// Fractal value noise on a w x h raster, values in [0, 1]: octaves of smoothly interpolated
// lattice noise, the first with the given wavelength in cells, each next one half as long and
// `persistence` times as strong, down to a wavelength of about two cells or `octaves`. at() and
// grid() give the same values; grid() is the faster way to the whole raster, at() needs no
// raster at all.
class FractalNoise {
 public:
  FractalNoise(int w, int h, std::uint64_t seed, double wavelength, double persistence,
               int octaves);
  float at(int x, int y) const;     // 0-based column and row
  std::vector<float> grid() const;  // row-major

 private:
  struct Octave {
    double wavelength = 0;
    float amplitude = 0;
    int lw = 0;  // lattice columns
    std::vector<float> lattice;
  };
  int w_, h_;
  double total_ = 0;
  std::vector<Octave> octaves_;
};

// The rectangle inside the blank margins where the terrain lives (1-based, inclusive).
struct Region {
  int row0 = 0, row1 = 0, col0 = 0, col1 = 0;
  bool contains(int row, int col) const {
    return row >= row0 && row <= row1 && col >= col0 && col <= col1;
  }
  bool on_edge(int row, int col) const {
    return row == row0 || row == row1 || col == col0 || col == col1;
  }
  int width() const { return col1 - col0 + 1; }
  int height() const { return row1 - row0 + 1; }
};

// The terrain of the basin after the depressions are filled, in whole elevation steps.
struct Terrain {
  std::vector<std::int32_t> level;  // per cell of the whole grid; -1 where the flood never came
  std::vector<std::int32_t> order;  // cell indices in the order the flood reached them (level
                                    // never decreases along it), the outlet first
  std::vector<std::int8_t> code;    // direction code of each cell reached, 0 elsewhere
};

// Builds the filled terrain of the basin. The basin's outline is an ellipse standing on the
// outlet, bent by random harmonics and made ragged by a fractal; inside it a valley rises from
// the outlet towards a ridge along the outline under a fractal surface. A priority flood from the
// outlet alone (level 0, lower than everything), through its lowest neighbour (the mouth) and then
// the cells inside the outline, raises every cell it reaches to at least one step above the cell
// it came from, so each has a strictly lower neighbour; then each cell's code names its steepest
// lower neighbour among the cells reached, the outlet being a choice for the mouth alone, so
// exactly one cell drains into the outlet.
Terrain build_terrain(const MapOptions& options, const Region& region, int outlet_row,
                      int outlet_col, double step);

// Fills the land-cover classes, river classes, contours, channels, lake and bankfull values of a
// map whose elevation, fraction, direction and drainage areas are set.
void add_attributes(GeneratedMap& map, const MapOptions& options);

// Contour interval of the generated maps, metres.
constexpr double contour_interval = 10.0;

}  // namespace zel::mapgen::detail
