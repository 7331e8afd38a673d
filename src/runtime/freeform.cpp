#include "runtime/freeform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>
#include <type_traits>

#include "runtime/numedit.h"

namespace zel {

// The whole reader works on the current record's string_view: the source is asked for a record
// only when a record is used up, so a long block of numbers costs no call per value.
struct ListReader::State {
  explicit State(RecordSource& s) : src(s) {}

  RecordSource& src;
  std::string_view rec;
  std::size_t pos = 0;
  IoStatus status = IoStatus::ok;
  std::string error;
  bool done = false;         // a slash or a failure ended the read
  bool finite_only = false;  // a real that is not a finite number fails the read
  // The last value's separator reached the end of its record with no comma in it. The end of a
  // record counts as a blank, so a comma that opens a later record still belongs to that
  // separator: "1" then ",2" on the next record read 1 and 2, not 1 and a null.
  bool separator_open = false;

  // A pending r*c: the value (or a null) still owed to `repeat_left` targets.
  int repeat_left = 0;
  bool repeat_null = false;
  bool repeat_quoted = false;
  std::string_view repeat_text;

  std::string quoted;  // the text of the last quoted value, its doubled quotes undone
};

namespace {

using State = ListReader::State;

// One item of the value list.
struct Item {
  enum Kind { value, null, end } kind;
  std::string_view text;
  bool quoted = false;
};

// A carriage return counts as a blank so that a record keeping one still reads.
inline bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
inline bool ends_token(char c) {
  return is_blank(c) || c == ',' || c == '/';
}
inline bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
inline bool is_quote(char c) {
  return c == '\'' || c == '"';
}

void fail(State& st, IoStatus status, std::string text) {
  st.status = status;
  st.error = std::move(text);
  st.done = true;
}

void fail_value(State& st, std::string_view what, std::string_view token) {
  std::string text(what);
  text += " '";
  text += token;
  text += "'";
  fail(st, IoStatus::error, std::move(text));
}

bool fetch_record(State& st) {
  std::string_view r;
  IoStatus s = st.src.next_record(r);
  if (s != IoStatus::ok) {
    fail(st, s, s == IoStatus::end_of_file ? "end of file" : "read error");
    return false;
  }
  st.rec = r;
  st.pos = 0;
  return true;
}

inline const char* after_blanks(const char* p, const char* end) {
  while (p != end && is_blank(*p)) ++p;
  return p;
}

inline void skip_blanks(State& st) {
  st.pos = after_blanks(st.rec.data() + st.pos, st.rec.data() + st.rec.size()) - st.rec.data();
}

// After a value at `p` of the record: the blanks and at most one comma that separate it from the
// next item. A slash stays, to end the read when the next item is asked for.
inline void skip_separator(State& st, const char* p) {
  const char* const end = st.rec.data() + st.rec.size();
  p = after_blanks(p, end);
  const bool comma = p != end && *p == ',';
  if (comma) p = after_blanks(p + 1, end);
  st.pos = static_cast<std::size_t>(p - st.rec.data());
  st.separator_open = !comma && p == end;
}

inline void skip_separator(State& st) {
  skip_separator(st, st.rec.data() + st.pos);
}

// Moves to the first character of the next item; blank and empty records are passed over, and so
// is the comma that closes a separator left open at the end of a record.
bool skip_to_item(State& st) {
  for (;;) {
    skip_blanks(st);
    if (st.pos < st.rec.size()) {
      if (!st.separator_open) return true;
      st.separator_open = false;
      if (st.rec[st.pos] != ',') return true;
      ++st.pos;
      continue;
    }
    if (!fetch_record(st)) return false;
  }
}

std::string_view take_unquoted(State& st) {
  std::size_t start = st.pos;
  while (st.pos < st.rec.size() && !ends_token(st.rec[st.pos])) ++st.pos;
  return st.rec.substr(start, st.pos - start);
}

// A quoted text, which may go on over the next records; a doubled quote stands for one.
bool take_quoted(State& st) {
  const char q = st.rec[st.pos++];
  st.quoted.clear();
  for (;;) {
    std::size_t close = st.rec.find(q, st.pos);
    if (close == std::string_view::npos) {
      st.quoted += st.rec.substr(st.pos);
      if (!fetch_record(st)) return false;
      continue;
    }
    st.quoted += st.rec.substr(st.pos, close - st.pos);
    st.pos = close + 1;
    if (st.pos < st.rec.size() && st.rec[st.pos] == q) {
      st.quoted += q;
      ++st.pos;
      continue;
    }
    if (st.pos < st.rec.size() && !ends_token(st.rec[st.pos])) {
      fail_value(st, "bad text value", std::string(1, q) + st.quoted + q + st.rec[st.pos]);
      return false;
    }
    return true;
  }
}

// What the target of an item is: a text target takes quoted values; for a number a quote is
// just a bad character, so that a stray quote in a block of numbers fails at once rather than
// reading on to a closing quote records later.
enum class Target { number, text };

// The value at the current position (after any repeat count).
Item take_value(State& st, Target target) {
  if (st.pos >= st.rec.size() || ends_token(st.rec[st.pos])) return {Item::null, {}};
  if (target == Target::text && is_quote(st.rec[st.pos])) {
    if (!take_quoted(st)) return {Item::end, {}};
    return {Item::value, st.quoted, true};
  }
  return {Item::value, take_unquoted(st)};
}

// The largest repeat count taken, as in the reference runtime; a larger one is a failed read.
constexpr int kMaxRepeat = 200'000'000;

// A leading r* when the item has one: sets up the repeat and returns false on a bad count.
bool take_repeat(State& st, int& count) {
  std::size_t p = st.pos;
  while (p < st.rec.size() && is_digit(st.rec[p])) ++p;
  count = 1;
  if (p == st.pos || p >= st.rec.size() || st.rec[p] != '*') return true;
  std::string_view digits = st.rec.substr(st.pos, p - st.pos);
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  if (ec != std::errc() || count == 0 || count > kMaxRepeat) {
    fail_value(st, count == 0 ? "zero repeat count" : "bad repeat count", digits);
    return false;
  }
  st.pos = p + 1;
  return true;
}

Item next_item(State& st, Target target) {
  if (st.done) return {Item::end, {}};
  if (st.repeat_left > 0) {
    --st.repeat_left;
    if (st.repeat_null) return {Item::null, {}};
    return {Item::value, st.repeat_text, st.repeat_quoted};
  }
  if (!skip_to_item(st)) return {Item::end, {}};
  const char c = st.rec[st.pos];
  if (c == '/') {
    st.done = true;
    return {Item::end, {}};
  }
  if (c == ',') {
    ++st.pos;
    skip_blanks(st);
    return {Item::null, {}};
  }
  int count = 1;
  if (!take_repeat(st, count)) return {Item::end, {}};
  Item item = take_value(st, target);
  if (item.kind == Item::end) return item;
  skip_separator(st);
  if (count > 1) {
    st.repeat_left = count - 1;
    st.repeat_null = item.kind == Item::null;
    st.repeat_quoted = item.quoted;
    st.repeat_text = item.text;
  }
  return item;
}

// ---- numbers

// from_chars takes no leading plus sign: drops one, and refuses a second sign after it.
bool drop_plus(std::string_view& t) {
  if (t.empty() || t[0] != '+') return true;
  t.remove_prefix(1);
  return !t.empty() && t[0] != '+' && t[0] != '-';
}

template <class I>
bool parse_integer(std::string_view t, I& v, bool& overflow) {
  overflow = false;
  if (!drop_plus(t)) return false;
  std::int64_t x = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
  if (ec == std::errc::result_out_of_range) {
    overflow = end == t.data() + t.size();
    return false;
  }
  if (ec != std::errc() || end != t.data() + t.size()) return false;
  if (x < std::numeric_limits<I>::min() || x > std::numeric_limits<I>::max()) {
    overflow = true;
    return false;
  }
  v = static_cast<I>(x);
  return true;
}

// The decimal order of magnitude of a valid real without its sign ("123.4e5" -> 8, "0.001" ->
// -2), enough to tell an overflow from an underflow.
std::int64_t decimal_magnitude(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && t[i] == '0') ++i;
  std::int64_t integer_digits = 0;
  for (; i < t.size() && is_digit(t[i]); ++i) ++integer_digits;
  if (i < t.size() && t[i] == '.') ++i;
  std::int64_t fraction_zeros = 0;
  if (integer_digits == 0) {
    for (; i < t.size() && t[i] == '0'; ++i) ++fraction_zeros;
  }
  while (i < t.size() && is_digit(t[i])) ++i;
  std::int64_t exponent = 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    const bool negative = i < t.size() && t[i] == '-';
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    for (; i < t.size() && is_digit(t[i]); ++i) {
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (t[i] - '0');
    }
    if (negative) exponent = -exponent;
  }
  return exponent + (integer_digits > 0 ? integer_digits : -fraction_zeros);
}

