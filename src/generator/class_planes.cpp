/*
 * Carries out the plane-level work on the (row, column, class) class arrays. Each plane is reached
 * as one contiguous block through plane(), so copying and adding are a single loop over dim1 ×
 * dim2 values, run only after check_same_grid has matched the two arrays' row and column extents.
 * The wetland splits return both shares together with option 1's test values. Normalising and
 * logging go row by row, and the logger commits each row as its own record in the run log.
 */
#include "generator/class_planes.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/unit_numbers.h"
#include "runtime/layout.h"

namespace zel {

namespace {

// Only rows and columns must match; the class counts may differ, since copy_plane and add_plane
// name their planes separately.
void check_same_grid(const Array3<float>& a, const Array3<float>& b) {
  if (a.dim1() != b.dim1() || a.dim2() != b.dim2()) {
    throw std::logic_error(std::string("class planes of ") + a.name() + " and " + b.name() +
                           " differ in size");
  }
}

}  // namespace

float* plane(Array3<float>& a, std::int64_t k) {
  return &a(1, 1, k);
}

const float* plane(const Array3<float>& a, std::int64_t k) {
  return &a(1, 1, k);
}

std::int64_t plane_size(const Array3<float>& a) {
  return a.dim1() * a.dim2();
}

void copy_plane(Array3<float>& to, std::int64_t k_to, const Array3<float>& from,
                std::int64_t k_from) {
  check_same_grid(to, from);
  const float* src = plane(from, k_from);
  std::copy(src, src + plane_size(from), plane(to, k_to));
}

void add_plane(Array3<float>& to, std::int64_t k_to, const Array3<float>& from,
               std::int64_t k_from) {
  check_same_grid(to, from);
  const float* src = plane(from, k_from);
  float* dst = plane(to, k_to);
  for (std::int64_t c = 0, n = plane_size(from); c < n; ++c) dst[c] = dst[c] + src[c];
}

WetlandShares split_by_share(float w, float split, float frac, float areamet) {
  WetlandShares r;
  // For example, w=10, split=0.5, frac=100 and areamet=1000 give 0.5, which is not below 0.1, so
  // coupled and uncoupled are 5 each.
  r.criterion = w * split * frac / areamet;
  // A criterion that is not a number splits like a large one.
  r.too_small = r.criterion < 0.1f;
  if (r.too_small) {
    r.uncoupled = w;
    r.coupled = 0.0f;
  } else {
    r.uncoupled = w * (1.0f - split);
    r.coupled = w * split;
  }
  return r;
}

WetlandShares split_by_ceiling(float w, float split) {
  WetlandShares r;
  // With split=0.3 the ceiling is 30: w=50 gives coupled 30 and uncoupled 20, while w=20 gives
  // coupled 20 and uncoupled 0.
  r.coupled = std::min(split * 100.0f, w);
  r.uncoupled = std::max(0.0f, w - r.coupled);
  return r;
}

void normalise_to_fractions(Array3<float>& a, std::int64_t classes) {
  const std::int64_t cols = a.dim2();
  // One sum per column, reused for each row, so that the classes of a row are added in class
  // order.
  std::vector<float> sum(static_cast<std::size_t>(cols));
  for (std::int64_t i = 1; i <= a.dim1(); ++i) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (std::int64_t k = 1; k <= classes; ++k) {
      const float* row = &a(i, 1, k);
      for (std::int64_t j = 0; j < cols; ++j) sum[j] = sum[j] + row[j];
    }
    for (std::int64_t k = 1; k <= classes; ++k) {
      float* row = &a(i, 1, k);
      for (std::int64_t j = 0; j < cols; ++j) {
        // Classes 2 and 6 become 0.25 and 0.75; a cell whose classes sum to 0 is left as it is.
        if (sum[j] != 0.0f) row[j] = row[j] / sum[j];
      }
    }
  }
}

void write_plane_rows(const ModelState& s, Runtime& rt, const Array3<float>& a, std::int64_t k,
                      std::string_view layout, RowOrder order) {
  // At least the 999 of the family's layouts, so that narrower grids give the same records, and
  // more than a row, so that a row of any width is one record that ends as a narrow one does.
  const int repeat[] = {std::max(999, s.xcount + 1)};
  RowWriter<float> rows(layout, static_cast<std::size_t>(s.xcount), repeat);
  for (std::int32_t n = 1; n <= s.ycount; ++n) {
    // Row 1 is the southern row, so north_first counts down from ycount.
    const std::int32_t i = order == RowOrder::south_first ? n : s.ycount - n + 1;
    rows.append(rt.units.checked_buffer(unit::log),
                std::span(&a(i, 1, k), static_cast<std::size_t>(s.xcount)));
    rt.units.commit(unit::log);
  }
}

}  // namespace zel
