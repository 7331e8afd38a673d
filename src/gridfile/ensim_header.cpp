#include "gridfile/ensim_header.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr std::string_view kEndHeader = ":endHeader";
constexpr std::string_view kAttributeName = ":AttributeName";

// The value of a keyword line: its second free-form item, the first being the keyword itself,
// read from the keyword's own line alone, however long. A real is read as one that may be left
// out, so that a null value (":xOrigin,,") leaves its field as not given.
void read_value(std::string_view line, std::int64_t line_number, const HeaderKeyword& k,
                const HeaderReading& how, const std::string& source, HeaderFound& found) {
  Text<50> keyword;
  const KeywordLine at{line, line_number, k.keyword, source};
  std::visit(
      [&](auto* field) {
        if constexpr (std::is_same_v<decltype(field), float*>) {
          std::optional<float> value;
          read_keyword_line(at, keyword, value);
          if (!value) return;
          check_header_real(*value, k.keyword, how.where);
          *field = *value;
          found.reals_given.push_back(k.keyword);
        } else {
          read_keyword_line(at, keyword, *field);
        }
      },
      k.field);
}

void take_keyword(std::string_view line, std::int64_t line_number,
                  std::span<const HeaderKeyword> keywords, const HeaderReading& how,
                  const std::string& source, HeaderFound& found) {
  if (line.starts_with(kAttributeName)) ++found.attributes;
  for (const HeaderKeyword& k : keywords) {
    if (line.starts_with(k.keyword)) {
      read_value(line, line_number, k, how, source, found);
      return;
    }
  }
}

// `counts` names the keywords and their values: ":xCount 5" or ":xCount 5 and :yCount 7".
[[noreturn]] void refuse_counts(const std::string& counts, bool both, std::string_view where,
                                std::int64_t bytes) {
  stop_run("Program aborted: " + counts + " in " + std::string(where) + (both ? " ask" : " asks") +
           " for more values than its " + std::to_string(bytes) + " bytes can carry");
}

// What a file of `bytes` bytes can hold of rows of `xcount` values: `room` units in all, of which a
// row takes `per_row`. Free-form, a unit is a value, and n values take at least 2n - 1 bytes. In
// fixed columns a unit is a line, which holds up to 999 values and takes at least its line end.
struct FileRoom {
  std::int64_t per_row;
  std::int64_t room;
};

FileRoom room_of(std::int64_t xcount, std::int64_t bytes, ValueLayout layout) {
  if (layout == ValueLayout::free_form) return {xcount, (bytes + 1) / 2};
  return {(xcount + 998) / 999, bytes};
}

}  // namespace

bool HeaderFound::gave(std::string_view keyword) const {
  return std::find(reals_given.begin(), reals_given.end(), keyword) != reals_given.end();
}

GridGeometry HeaderFound::with_origins(GridGeometry grid) const {
  grid.xorigin_given = gave(":xOrigin");
  grid.yorigin_given = gave(":yOrigin");
  return grid;
}

HeaderFound read_ensim_header(RecordSource& src, Console& console,
                              std::span<const HeaderKeyword> keywords, const HeaderReading& how,
                              Text80& LINE) {
  const std::string source = src.describe();
  HeaderFound found;
  std::string_view line;
  do {
    const IoStatus st = src.next_record(line);
    if (st != IoStatus::ok) read_failure(st, src, "");
    LINE = line;
    if (line.starts_with(":EndHeader")) LINE = kEndHeader;
    console.write_line(list_line(LINE.first(how.echo_width)));
    take_keyword(line, src.line_number(), keywords, how, source, found);
  } while (!LINE.view().starts_with(kEndHeader));
  return found;
}

std::vector<HeaderKeyword> grid_keywords(GridFileHeader& h) {
  std::vector<HeaderKeyword> table;
  for (const GridKeyword& k : kGridKeywords) {
    std::visit([&](auto member) { table.push_back({k.keyword, &(h.*member)}); }, k.field);
  }
  return table;
}

void append_grid_keyword_line(CheckedText& out, const GridFileHeader& h, GridField field) {
  std::string_view keyword;
  for (const GridKeyword& k : kGridKeywords) {
    if (k.field == field) {
      keyword = k.keyword;
      break;
    }
  }
  const std::string key = fit(keyword, 20);
  std::visit(
      [&](auto member) {
        const auto& value = h.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Text10>) append_format(out, "(A20,A10)", key, value);
        if constexpr (std::is_same_v<T, std::int32_t>) append_format(out, "(A20,I16)", key, value);
        if constexpr (std::is_same_v<T, float>) append_format(out, "(A20,F16.6)", key, value);
      },
      field);
}

std::optional<std::int64_t> regular_file_size(std::string_view name) {
  std::error_code ec;
  const std::filesystem::path path{std::string(name)};
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return std::nullopt;
  return static_cast<std::int64_t>(size);
}

std::string creation_date_line(const Clock& clock) {
  const ClockReading r = clock.read();
  return format("(A20,A4,'-',A2,'-',A2,TR2,A2,':',A2)", ":CreationDate       ", r.date.substr(0, 4),
                r.date.substr(4, 2), r.date.substr(6, 2), r.time.substr(0, 2), r.time.substr(2, 2));
}

void check_counts_fit_file(std::int64_t xcount, std::int64_t ycount, std::int64_t bytes,
                           ValueLayout layout, std::string_view where) {
  if (xcount <= 0 || ycount <= 0) return;
  const std::string x = ":xCount " + std::to_string(xcount);
  const std::string y = ":yCount " + std::to_string(ycount);
  const FileRoom r = room_of(xcount, bytes, layout);
  if (r.per_row > r.room) refuse_counts(x, false, where, bytes);
  if (ycount > r.room) refuse_counts(y, false, where, bytes);
  if (r.per_row > r.room / ycount) refuse_counts(x + " and " + y, true, where, bytes);
}

void check_grid_count_fits_file(std::string_view keyword, std::int64_t grids, std::int64_t xcount,
                                std::int64_t ycount, std::int64_t bytes, ValueLayout layout,
                                std::string_view where) {
  if (grids <= 0 || xcount <= 0 || ycount <= 0) return;
  const FileRoom r = room_of(xcount, bytes, layout);
  const std::int64_t rows = r.room / r.per_row;  // the most rows of xcount values the file holds
  if (grids > rows / ycount) {
    refuse_counts(std::string(keyword) + " " + std::to_string(grids), false, where, bytes);
  }
}

}  // namespace zel