// The Fortran exponent forms that from_chars does not know, "1.5d3" and "1.5+3", rewritten as
// "1.5e3" into `buf`; returns the text to parse.
std::string_view with_e_exponent(std::string_view t, char* buf, std::size_t size,
                                 std::string& spill) {
  std::size_t m = t[0] == '-' ? 1 : 0;
  bool digits = false;
  for (; m < t.size() && (is_digit(t[m]) || t[m] == '.'); ++m) digits |= is_digit(t[m]);
  if (!digits || m >= t.size()) return t;
  const char c = t[m];
  const bool letter = c == 'd' || c == 'D';
  if (!letter && c != '+' && c != '-') return t;
  const std::size_t n = t.size() + (letter ? 0 : 1);
  char* out = buf;
  if (n > size) {
    spill.resize(n);
    out = spill.data();
  }
  t.copy(out, m);
  out[m] = 'e';
  std::size_t rest = letter ? m + 1 : m;
  t.copy(out + m + 1, t.size() - rest, rest);
  return {out, n};
}

template <class F>
bool parse_real(std::string_view t, F& v) {
  if (!drop_plus(t)) return false;
  char buf[64];
  std::string spill;
  t = with_e_exponent(t, buf, sizeof buf, spill);
  const char* last = t.data() + t.size();
  // Into a scratch value: from_chars stores what it read even when text is left over.
  F x;
  auto [end, ec] = std::from_chars(t.data(), last, x, std::chars_format::general);
  if (end != last) return false;
  if (ec == std::errc::result_out_of_range) {
    // Read as the nearest value the type holds: infinity above its range, zero below.
    const bool negative = t[0] == '-';
    const F magnitude = decimal_magnitude(t.substr(negative ? 1 : 0)) > 0
                            ? std::numeric_limits<F>::infinity()
                            : F(0);
    x = negative ? -magnitude : magnitude;
  } else if (ec != std::errc()) {
    return false;
  }
  v = x;
  return true;
}

