/*
 * Checks the 1-based arrays: storage starts zero-filled with contiguous rows, a bad index stops
 * the run with a text naming the array and its bounds, a size that cannot be allocated stops with
 * the caller's own text, and array_bytes_held tracks each array's storage through copies, moves
 * and reallocation.
 */
#include "runtime/array.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "runtime/text.h"

namespace zel {
namespace {

TEST(Arrays, StartAtZeroAndIndexFromOne) {
  Array2<float> a("ELV_2D", 3, 4);
  EXPECT_EQ(a(1, 1), 0.0f);
  a(3, 4) = 7.5f;
  a(1, 2) = 1.0f;
  EXPECT_EQ(a.row(3)[3], 7.5f);  // rows are contiguous
  EXPECT_EQ(a.data()[1], 1.0f);
  Array3<int> c("ACLASS_3D");
  c.allocate(2, 3, 4);
  c(2, 3, 4) = 9;
  // Offset 23 is three whole planes of 2*3 = 6 (18) plus (3-1)*2 + (2-1) = 5, so in Array3 the
  // first index varies fastest.
  EXPECT_EQ(c.data()[3 * 2 * 3 + 5], 9);  // plane 4, row 2, column 3
}

TEST(Arrays, AnIndexOutsideTheBoundsNamesTheArray) {
  Array1<int> lastgrid("LASTGRID", 100);
  Array2<int> rank("RANK_2D", 4, 5);
  Array3<float> fetch("FETCH_2D");
  fetch.allocate(4, 5, 8);
  struct Case {
    std::function<void()> access;
    std::string text;
  };
  // Indices run from 1, so both 0 and one past the extent are outside the bounds.
  std::vector<Case> cases = {
      {[&] { lastgrid(101) = 1; }, "LASTGRID index (101) outside (1:100)"},
      {[&] { lastgrid(0) = 1; }, "LASTGRID index (0)"},
      {[&] { rank(5, 1) = 1; }, "RANK_2D index (5,1) outside (1:4,1:5)"},
      {[&] { rank(1, 0) = 1; }, "RANK_2D index (1,0)"},
      {[&] { fetch(1, 1, 9) = 1; }, "FETCH_2D index (1,1,9) outside (1:4,1:5,1:8)"},
  };
  for (const auto& c : cases) {
    try {
      c.access();
      ADD_FAILURE() << c.text;
    } catch (const Stop& s) {
      EXPECT_EQ(s.kind(), Ending::io_error);
      EXPECT_NE(std::string(s.what()).find(c.text), std::string::npos) << s.what();
    }
  }
}

TEST(Arrays, ASizeThatCannotBeAllocatedStopsWithTheGivenText) {
  Array2<float> a("AREAMET");
  // Both sizes must stop: -1 is a negative extent, and 4e9 * 4e9 = 1.6e19 elements is more than a
  // 64-bit count can hold. The stop is a plain failure, not an I/O error.
  for (auto dims : {std::pair<std::int64_t, std::int64_t>{-1, 5},
                    std::pair<std::int64_t, std::int64_t>{4000000000LL, 4000000000LL}}) {
    try {
      a.allocate(dims.first, dims.second, "**Allocation failed for area17**");
      ADD_FAILURE();
    } catch (const Stop& s) {
      EXPECT_EQ(std::string(s.what()), "**Allocation failed for area17**");
      EXPECT_EQ(s.kind(), Ending::failure);
    }
  }
}

// The tally the benchmark sets against the peak memory: every array's storage counted once while
// it is held, through copies, moves, new sizes and texts.
TEST(Arrays, TheBytesHeldFollowEveryArrayFromAllocationToRelease) {
  const std::int64_t before = array_bytes_held();
  {
    Array2<float> a("DA_2D", 100, 50);
    EXPECT_EQ(array_bytes_held() - before, 20000);
    Array2<float> copy = a;
    EXPECT_EQ(array_bytes_held() - before, 40000);
    Array2<float> moved = std::move(copy);
    EXPECT_EQ(array_bytes_held() - before, 40000);
    a.allocate(10, 10);
    // 100*50 floats of 4 bytes make 20000. The copy doubles that, and the move adds nothing.
    // Reallocating to 10*10 leaves 400 + 20000 held by the moved array, and seven Text<10> add 70.
    EXPECT_EQ(array_bytes_held() - before, 20400);
    Array1<Text<10>> names("RIVTYPE", 7);
    EXPECT_EQ(array_bytes_held() - before, 20470);
  }
  EXPECT_EQ(array_bytes_held(), before);
}

}  // namespace
}  // namespace zel
