// Reading through a layout: LayoutReader takes fixed-column fields from the records of a source
// into integers, reals and texts.
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "runtime/layout.h"
#include "runtime/layout_internal.h"

namespace zel {

namespace {

using namespace layout_internal;
using Node = Layout::Node;

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trim_right(s);
}

// An integer field: an optional sign and digits; blanks anywhere are ignored and an all-blank
// field reads 0.
bool parse_integer(std::string_view field, std::int64_t lo, std::int64_t hi, std::int64_t& v) {
  std::size_t k = 0;
  while (k < field.size() && field[k] == ' ') ++k;
  if (k == field.size()) {
    v = 0;
    return true;
  }
  bool neg = false;
  if (field[k] == '+' || field[k] == '-') neg = field[k++] == '-';
  std::int64_t r = 0;
  bool any = false;
  for (; k < field.size(); ++k) {
    char c = field[k];
    if (c == ' ') continue;
    if (c < '0' || c > '9') return false;
    r = r * 10 + (c - '0');
    if (r > hi + std::int64_t{1}) return false;
    any = true;
  }
  if (!any) return false;
  r = neg ? -r : r;
  if (r < lo || r > hi) return false;
  v = r;
  return true;
}

// A real field read with d implied decimals: [sign] digits [. digits] [exponent], the exponent
// written E, D, e or d with an optional sign, or as a bare sign. Blanks are ignored and an
// all-blank field reads 0; without a point the last d digits are the fraction.
template <class T>
bool parse_real(std::string_view field, int d, std::string& buf, T& v) {
  buf.clear();
  std::size_t k = 0;
  auto skip_blanks = [&] {
    while (k < field.size() && field[k] == ' ') ++k;
  };
  skip_blanks();
  if (k == field.size()) {
    v = 0;
    return true;
  }
  if (field[k] == '+' || field[k] == '-') {
    if (field[k] == '-') buf.push_back('-');
    ++k;
  }
  int digits = 0;
  int fraction = 0;
  bool point = false;
  for (; k < field.size(); ++k) {
    char c = field[k];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      buf.push_back(c);
      ++digits;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  long exponent = 0;
  if (k < field.size()) {
    char c = field[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') ++k;
    skip_blanks();
    bool neg = false;
    if (k < field.size() && (field[k] == '+' || field[k] == '-')) neg = field[k++] == '-';
    bool any = false;
    for (; k < field.size(); ++k) {
      char e = field[k];
      if (e == ' ') continue;
      if (e < '0' || e > '9') return false;
      exponent = exponent * 10 + (e - '0');
      if (exponent > 100000) return false;
      any = true;
    }
    if (!any) return false;
    if (neg) exponent = -exponent;
  }
  exponent -= point ? fraction : d;
  char tail[24];
  tail[0] = 'e';
  char* end = std::to_chars(tail + 1, tail + sizeof tail, exponent).ptr;
  buf.append(tail, end);
  auto r = std::from_chars(buf.data(), buf.data() + buf.size(), v);
  return r.ec == std::errc() && r.ptr == buf.data() + buf.size();
}

}  // namespace

struct LayoutReader::State {
  State(const Layout& layout, RecordSource& s)
      : root(layout.root()), code(root.program.data()), src(s) {}

  const Node& root;
  const Instr* code;
  RecordSource& src;
  Cursor at;
  std::string_view record;
  bool have_record = false;
  std::size_t column = 0;
  IoStatus status = IoStatus::ok;
  std::string error;
  std::string buf;

  bool next_record() {
    IoStatus st = src.next_record(record);
    column = 0;
    if (st != IoStatus::ok) {
      status = st;
      error = st == IoStatus::end_of_file ? "end of file" : "read error";
      return false;
    }
    have_record = true;
    return true;
  }

  // Runs the positioning before the next data descriptor; stops at a colon, which only a
  // further target passes.
  bool position() {
    for (;;) {
      const Instr& in = code[at.pc];
      if (at.step_loop(in, {})) continue;
      switch (in.op) {
        case Op::literal:
          column += static_cast<std::size_t>(in.arg2);
          break;
        case Op::skip:
        case Op::back:
        case Op::tab:
          move_column(in, column);
          break;
        case Op::slash:
          if (!next_record()) return false;
          break;
        default:
          return true;
      }
      ++at.pc;
    }
  }

  // The data descriptor for the next target, or null after a failure.
  const Instr* next_data() {
    if (status != IoStatus::ok) return nullptr;
    if (!have_record && !next_record()) return nullptr;
    bool reverted = false;
    for (;;) {
      if (!position()) return nullptr;
      const Instr& in = code[at.pc];
      if (in.op == Op::data) return &in;
      if (in.op == Op::colon) {
        ++at.pc;
        continue;
      }
      if (reverted) malformed(root.source, "no data descriptor for a value");
      reverted = true;
      if (!next_record()) return nullptr;
      at.revert(root);
    }
  }

  // Done after each target: a '/' that follows the last field still moves to the next record.
  void after_target() {
    ++at.pc;
    position();
  }

  // The w columns of the field at the current column; a short record counts as blank-padded.
  std::string_view field(std::size_t w) {
    std::string_view f;
    if (column < record.size()) f = record.substr(column, w);
    column += w;
    return f;
  }

  void fail(std::string_view what, std::string_view text) {
    status = IoStatus::error;
    error = std::string(what) + " '" + std::string(trim(text)) + "'";
  }

  [[noreturn]] void mismatch(const Instr& in, std::string_view what) const {
    malformed(root.source,
              std::string(what) + " for the " + std::string(1, in.code) + " descriptor");
  }

  void read_integer(std::int64_t lo, std::int64_t hi, auto& target) {
    const Instr* in = next_data();
    if (!in) return;
    if (in->code != 'I' && in->code != 'G') mismatch(*in, "an integer target");
    std::string_view f = field(static_cast<std::size_t>(in->w));
    std::int64_t v = 0;
    if (!parse_integer(f, lo, hi, v)) return fail("bad integer value", f);
    target = static_cast<std::remove_reference_t<decltype(target)>>(v);
    after_target();
  }

  template <class T>
  void read_real(T& target) {
    const Instr* in = next_data();
    if (!in) return;
    if (in->code != 'F' && in->code != 'E' && in->code != 'G') mismatch(*in, "a real target");
    std::string_view f = field(static_cast<std::size_t>(in->w));
    T v{};
    if (!parse_real(f, in->d, buf, v)) return fail("bad real value", f);
    target = v;
    after_target();
  }
};

LayoutReader::LayoutReader(const Layout& layout, RecordSource& src)
    : st_(std::make_unique<State>(layout, src)) {
  if (layout.runtime_counts() > 0) malformed(layout.root().source, "run-time counts on input");
}

LayoutReader::~LayoutReader() = default;

LayoutReader& LayoutReader::operator>>(int& v) {
  st_->read_integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v);
  return *this;
}

LayoutReader& LayoutReader::operator>>(std::int16_t& v) {
  st_->read_integer(std::numeric_limits<std::int16_t>::min(),
                    std::numeric_limits<std::int16_t>::max(), v);
  return *this;
}

LayoutReader& LayoutReader::operator>>(float& v) {
  st_->read_real(v);
  return *this;
}

LayoutReader& LayoutReader::operator>>(double& v) {
  st_->read_real(v);
  return *this;
}

LayoutReader& LayoutReader::operator>>(std::string& v) {
  read_text(v, std::string::npos);
  return *this;
}

LayoutReader& LayoutReader::operator>>(char& v) {
  std::string s;
  read_text(s, 1);
  if (status() == IoStatus::ok) v = s[0];
  return *this;
}

// Aw into a text of `length` characters: a wider field keeps its rightmost characters, a narrower
// one is blank-padded on the right; A takes `length` columns. A std::string (length npos) takes
// the whole field, or with A the rest of the record.
void LayoutReader::read_text(std::string& v, std::size_t length) {
  State& s = *st_;
  const Instr* in = s.next_data();
  if (!in) return;
  if (in->code != 'A' && in->code != 'G') s.mismatch(*in, "a text target");
  std::size_t w;
  if (in->w >= 0) {
    w = static_cast<std::size_t>(in->w);
  } else if (length != std::string::npos) {
    w = length;
  } else {
    w = s.column < s.record.size() ? s.record.size() - s.column : 0;
  }
  std::string_view f = s.field(w);
  v.assign(f);
  v.resize(w, ' ');
  if (length != std::string::npos) {
    if (w > length) {
      v.erase(0, w - length);
    } else {
      v.resize(length, ' ');
    }
  }
  s.after_target();
}

IoStatus LayoutReader::status() const {
  return st_->status;
}

std::string LayoutReader::error_text() const {
  return st_->error;
}

RecordSource& LayoutReader::source() {
  return st_->src;
}

bool LayoutReader::text_left_in_record() const {
  if (!st_->have_record || st_->column >= st_->record.size()) return false;
  return st_->record.find_first_not_of(" \t", st_->column) != std::string_view::npos;
}

}  // namespace zel
