// Deterministic hashing and fractal value noise.
#include <cstdint>
#include <vector>

#include "mapgen/detail.h"

namespace zel::mapgen::detail {

// Each step can be undone on 64-bit values: an addition, xor-shifts and multiplies by odd
// constants. So distinct inputs give distinct outputs.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

double unit_hash(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  // b, a and the seed are mixed at different depths, so swapping a and b changes the result. The
  // top 53 bits times 2^-53 give a double in [0, 1).
  std::uint64_t h = mix(seed ^ mix(a * 0x632be59bd9b4e019ULL ^ mix(b + 0x1234567ULL)));
  return static_cast<double>(h >> 11) * 0x1.0p-53;
}

namespace {

// Smoothstep is 0 at 0 and 1 at 1, with zero slope at both ends, so the interpolated noise has no
// creases along lattice lines.
float smooth(float t) {
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

FractalNoise::FractalNoise(int w, int h, std::uint64_t seed, double wavelength, double persistence,
                           int octaves)
    : w_(w), h_(h) {
  double amplitude = 1.0;
  // Stops at the octave count or when the wavelength drops below 1.5 cells. A starting wavelength
  // under 1.5 gives no octaves, and every value is then 0.
  for (int o = 0; o < octaves && wavelength >= 1.5; ++o) {
    Octave oct;
    oct.wavelength = wavelength;
    oct.amplitude = static_cast<float>(amplitude);
    // Two spare lattice columns and rows cover ix + 1 at the far edge. With w 60 and wavelength
    // 16, lw is 60/16 + 2 = 5, and x = 59 uses columns 3 and 4.
    oct.lw = static_cast<int>(w / wavelength) + 2;
    int lh = static_cast<int>(h / wavelength) + 2;
    oct.lattice.resize(static_cast<std::size_t>(oct.lw) * lh);
    // Each octave gets its own seed, so its lattice does not repeat another's.
    std::uint64_t octave_seed = mix(seed + 977 * o);
    for (int j = 0; j < lh; ++j)
      for (int i = 0; i < oct.lw; ++i)
        oct.lattice[static_cast<std::size_t>(j) * oct.lw + i] =
            static_cast<float>(unit_hash(octave_seed, i, j));
    octaves_.push_back(std::move(oct));
    // Dividing by the sum of amplitudes keeps results in [0, 1]. With persistence 0.5 and three
    // octaves, the sum is 1.75.
    total_ += amplitude;
    wavelength /= 2.0;
    amplitude *= persistence;
  }
}

float FractalNoise::at(int x, int y) const {
  float sum = 0.0f;
  for (const Octave& o : octaves_) {
    double fx = x / o.wavelength, fy = y / o.wavelength;
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = smooth(static_cast<float>(fx - ix)), ty = smooth(static_cast<float>(fy - iy));
    // Lattice rows iy and iy + 1 hold the corners below and above the point; interpolation goes
    // along x on each, then along y.
    const float* lo = &o.lattice[static_cast<std::size_t>(iy) * o.lw];
    const float* hi = lo + o.lw;
    float a = lo[ix] + (lo[ix + 1] - lo[ix]) * tx;
    float b = hi[ix] + (hi[ix + 1] - hi[ix]) * tx;
    sum += o.amplitude * (a + (b - a) * ty);
  }
  return total_ > 0 ? static_cast<float>(sum / total_) : 0.0f;
}

std::vector<float> FractalNoise::grid() const {
  std::vector<float> out(static_cast<std::size_t>(w_) * h_, 0.0f);
  // Each column's lattice cell and weight are the same on every row: work them out once.
  std::vector<int> ix(w_);
  std::vector<float> tx(w_);
  for (const Octave& o : octaves_) {
    for (int x = 0; x < w_; ++x) {
      double f = x / o.wavelength;
      ix[x] = static_cast<int>(f);
      tx[x] = smooth(static_cast<float>(f - ix[x]));
    }
    for (int y = 0; y < h_; ++y) {
      double f = y / o.wavelength;
      int iy = static_cast<int>(f);
      float ty = smooth(static_cast<float>(f - iy));
      const float* lo = &o.lattice[static_cast<std::size_t>(iy) * o.lw];
      const float* hi = lo + o.lw;
      float* row = &out[static_cast<std::size_t>(y) * w_];
      for (int x = 0; x < w_; ++x) {
        int i = ix[x];
        float a = lo[i] + (lo[i + 1] - lo[i]) * tx[x];
        float b = hi[i] + (hi[i + 1] - hi[i]) * tx[x];
        row[x] += o.amplitude * (a + (b - a) * ty);
      }
    }
  }
  // Octaves are summed in the same order as in at() and divided once at the end, as at() does.
  if (total_ > 0)
    for (float& v : out) v = static_cast<float>(v / total_);
  return out;
}

}  // namespace zel::mapgen::detail