template <class T>
bool parse_number(State& st, const Item& item, T& v) {
  if constexpr (std::is_floating_point_v<T>) {
    T x;
    if (!item.quoted && parse_real(item.text, x) && (!st.finite_only || std::isfinite(x))) {
      v = x;
      return true;
    }
    fail_value(st, "bad real value", item.text);
  } else {
    bool overflow = false;
    if (!item.quoted && parse_integer(item.text, v, overflow)) return true;
    fail_value(st, overflow ? "integer overflow in value" : "bad integer value", item.text);
  }
  return false;
}

// The common case of a grid value, a plain number such as "-12.5" or "3" ending where its
// token ends, read in one pass. Anything else (a leading plus, a repeat count, a Fortran exponent,
// a null, a bad value) is left to the general way, which reads it the same.
template <class T>
inline bool read_plain_number(State& st, T& v) {
  if (!skip_to_item(st)) return false;
  const char* const begin = st.rec.data();
  const char* const end = begin + st.rec.size();
  const char* const p = begin + st.pos;
  if (!(is_digit(*p) || *p == '-' || *p == '.')) return false;
  T x;
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(p, end, x, std::chars_format::general);
  } else {
    r = std::from_chars(p, end, x);
  }
  if (r.ec != std::errc() || (r.ptr != end && !ends_token(*r.ptr))) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (st.finite_only && !std::isfinite(x)) return false;  // refused by the general way
  }
  v = x;
  skip_separator(st, r.ptr);
  return true;
}

// One numeric target; false once the read has ended (slash, end of file or a failure).
template <class T>
inline bool read_number(State& st, T& v) {
  if (!st.done && st.repeat_left == 0 && read_plain_number(st, v)) return true;
  Item item = next_item(st, Target::number);
  if (item.kind == Item::null) return true;
  if (item.kind == Item::end) return false;
  return parse_number(st, item, v);
}

template <class T>
void read_numbers(State& st, std::span<T> out) {
  for (T& v : out) {
    if (!read_number(st, v)) return;
  }
}

}  // namespace

