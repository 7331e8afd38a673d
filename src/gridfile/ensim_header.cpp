#include "gridfile/ensim_header.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <type_traits>

#include "runtime/freeform.h"
#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {

namespace {

constexpr std::string_view kEndHeader = ":endHeader";

// The value of a keyword line: its second free-form item, the first being the keyword itself,
// read from the keyword's own line alone.
void read_value(const Text80& LINE, std::int64_t line_number, const HeaderKeyword& k,
                const HeaderReading& how, const std::string& source) {
  Text<50> keyword;
  std::visit(
      [&](auto* field) {
        read_keyword_line({LINE.view(), line_number, k.keyword, source}, keyword, *field);
        if constexpr (std::is_same_v<decltype(field), float*>) {
          check_header_real(*field, k.keyword, how.where);
        }
      },
      k.field);
}

void take_keyword(const Text80& LINE, std::int64_t line_number,
                  std::span<const HeaderKeyword> keywords, const HeaderReading& how,
                  const std::string& source) {
  for (const HeaderKeyword& k : keywords) {
    if (LINE.view().starts_with(k.keyword)) {
      read_value(LINE, line_number, k, how, source);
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

void read_ensim_header(RecordSource& src, Console& console, std::span<const HeaderKeyword> keywords,
                       const HeaderReading& how, Text80& LINE) {
  const std::string source = src.describe();
  std::int64_t line_number = 0;
  do {
    read_fixed(src, "(A80)", LINE);
    ++line_number;
    if (LINE.view().starts_with(":EndHeader")) LINE = kEndHeader;
    console.write_line(list_line(LINE.first(how.echo_width)));
    take_keyword(LINE, line_number, keywords, how, source);
  } while (!LINE.view().starts_with(kEndHeader));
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
