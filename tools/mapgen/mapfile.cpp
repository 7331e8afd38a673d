// The text of a map file in either layout, and the answers file of a run on it.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "mapgen/detail.h"

namespace zel::mapgen {

namespace {

// Text output that either grows a string or goes to a file through a large buffer, so that a map
// of millions of cells is never held twice.
class Sink {
 public:
  // With a null file the Sink only accumulates, and take() returns the whole text. With a file,
  // end_line() flushes once about a megabyte has gathered, so chunks always end on a line break.
  explicit Sink(std::FILE* file) : file_(file) { buffer_.reserve(kChunk + 4096); }
  // A failure during this final flush cannot be reported, so write_map_file flushes and reads ok()
  // itself before the Sink ends.
  ~Sink() { flush(); }
  std::string take() { return std::move(buffer_); }
  bool ok() const { return ok_; }

  void text(std::string_view s) { buffer_.append(s); }
  void line(std::string_view s) {
    buffer_.append(s);
    end_line();
  }
  void end_line() {
    buffer_.push_back('\n');
    if (file_ && buffer_.size() >= kChunk) flush();
  }
  // An integer right-justified in `width` columns; with width 0, one blank before every value of
  // a row but the first.
  void integer(long long v, int width, bool first) {
    char tmp[24];
    char* end = std::to_chars(tmp, tmp + sizeof tmp, v).ptr;
    pad(static_cast<int>(end - tmp), width, first);
    buffer_.append(tmp, end);
  }
  // Calls pad with width 0, so fixed-point values are always blank-separated, whatever the layout.
  void fixed(double v, int decimals, bool first) {
    char tmp[64];
    char* end = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, decimals).ptr;
    pad(0, 0, first);
    buffer_.append(tmp, end);
  }
  void word(std::string_view s, int width, bool first) {
    pad(static_cast<int>(s.size()), width, first);
    buffer_.append(s);
  }
  void flush() {
    if (!file_ || buffer_.empty()) return;
    // A short write only clears ok_. The buffer is emptied anyway, so later output still goes on.
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) ok_ = false;
    buffer_.clear();
  }

 private:
  // A value at least `width` long gets no padding and is written whole.
  void pad(int length, int width, bool first) {
    if (width == 0) {
      if (!first) buffer_.push_back(' ');
    } else if (length < width) {
      buffer_.append(static_cast<std::size_t>(width - length), ' ');
    }
  }
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  std::FILE* file_;
  std::string buffer_;
  bool ok_ = true;
};

// Three decimals: 1000 gives "1000.000".
std::string fixed3(double v) {
  char tmp[64];
  char* end = std::to_chars(tmp, tmp + sizeof tmp, v, std::chars_format::fixed, 3).ptr;
  return std::string(tmp, end);
}

// Pads or cuts the key to 20 columns, then appends the value. ":xCount" is followed by 13 blanks.
std::string keyword(const char* key, const std::string& value) {
  std::string line = key;
  line.resize(20, ' ');
  return line + value;
}

void write_header(const GeneratedMap& m, Sink& out) {
  const bool free_form = m.layout == MapLayout::free_form;
  std::string about = "seed " + std::to_string(m.seed) + ", " + std::to_string(m.xcount) + " x " +
                      std::to_string(m.ycount) + " cells, outlet at row " +
                      std::to_string(m.outlet_row) + ", column " + std::to_string(m.outlet_col);
  // Free-form headers start with '#' and group the keywords with bare "#" lines; :Zone is written
  // only for the UTM projection.
  if (free_form) {
    out.line("# " + m.comment);
    out.line("# " + about);
    out.line("#");
  } else {
    // The older layout is told by a first character other than '#' and ':'.
    out.line("Watershed map, fixed-column layout: " + m.comment);
    out.line("  " + about);
  }
  out.line(keyword(":Projection", m.projection));
  out.line(keyword(":Ellipsoid", m.datum));
  if (m.projection == "UTM") out.line(keyword(":Zone", m.zone));
  if (free_form) out.line("#");
  out.line(keyword(":xOrigin", fixed3(m.xorigin)));
  out.line(keyword(":yOrigin", fixed3(m.yorigin)));
  out.line(keyword(":xCount", std::to_string(m.xcount)));
  out.line(keyword(":yCount", std::to_string(m.ycount)));
  out.line(keyword(":xDelta", fixed3(m.cell_size)));
  out.line(keyword(":yDelta", fixed3(m.cell_size)));
  if (free_form) out.line("#");
  out.line(keyword(":contourInterval", fixed3(detail::contour_interval)));
  out.line(keyword(":imperviousArea", fixed3(0.0)));
  out.line(keyword(":classCount", std::to_string(m.class_count())));
  out.line(keyword(":elevConversion", fixed3(1.0)));
  out.line(":endHeader");
}

