/*
 * Derives a grid file's three-character type from the text after the first dot of a table name,
 * then builds a new table name from that stem and type plus a new extension and tells the user
 * about it.
 */
#include "gridfile/file_type.h"

#include <string>

#include "model/unit_numbers.h"
#include "runtime/freeform.h"

namespace zel {

namespace {

// The first dot is looked for among this many characters of the name.
constexpr std::int32_t kDotSearchLength = 225;
// The longest name that create_filename derives.
constexpr std::size_t kDerivedNameLength = 30;

}  // namespace

void find_filetype(ModelState& s, std::int32_t fn) {
  const Text256& name = s.FLN(fn);
  std::int32_t k = 0;
  char current = ' ';
  // k ends at the 1-based position of the first dot, or at 225 when none turns up. For "grid.r2s"
  // it ends at 5, so CHARS(1..5) hold "grid.".
  while (current != '.' && k < kDotSearchLength) {
    ++k;
    current = name[static_cast<std::size_t>(k - 1)];
    s.CHARS(k) = current;
  }
  // Index k, taken as 0-based, is the character just after the dot: "r2s" in the example, giving
  // filename_length 8.
  s.filetype = name.view().substr(static_cast<std::size_t>(k), 3);
  s.filename_length = k + 3;
}

void create_filename(ModelState& s, Runtime& rt, std::int32_t fn, std::int32_t m,
                     std::string_view EXT) {
  // Copied first, because FLN(m) may be FLN(fn) and is overwritten below.
  const std::string old_name(s.FLN(fn).first(kDerivedNameLength));
  find_filetype(s, fn);
  rt.units.write(unit::profiles, list_checked("filetype=", s.filetype));
  rt.units.write(unit::profiles, list_checked("filename_length=", s.filename_length));
  rt.units.write(unit::profiles, list_checked());

  std::string derived;
  // filename_length-4 equals k-1, so only the characters before the dot are copied. "grid.r2s"
  // with EXT "r2c" becomes "grid_r2s.r2c".
  for (std::int32_t k = 1; k <= s.filename_length - 4; ++k) derived += s.CHARS(k);
  derived += '_';
  derived += s.filetype.view();
  derived += '.';
  derived += fit(EXT, 3);
  s.FLN(m) = std::string_view(derived).substr(0, kDerivedNameLength);

  const std::string rule(57, '~');
  Console& con = rt.console;
  con.write_line("");
  con.write_line(list_line(rule));
  con.write_line(list_line("IMPORTANT NOTE:"));
  con.write_line(list_line("A new filename       ", s.FLN(m)));
  con.write_line(list_line("has been created from ", old_name));
  con.write_line(list_line("in accordance with the new ENSIM compatible file formats"));
  con.write_line("");
  con.write_line(list_line(rule));
  con.write_line("");
}

}  // namespace zel
