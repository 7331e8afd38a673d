// The one table of the parameter file: a row per keyword, saying in which section the keyword
// stands, how many values it carries (one, one per land-cover class, one per river class), where
// they are stored in the model state, what a bad value does, what the reader echoes, and, for an
// optimisation limit, the parameter and bound it belongs to. The reader's sections are driven by
// it; the writers walk it for the members to write.
//
// Within a section the rows stand in the order the reader compares them with a line: the first
// row whose keyword starts the line takes it. A keyword is compared over its own length, case
// counting, from column 1; a line shorter than the keyword is taken as blank-padded.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "model/model_state.h"
#include "runtime/array.h"
#include "runtime/text.h"

namespace zel {

// The sections of the keyword parameter file, in the order the reader reads them.
enum class Section : std::uint8_t {
  global,
  routing,
  hydrological,
  snow,
  interception,
  monthly_evap,
  optimization,
  api_limits,
  hydrological_limits,
  global_snow_limits,
  snow_limits,
  routing_limits,
  global_limits,
};
inline constexpr int kSectionCount = 13;

struct SectionInfo {
  Section section;
  std::string_view open;  // the opening marker, compared over `open_columns` (blank-padded)
  int open_columns;
  std::string_view close;  // the closing marker, compared over its own length
  // The section error check: its console message and stop text (empty: the section has none).
  std::string_view error;
  std::string_view stop;
};

// The sections in reading order, and one of them.
std::span<const SectionInfo> sections();
const SectionInfo& section_info(Section section);

enum class Shape : std::uint8_t {
  scalar,     // one value
  per_class,  // classcount values, class 1 first
  per_river,  // nrvr values, river class 1 first
};

// What a value that cannot be read, or a line that ends before its values, does.
enum class OnBad : std::uint8_t {
  section_status,  // a failure is kept for the section check, and reading goes on
  stop,            // the run ends with the read-error message naming the unit, file and line
};

// The console line the reader writes after a line is read.
enum class Echo : std::uint8_t {
  none,
  value,            // the first value alone
  labelled,         // the row's label, then the first value
  token_and_value,  // the keyword token as long as the keyword, then the first value
};

// Which limit of a parameter's optimisation triple a row holds.
enum class Bound : std::uint8_t { none, dlt, low, hgh };

// The storage of a row's values: `size` elements, element j (from 1) at first[(j-1)*stride].
template <class T>
struct Slots {
  T* first = nullptr;
  std::int64_t size = 0;
  std::int64_t stride = 1;
  const char* name = "";  // names the array in an index error

  T& operator()(std::int64_t j) const {
    if (j < 1 || j > size) [[unlikely]]
      index_error(name, j, size);
    return first[(j - 1) * stride];
  }
};
using RowSlots = std::variant<Slots<float>, Slots<std::int32_t>, Slots<Text<10>>>;

// Finds a row's storage in a model state.
using Locator = RowSlots (*)(ModelState&);

struct ParRead;  // the reader's working state (par_read.h)
struct ParamRow;
// A step of a row's own that the reader runs after reading its line (and after the echo).
using RowAction = void (*)(ParRead&, const ParamRow&);

struct ParamRow {
  Section section;
  std::string_view keyword;  // as compared, e.g. ":a1," (comma included) or ":flz"
  Shape shape;
  Locator locate;
  std::string_view name;  // the member filled, as the model state names it: "AK", "CHNL(2)"
  OnBad on_bad = OnBad::section_status;
  Echo echo = Echo::none;
  std::string_view label = {};     // the text before the value of a labelled echo
  std::string_view limit_of = {};  // for a limit row: the parameter ("AK", "rlapse")
  Bound bound = Bound::none;
  bool read = true;  // false: a member the writers write but no line of the file fills
  RowAction after = nullptr;
};

// Every row, section by section in reading order.
std::span<const ParamRow> parameter_table();
// The rows of one section, in the order of comparison.
std::span<const ParamRow> section_rows(Section section);
// The row of `keyword` in `section`, or nullptr.
const ParamRow* find_row(Section section, std::string_view keyword);

// The limit rows of a parameter: step, lower and upper limit (nullptr for a bound that no row
// holds). A bound given by two keywords gives its first row.
struct LimitTriple {
  const ParamRow* dlt = nullptr;
  const ParamRow* low = nullptr;
  const ParamRow* hgh = nullptr;
};
LimitTriple limit_triple(std::string_view parameter);

// How many values a line of the row carries in this model state.
std::int64_t value_count(const ParamRow& row, const ModelState& s);

// ---- locators: `at<&ParameterSet::AK>` or `at<&AreaTalveron::iopt>` for a scalar or a whole
// one-dimensional array, `element<&ParameterSet::CHNL, 2>` for one entry of an array,
// `row_of<&ParameterSet::H, 3>` for the classes of month 3 in a (month, class) table and
// `column_of<&ParameterSet::EVAP, 3>` for those of a (class, month) table.

namespace table_detail {

template <class>
struct member_of;
template <class C, class T>
struct member_of<T C::*> {
  using type = C;
};

template <auto M>
auto& member(ModelState& s) {
  if constexpr (std::is_same_v<typename member_of<decltype(M)>::type, ParameterSet>) {
    return s.par.*M;
  } else {
    return s.*M;
  }
}

template <class T>
RowSlots slots(T& value) {
  return Slots<T>{&value, 1, 1, ""};
}
template <class T>
RowSlots slots(Array1<T>& a) {
  return Slots<T>{a.data(), a.size(), 1, a.name()};
}

}  // namespace table_detail

template <auto M>
RowSlots at(ModelState& s) {
  return table_detail::slots(table_detail::member<M>(s));
}

template <auto M, int K>
RowSlots element(ModelState& s) {
  auto& a = table_detail::member<M>(s);
  return table_detail::slots(a(K));
}

template <auto M, int I>
RowSlots row_of(ModelState& s) {
  auto& a = table_detail::member<M>(s);
  if (I > a.rows()) index_error(a.name(), I, 1, a.rows(), a.cols());
  using T = std::remove_reference_t<decltype(*a.data())>;
  return Slots<T>{a.cols() > 0 ? a.row(I) : nullptr, a.cols(), 1, a.name()};
}

template <auto M, int J>
RowSlots column_of(ModelState& s) {
  auto& a = table_detail::member<M>(s);
  if (J > a.cols()) index_error(a.name(), 1, J, a.rows(), a.cols());
  using T = std::remove_reference_t<decltype(*a.data())>;
  return Slots<T>{a.rows() > 0 ? &a(1, J) : nullptr, a.rows(), a.cols(), a.name()};
}

}  // namespace zel