// One block: its rows from the northern row down, each value written by `put(value, first)`.
template <class T, class Put>
void write_rows(const GeneratedMap& m, const std::vector<T>& grid, Sink& out, Put put) {
  // Row 1 is the southern row, so blocks run from row ycount down to 1. Each row is read as xcount
  // contiguous values starting at index(row, 1).
  for (int row = m.ycount; row >= 1; --row) {
    const T* values = &grid[m.index(row, 1)];
    for (int col = 0; col < m.xcount; ++col) put(values[col], col == 0);
    out.end_line();
  }
}

// Integer blocks: free-form values separated by one blank, or fixed fields of `width` columns.
void write_integers(const GeneratedMap& m, const std::vector<int>& grid, int width, Sink& out) {
  // Free-form ignores `width`; fixed fields are 4 columns for percentages and 2 for codes and
  // classes.
  const int w = m.layout == MapLayout::free_form ? 0 : width;
  write_rows(m, grid, out, [&](int v, bool first) { out.integer(v, w, first); });
}

void write_elevations(const GeneratedMap& m, Sink& out) {
  const bool free_form = m.layout == MapLayout::free_form;
  // The outlet's stored value is compared exactly. Its cell is written as literal text, "0.001" or
  // ".001" in a 4-column field, so no float formatting touches it.
  const float outlet = m.elevation[m.index(m.outlet_row, m.outlet_col)];
  write_rows(m, m.elevation, out, [&](float v, bool first) {
    if (v == outlet)
      out.word(free_form ? "0.001" : ".001", free_form ? 0 : 4, first);
    else if (v <= 0.0f)
      out.integer(0, free_form ? 0 : 4, first);
    else if (free_form)
      out.fixed(v, 2, first);
    else
      out.integer(static_cast<long long>(v), 4, first);
  });
}

void write_map(const GeneratedMap& m, Sink& out) {
  write_header(m, out);
  out.line("Elevation (m)");
  write_elevations(m, out);
  out.line("Percent of the cell inside the basin");
  write_integers(m, m.fraction, 4, out);
  out.line("Drainage direction: 1=NE 2=E 3=SE 4=S 5=SW 6=W 7=NW 8=N");
  write_integers(m, m.direction, 2, out);
  out.line("River class");
  write_integers(m, m.river_class, 2, out);
  out.line("Contour crossings");
  write_integers(m, m.contours, 2, out);
  out.line("Channels");
  write_integers(m, m.channels, 2, out);
  out.line("Reach (lake) number");
  write_integers(m, m.reach, 2, out);
  for (int c = 0; c < m.class_count(); ++c) {
    out.line(m.class_names[c]);
    write_integers(m, m.class_percent[c], 4, out);
  }
  // An empty bankfull grid writes no block.
  if (!m.bankfull.empty()) {
    // Read free-form in both layouts.
    out.line("Bankfull");
    write_rows(m, m.bankfull, out, [&](float v, bool first) { out.fixed(v, 3, first); });
  }
}

// One line of the answers file: the key in `key_width` columns, then the value.
std::string answer(std::string key, int key_width, const std::string& value) {
  key.resize(static_cast<std::size_t>(key_width), ' ');
  return key + value + "\n";
}

// right("4", 5) gives four blanks, then "4"; strings at least width long come back unchanged.
std::string right(const std::string& s, int width) {
  return s.size() >= static_cast<std::size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

// Pads on the right or cuts: a map name longer than 40 characters is truncated.
std::string left(std::string s, int width) {
  s.resize(static_cast<std::size_t>(width), ' ');
  return s;
}

// Twelve columns, seven decimals: 0.0001 becomes "   0.0001000".
std::string f12_7(double v) {
  char tmp[32];
  std::snprintf(tmp, sizeof tmp, "%12.7f", v);
  return tmp;
}

}  // namespace

std::string map_file_text(const GeneratedMap& map) {
  Sink out(nullptr);
  write_map(map, out);
  return out.take();
}

bool write_map_file(const GeneratedMap& map, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok;
  {
    Sink out(file);
    write_map(map, out);
    out.flush();
    ok = out.ok();
  }
  return std::fclose(file) == 0 && ok;
}

std::string answers_file_text(const std::string& map_file_name, const std::string& initials) {
  std::string text;
  text += answer("version_#", 26, right("4", 5));
  text += answer("map_file_name", 30, left(map_file_name, 40));
  text += answer("par_file_name", 30, left("na", 40));
  text += answer("initial", 30, left(initials, 40));
  text += answer("no_outlets_&_locations", 23, right("0", 8));
  text += answer("no_inlets_&_locations", 23, right("0", 8));
  text += answer("wetland_split_%", 30, f12_7(0.0));
  text += answer("split_type_1~2", 30, "1");
  text += answer("min_allowed_slope", 30, f12_7(0.0001));
  text += answer("adjust_frac_y|n", 30, "n");
  text += answer("nca_choice_1|2", 26, right("0", 5));
  text += answer("%_to_use(choice_1)", 30, f12_7(0.0));
  text += answer("nca_classes(1-3)(choice_2)", 26, right("0", 5));
  text += answer("create_max|mean.r2c_y~n", 30, "n");
  return text;
}

}  // namespace zel::mapgen
