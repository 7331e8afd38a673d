// One-based, bounds-checked arrays of one, two and three dimensions. Every element starts at zero
// (value-initialised), and an index outside the bounds ends the run with a message naming the
// array. Sizes are computed in 64 bits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/stop.h"

namespace zel {

[[noreturn]] void index_error(const char* name, std::int64_t i, std::int64_t n);
[[noreturn]] void index_error(const char* name, std::int64_t i, std::int64_t j, std::int64_t n1,
                              std::int64_t n2);
[[noreturn]] void index_error(const char* name, std::int64_t i, std::int64_t j, std::int64_t k,
                              std::int64_t n1, std::int64_t n2, std::int64_t n3);

// Asks the system to back a large block with huge pages, so that the first touch of a grid of
// millions of cells costs a few hundred page faults rather than tens of thousands.
void prefer_huge_pages(void* p, std::size_t bytes);

// Asks for element `offset` of the storage at `data` to be brought into the cache. A prefetch never
// faults, so an offset outside the storage (a cell past the edge) costs nothing but a wasted
// request; the address is formed as an integer, as no pointer may point outside the storage.
// (The request is made unconditionally: the compiler drops a prefetch behind a test.)
template <class T>
void prefetch_address(const T* data, std::int64_t offset) {
  const std::uintptr_t at =
      reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(offset) * sizeof(T);
  __builtin_prefetch(reinterpret_cast<const void*>(at));
}

// The bytes of array storage a run holds, counted so that its peak memory can be set against
// what its arrays need: when the environment names a file in ZEL_ARRAY_BYTES, the run writes
// there at its end the most bytes held at once and the bytes allocated in all.
void note_array_bytes(std::int64_t delta);
std::int64_t array_bytes_held();

// The byte count of one array's storage, kept in the run's tally as it changes hands.
class CountedBytes {
 public:
  CountedBytes() = default;
  CountedBytes(const CountedBytes& o) : n_(o.n_) { note_array_bytes(n_); }
  CountedBytes(CountedBytes&& o) noexcept : n_(std::exchange(o.n_, 0)) {}
  CountedBytes& operator=(const CountedBytes& o) {
    set(o.n_);
    return *this;
  }
  CountedBytes& operator=(CountedBytes&& o) noexcept {
    if (this != &o) {
      set(0);
      n_ = std::exchange(o.n_, 0);
    }
    return *this;
  }
  ~CountedBytes() { note_array_bytes(-n_); }
  void set(std::int64_t n) {
    note_array_bytes(n - n_);
    n_ = n;
  }

 private:
  std::int64_t n_ = 0;
};

// Checks that a product of extents can be allocated; stops with `message` otherwise.
std::size_t checked_size(std::initializer_list<std::int64_t> extents, const std::string& message);

// Zero-filled storage of n elements. Numbers come from calloc, whose fresh pages the system hands
// out already zeroed: an array that a run never writes costs neither time nor memory. Other
// element types (texts) are value-initialised in a vector. A size that cannot be allocated stops
// the run with `fail`.
template <class T,
          bool = std::is_trivially_copyable_v<T>&& std::is_trivially_default_constructible_v<T>>
class ZeroedStorage {
 public:
  void reset(std::size_t n, const std::string& fail) {
    try {
      v_.assign(n, T{});
      counted_.set(static_cast<std::int64_t>(n * sizeof(T)));
    } catch (const std::bad_alloc&) {
      stop_run(fail);
    } catch (const std::length_error&) {
      stop_run(fail);
    }
  }
  T* data() { return v_.data(); }
  const T* data() const { return v_.data(); }
  std::size_t size() const { return v_.size(); }

 private:
  std::vector<T> v_;
  CountedBytes counted_;
};

template <class T>
class ZeroedStorage<T, true> {
 public:
  ZeroedStorage() = default;
  ZeroedStorage(const ZeroedStorage& o) { *this = o; }
  ZeroedStorage& operator=(const ZeroedStorage& o) {
    if (this != &o) {
      reset(o.n_, "**Allocation failed**");
      std::copy(o.data(), o.data() + o.n_, data());
    }
    return *this;
  }
  ZeroedStorage(ZeroedStorage&&) noexcept = default;
  ZeroedStorage& operator=(ZeroedStorage&&) noexcept = default;

  void reset(std::size_t n, const std::string& fail) {
    p_.reset();
    n_ = 0;
    counted_.set(0);
    if (n == 0) return;
    void* m = std::calloc(n, sizeof(T));
    if (!m) stop_run(fail);
    prefer_huge_pages(m, n * sizeof(T));
    p_.reset(static_cast<T*>(m));
    n_ = n;
    counted_.set(static_cast<std::int64_t>(n * sizeof(T)));
  }
  T* data() { return p_.get(); }
  const T* data() const { return p_.get(); }
  std::size_t size() const { return n_; }

 private:
  struct Free {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T[], Free> p_;
  std::size_t n_ = 0;
  CountedBytes counted_;
};

template <class T>
class Array1 {
 public:
  explicit Array1(const char* name = "array") : name_(name) {}
  Array1(const char* name, std::int64_t n) : name_(name) { allocate(n); }

