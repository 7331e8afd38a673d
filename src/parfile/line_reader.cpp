#include "parfile/line_reader.h"

#include <bit>
#include <cmath>
#include <type_traits>
#include <variant>

#include "runtime/freeform.h"
#include "runtime/units.h"

namespace zel {

IoStatus LineSource::next_record(std::string_view& record) {
  if (given_) return IoStatus::end_of_file;
  given_ = true;
  record = line_;
  return IoStatus::ok;
}

std::string LineSource::describe() const {
  return describe_unit(unit_, file_) + ", line " + std::to_string(number_);
}

namespace {

// A real read as infinity or NaN (an overflow of single precision, "nan", "inf") is refused. A
// null leaves the value as it was, so a target that already held such a value is not a new read.
bool refused_real(float before, float after) {
  if (std::isfinite(after)) return false;
  return std::isfinite(before) ||
         std::bit_cast<std::uint32_t>(before) != std::bit_cast<std::uint32_t>(after);
}

}  // namespace

LineRead read_line_values(RecordSource& line, std::string& token, const RowSlots& slots,
                          std::int64_t count) {
  ListReader r(line);
  r >> token;
  LineRead out;
  std::visit(
      [&](const auto& targets) {
        for (std::int64_t j = 1; j <= count && r.status() == IoStatus::ok; ++j) {
          auto& target = targets(j);
          if constexpr (std::is_same_v<std::remove_reference_t<decltype(target)>, float>) {
            float v = target;
            r >> v;
            if (r.status() != IoStatus::ok) break;
            if (refused_real(target, v)) {
              out = {IoStatus::error, "real value out of range or not a number"};
              return;
            }
            target = v;
          } else {
            r >> target;
          }
        }
      },
      slots);
  if (out.status == IoStatus::ok && r.status() != IoStatus::ok) {
    out = {r.status(), r.error_text()};
  }
  return out;
}

}  // namespace zel