ListReader::ListReader(RecordSource& src) : st_(std::make_unique<State>(src)) {
  fetch_record(*st_);
}

ListReader::~ListReader() = default;

ListReader& ListReader::operator>>(int& v) {
  read_number(*st_, v);
  return *this;
}

ListReader& ListReader::operator>>(std::int16_t& v) {
  read_number(*st_, v);
  return *this;
}

ListReader& ListReader::operator>>(float& v) {
  read_number(*st_, v);
  return *this;
}

ListReader& ListReader::operator>>(double& v) {
  read_number(*st_, v);
  return *this;
}

namespace {

// By the general way alone: the fast one does not tell a null from a value.
template <class T>
void read_optional(State& st, std::optional<T>& v) {
  v.reset();
  const Item item = next_item(st, Target::number);
  T x = 0;
  if (item.kind == Item::value && parse_number(st, item, x)) v = x;
}

}  // namespace

ListReader& ListReader::operator>>(std::optional<int>& v) {
  read_optional(*st_, v);
  return *this;
}

ListReader& ListReader::operator>>(std::optional<float>& v) {
  read_optional(*st_, v);
  return *this;
}

ListReader& ListReader::operator>>(char& v) {
  std::string s;
  if (read_text(s)) v = s.empty() ? ' ' : s[0];
  return *this;
}

ListReader& ListReader::operator>>(std::string& v) {
  read_text(v);
  return *this;
}

bool ListReader::read_text(std::string& v) {
  Item item = next_item(*st_, Target::text);
  if (item.kind != Item::value) return false;
  v.assign(item.text);
  return true;
}

ListReader& ListReader::read(std::span<float> out, Reals reals) {
  st_->finite_only = reals == Reals::finite;
  read_numbers(*st_, out);
  st_->finite_only = false;
  return *this;
}

ListReader& ListReader::read(std::span<int> out) {
  read_numbers(*st_, out);
  return *this;
}

IoStatus ListReader::status() const {
  return st_->status;
}

bool ListReader::items_left_in_record() const {
  if (st_->repeat_left > 0) return true;
  const std::string_view rest = st_->rec.substr(std::min(st_->pos, st_->rec.size()));
  const std::size_t next = rest.find_first_not_of(" \t\r,");
  return next != std::string_view::npos && rest[next] != '/';
}

std::string ListReader::error_text() const {
  return st_->error;
}

IoStatus try_read_values(RecordSource& src, std::span<float> out, Reals reals) {
  ListReader r(src);
  r.read(out, reals);
  return r.status();
}

void read_values(RecordSource& src, std::span<float> out, Reals reals) {
  ListReader r(src);
  r.read(out, reals);
  if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
}

void read_values(RecordSource& src, std::span<int> out) {
  ListReader r(src);
  r.read(out);
  if (r.status() != IoStatus::ok) read_failure(r.status(), src, r.error_text());
}

// ---- output

namespace {

// A 4-byte integer takes I12, a 2-byte integer I7, a real G15.7E2.
constexpr int kIntegerWidth = 12;
constexpr int kShortWidth = 7;
constexpr int kRealWidth = 15, kRealDigits = 7, kRealExponent = 2;

}  // namespace

ListLine& ListLine::operator<<(int v) {
  edit_i(t_.text, v, kIntegerWidth);
  return *this;
}

std::string list_line_layout(int reals, int integers) {
  std::string layout = "(' '";
  if (reals > 0) {
    layout += "," + std::to_string(reals) + "G" + std::to_string(kRealWidth) + "." +
              std::to_string(kRealDigits) + "E" + std::to_string(kRealExponent);
  }
  if (integers > 0) layout += "," + std::to_string(integers) + "I" + std::to_string(kIntegerWidth);
  return layout + ")";
}

ListLine& ListLine::operator<<(std::int16_t v) {
  edit_i(t_.text, v, kShortWidth);
  return *this;
}

ListLine& ListLine::operator<<(float v) {
  const auto at = static_cast<std::int64_t>(t_.text.size());
  if (!edit_g(t_.text, v, kRealWidth, kRealDigits, kRealExponent)) t_.flaws.note(at, v);
  return *this;
}

ListLine& ListLine::operator<<(std::string_view v) {
  t_.text += v;
  return *this;
}

}  // namespace zel