  // Sizes the array and zeroes it. `fail` is the stop text when the size cannot be allocated.
  void allocate(std::int64_t n, const std::string& fail = "") {
    const std::string& text = fail.empty() ? alloc_text() : fail;
    data_.reset(checked_size({n}, text), text);
    n_ = n;
    allocated_ = true;
  }
  bool allocated() const { return allocated_; }
  std::int64_t size() const { return n_; }
  const char* name() const { return name_; }

  T& operator()(std::int64_t i) {
    if (i < 1 || i > n_) [[unlikely]]
      index_error(name_, i, n_);
    return data_.data()[static_cast<std::size_t>(i - 1)];
  }
  const T& operator()(std::int64_t i) const { return const_cast<Array1&>(*this)(i); }

  void fill(const T& v) { std::fill(data_.data(), data_.data() + data_.size(), v); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  std::string alloc_text() const { return std::string("**Allocation failed for ") + name_ + "**"; }
  const char* name_;
  std::int64_t n_ = 0;
  bool allocated_ = false;
  ZeroedStorage<T> data_;
};

// Stored row by row: element (i, j) of an n1 x n2 array sits at (i-1)*n2 + (j-1), so a row of a
// grid is contiguous.
template <class T>
class Array2 {
 public:
  explicit Array2(const char* name = "array") : name_(name) {}
  Array2(const char* name, std::int64_t n1, std::int64_t n2) : name_(name) { allocate(n1, n2); }

  void allocate(std::int64_t n1, std::int64_t n2, const std::string& fail = "") {
    const std::string& text = fail.empty() ? alloc_text() : fail;
    data_.reset(checked_size({n1, n2}, text), text);
    n1_ = n1;
    n2_ = n2;
    allocated_ = true;
  }
  // True once allocated, also with an extent of 0.
  bool allocated() const { return allocated_; }
  std::int64_t rows() const { return n1_; }
  std::int64_t cols() const { return n2_; }
  const char* name() const { return name_; }

  T& operator()(std::int64_t i, std::int64_t j) {
    if (i < 1 || i > n1_ || j < 1 || j > n2_) [[unlikely]]
      index_error(name_, i, j, n1_, n2_);
    return data_.data()[static_cast<std::size_t>((i - 1) * n2_ + (j - 1))];
  }
  const T& operator()(std::int64_t i, std::int64_t j) const {
    return const_cast<Array2&>(*this)(i, j);
  }
  bool contains(std::int64_t i, std::int64_t j) const {
    return i >= 1 && i <= n1_ && j >= 1 && j <= n2_;
  }
  // Asks for element (i, j) to be brought into the cache: a loop that visits the cells in an order
  // scattered over the grid asks for those of a few steps ahead.
  void prefetch(std::int64_t i, std::int64_t j) const {
    prefetch_address(data(), (i - 1) * n2_ + (j - 1));
  }

  void fill(const T& v) { std::fill(data_.data(), data_.data() + data_.size(), v); }
  // Row i as contiguous storage of cols() elements.
  T* row(std::int64_t i) { return &(*this)(i, 1); }
  const T* row(std::int64_t i) const { return &(*this)(i, 1); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  std::string alloc_text() const { return std::string("**Allocation failed for ") + name_ + "**"; }
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0;
  bool allocated_ = false;
  ZeroedStorage<T> data_;
};

// Stored plane by plane: element (i, j, k) sits at ((k-1)*n1 + (i-1))*n2 + (j-1), so plane k
// (one class or one direction of a cell array) is a contiguous grid stored row by row.
template <class T>
class Array3 {
 public:
  explicit Array3(const char* name = "array") : name_(name) {}

  void allocate(std::int64_t n1, std::int64_t n2, std::int64_t n3, const std::string& fail = "") {
    const std::string& text = fail.empty() ? alloc_text() : fail;
    data_.reset(checked_size({n1, n2, n3}, text), text);
    n1_ = n1;
    n2_ = n2;
    n3_ = n3;
    allocated_ = true;
  }
  bool allocated() const { return allocated_; }
  std::int64_t dim1() const { return n1_; }
  std::int64_t dim2() const { return n2_; }
  std::int64_t dim3() const { return n3_; }
  const char* name() const { return name_; }

  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) {
    if (i < 1 || i > n1_ || j < 1 || j > n2_ || k < 1 || k > n3_) [[unlikely]]
      index_error(name_, i, j, k, n1_, n2_, n3_);
    return data_.data()[static_cast<std::size_t>(((k - 1) * n1_ + (i - 1)) * n2_ + (j - 1))];
  }
  const T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const {
    return const_cast<Array3&>(*this)(i, j, k);
  }
  // As Array2::prefetch.
  void prefetch(std::int64_t i, std::int64_t j, std::int64_t k) const {
    prefetch_address(data(), ((k - 1) * n1_ + (i - 1)) * n2_ + (j - 1));
  }

  void fill(const T& v) { std::fill(data_.data(), data_.data() + data_.size(), v); }
  T* data() { return data_.data(); }
  const T* data() const { return data_.data(); }

 private:
  std::string alloc_text() const { return std::string("**Allocation failed for ") + name_ + "**"; }
  const char* name_;
  std::int64_t n1_ = 0, n2_ = 0, n3_ = 0;
  bool allocated_ = false;
  ZeroedStorage<T> data_;
};

}  // namespace zel
