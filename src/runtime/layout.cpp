#include "runtime/layout.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "runtime/numedit.h"

namespace zel {

// ---------------------------------------------------------------------------------------------
// The parse tree and the flat program it compiles to.
//
// A layout is compiled once into a flat list of instructions; repeat counts become loop
// instructions, so writing a value runs a few instructions and never walks the tree.

namespace {

enum class Op : std::uint8_t {
  data,        // code I, F, E, G or A; w, d (m for I), e
  literal,     // arg: offset in the literal pool, arg2: length
  skip,        // TRn and nX: arg columns to the right
  back,        // TLn: arg columns to the left
  tab,         // Tn: to column arg
  slash,       // the next record
  colon,       // ends the write when no value is left
  loop_begin,  // arg: count, arg2: count slot (-1 for a fixed count); next: the index past the loop
  loop_end,    // arg: the index of its loop_begin
  end,         // the end of the layout
};

struct Instr {
  Op op;
  char code = 0;
  int w = 0;
  int d = 0;
  int e = -1;
  int arg = 0;
  int arg2 = 0;
  std::size_t next = 0;
};

constexpr int kMaxNesting = 32;

// The column after a positioning instruction (nX or TRn, TLn, Tn); columns count from 0.
void move_column(const Instr& in, std::size_t& column) {
  const auto n = static_cast<std::size_t>(in.arg);
  if (in.op == Op::skip) column += n;
  if (in.op == Op::back) column -= std::min(column, n);
  if (in.op == Op::tab) column = in.arg > 0 ? n - 1 : 0;
}

}  // namespace

struct Layout::Node {
  enum class Kind { group, data, literal, position, slash, colon };
  Kind kind = Kind::group;
  int repeat = 1;
  int count_slot = -1;  // the run-time count <k> that gives the repeat count
  char code = 0;        // data: I F E G A; position: X (and TR), L (TL), T
  int w = -1;
  int d = -1;
  int e = -1;
  std::string text;
  std::vector<Node> children;

  // The root only: the compiled program.
  std::vector<Instr> program;
  std::string pool;           // the texts of the literals
  std::size_t revert_at = 0;  // where the layout resumes when values outlast it
  std::string source;         // the layout as written, for messages
};

namespace {

using Node = Layout::Node;

[[noreturn]] void malformed(std::string_view text, std::string_view why) {
  throw std::logic_error("layout " + std::string(text) + ": " + std::string(why));
}

class Parser {
 public:
  explicit Parser(std::string_view text) : source_(text) {
    // Blanks are insignificant outside literals.
    char quote = 0;
    for (char c : text) {
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == ' ' || c == '\t') {
        continue;
      }
      s_.push_back(c);
    }
  }

  Node parse(int& runtime_counts) {
    Node root;
    root.kind = Node::Kind::group;
    // "999(' ',F8.3)" is taken as "(999(' ',F8.3))".
    bool wrapped = !s_.empty() && s_.front() == '(' && matching_paren(0) == s_.size() - 1;
    if (wrapped) ++i_;
    parse_list(root, 1);
    if (wrapped) expect(')');
    if (i_ != s_.size()) fail("unexpected text after the layout");
    runtime_counts = slots_;
    return root;
  }

 private:
  std::size_t matching_paren(std::size_t open) const {
    int depth = 0;
    char quote = 0;
    for (std::size_t k = open; k < s_.size(); ++k) {
      char c = s_[k];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '\'' || c == '"') {
        quote = c;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return k;
      }
    }
    return std::string::npos;
  }

  [[noreturn]] void fail(std::string_view why) const { malformed(source_, why); }

  bool at_end() const { return i_ >= s_.size(); }
  char peek() const {
    return at_end() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++i_;
  }
  bool digit() const { return !at_end() && std::isdigit(static_cast<unsigned char>(s_[i_])); }

  int number() {
    if (!digit()) fail("expected a number");
    int v = 0;
    while (digit()) {
      v = v * 10 + (s_[i_++] - '0');
      if (v > 1'000'000) fail("number too large");
    }
    return v;
  }
  int optional_number(int fallback) { return digit() ? number() : fallback; }

  void parse_list(Node& group, int depth) {
    if (depth > kMaxNesting) fail("groups nested too deeply");
    for (;;) {
      while (peek() == ',') ++i_;
      if (at_end() || peek() == ')') return;
      group.children.push_back(parse_item(depth));
    }
  }

  Node parse_item(int depth) {
    Node n;
    bool counted = false;
    if (digit()) {
      n.repeat = number();
      counted = true;
    } else if (peek() == '<') {
      std::size_t close = s_.find('>', i_);
      if (close == std::string::npos) fail("unclosed run-time count");
      i_ = close + 1;
      n.count_slot = slots_++;
      counted = true;
    }
    char c = peek();
    if (c == '(') {
      ++i_;
      n.kind = Node::Kind::group;
      parse_list(n, depth + 1);
      expect(')');
    } else if (c == '\'' || c == '"') {
      n.kind = Node::Kind::literal;
      n.text = literal(s_[i_]);
    } else if (c == '/') {
      ++i_;
      n.kind = Node::Kind::slash;
    } else if (c == ':') {
      ++i_;
      n.kind = Node::Kind::colon;
    } else if (c == 'X') {
      ++i_;
      if (n.count_slot >= 0) fail("a run-time count cannot give a position");
      n.kind = Node::Kind::position;
      n.code = 'X';
      n.w = n.repeat;
      n.repeat = 1;
    } else if (c == 'T') {
      ++i_;
      if (counted) fail("a repeat count before T");
      n.kind = Node::Kind::position;
      n.code = 'T';
      if (peek() == 'R') {
        ++i_;
        n.code = 'X';
      } else if (peek() == 'L') {
        ++i_;
        n.code = 'L';
      }
      n.w = number();
    } else if (c == 'I' || c == 'F' || c == 'E' || c == 'G' || c == 'A') {
      ++i_;
      data_descriptor(n, c);
    } else if (c == 'P') {
      fail("scale factors are not supported");
    } else {
      fail(std::string("unknown descriptor '") + s_[i_] + "'");
    }
    return n;
  }

  void data_descriptor(Node& n, char c) {
    n.kind = Node::Kind::data;
    n.code = c;
    if (c == 'A') {
      n.w = optional_number(-1);
      if (n.w == 0) fail("A0");
      return;
    }
    n.w = number();
    if (n.w < 1) fail("a field width of 0");
    if (c == 'I') {
      if (peek() == '.') {
        ++i_;
        n.d = number();
      }
      return;
    }
    expect('.');
    n.d = number();
    if ((c == 'E' || c == 'G') && n.d < 1) fail("no significant digits");
    if ((c == 'E' || c == 'G') && peek() == 'E') {
      ++i_;
      n.e = number();
    }
  }

  std::string literal(char quote) {
    std::string text;
    ++i_;
    for (;;) {
      if (at_end()) fail("unclosed literal");
      char c = s_[i_++];
      if (c == quote) {
        if (!at_end() && s_[i_] == quote) {
          text.push_back(quote);
          ++i_;
          continue;
        }
        return text;
      }
      text.push_back(c);
    }
  }

  std::string_view source_;
  std::string s_;
  std::size_t i_ = 0;
  int slots_ = 0;
};

class Compiler {
 public:
  explicit Compiler(Node& root) : root_(root) {}

  void compile() {
    for (const Node& child : root_.children) {
      if (child.kind == Node::Kind::group) root_.revert_at = root_.program.size();
      item(child);
    }
    root_.program.push_back(Instr{Op::end});
  }

 private:
  void item(const Node& n) {
    bool looped = n.count_slot >= 0 || n.repeat != 1;
    std::size_t begin = root_.program.size();
    if (looped) {
      Instr loop{Op::loop_begin};
      loop.arg = n.repeat;
      loop.arg2 = n.count_slot;
      root_.program.push_back(loop);
    }
    switch (n.kind) {
      case Node::Kind::group:
        for (const Node& child : n.children) item(child);
        break;
      case Node::Kind::data:
        root_.program.push_back(Instr{Op::data, n.code, n.w, n.d, n.e});
        break;
      case Node::Kind::literal: {
        Instr in{Op::literal};
        in.arg = static_cast<int>(root_.pool.size());
        in.arg2 = static_cast<int>(n.text.size());
        root_.pool += n.text;
        root_.program.push_back(in);
        break;
      }
      case Node::Kind::position: {
        Instr in{n.code == 'X' ? Op::skip : n.code == 'L' ? Op::back : Op::tab};
        in.arg = n.w;
        root_.program.push_back(in);
        break;
      }
      case Node::Kind::slash:
        root_.program.push_back(Instr{Op::slash});
        break;
      case Node::Kind::colon:
        root_.program.push_back(Instr{Op::colon});
        break;
    }
    if (looped) {
      Instr end{Op::loop_end};
      end.arg = static_cast<int>(begin);
      root_.program.push_back(end);
      root_.program[begin].next = root_.program.size();
    }
  }

  Node& root_;
};

// The position in a program: the instruction and the loops around it.
struct Cursor {
  struct Loop {
    std::size_t begin;
    int left;
  };
  std::size_t pc = 0;
  Loop loops[kMaxNesting + 1];
  int depth = 0;

  // Runs a loop instruction; returns false for any other.
  bool step_loop(const Instr& in, std::span<const int> counts) {
    if (in.op == Op::loop_begin) {
      int n = in.arg2 >= 0 ? counts[static_cast<std::size_t>(in.arg2)] : in.arg;
      if (n <= 0) {
        pc = in.next;
      } else {
        loops[depth++] = Loop{pc, n};
        ++pc;
      }
      return true;
    }
    if (in.op == Op::loop_end) {
      Loop& top = loops[depth - 1];
      if (--top.left > 0) {
        pc = top.begin + 1;
      } else {
        --depth;
        ++pc;
      }
      return true;
    }
    return false;
  }

  void revert(const Node& root) {
    pc = root.revert_at;
    depth = 0;
  }
};

std::map<std::string, std::unique_ptr<Layout>, std::less<>>& layout_cache() {
  static std::map<std::string, std::unique_ptr<Layout>, std::less<>> cache;
  return cache;
}

void check_counts(const Layout& layout, std::span<const int> counts) {
  if (counts.size() < static_cast<std::size_t>(layout.runtime_counts())) {
    malformed(layout.root().source, "fewer run-time counts than the layout has");
  }
}

}  // namespace

Layout::Layout(std::string_view text) : root_(std::make_unique<Node>()) {
  *root_ = Parser(text).parse(runtime_counts_);
  root_->source = std::string(text);
  Compiler(*root_).compile();
}

Layout::~Layout() = default;

const Layout& Layout::get(std::string_view text) {
  auto& cache = layout_cache();
  auto it = cache.find(text);
  if (it == cache.end()) {
    it = cache.emplace(std::string(text), std::make_unique<Layout>(text)).first;
  }
  return *it->second;
}

// ---------------------------------------------------------------------------------------------
// Output

struct LayoutWriter::State {
  State(const Layout& layout, std::string& o, std::span<const int> c)
      : root(layout.root()), code(root.program.data()), out(o), counts(c), record_start(o.size()) {}

  const Node& root;
  const Instr* code;
  std::string& out;
  std::span<const int> counts;
  Cursor at;
  std::size_t record_start;
  std::size_t column = 0;  // where the next character goes, from the record start
  bool finished = false;
  std::string scratch;
  // Set while a CompiledLayout is built: each data descriptor leaves a blank field, recorded here.
  std::vector<CompiledLayout::Field>* holes = nullptr;

  bool at_record_end() const { return record_start + column == out.size(); }

  // Places text at the current column: appended at the record end (the usual case), after
  // blanks when a position moved past it, over what is there when a position moved back.
  void put(std::string_view text) {
    std::size_t where = record_start + column;
    if (where > out.size()) out.append(where - out.size(), ' ');
    if (where == out.size()) {
      out.append(text);
    } else {
      std::size_t overlap = std::min(text.size(), out.size() - where);
      out.replace(where, overlap, text.substr(0, overlap));
      out.append(text.substr(overlap));
    }
    column += text.size();
  }

  void end_record() {
    out.push_back('\n');
    record_start = out.size();
    column = 0;
  }

  // Runs a non-data instruction. Returns false at a data descriptor, a colon or the end.
  bool step(const Instr& in) {
    switch (in.op) {
      case Op::literal:
        if (holes) check_no_field_under(static_cast<std::size_t>(in.arg2));
        put(std::string_view(root.pool).substr(static_cast<std::size_t>(in.arg),
                                               static_cast<std::size_t>(in.arg2)));
        break;
      case Op::skip:
      case Op::back:
      case Op::tab:
        move_column(in, column);
        break;
      case Op::slash:
        end_record();
        break;
      case Op::loop_begin:
      case Op::loop_end:
        at.step_loop(in, counts);
        return true;
      case Op::data:
      case Op::colon:
      case Op::end:
        return false;
    }
    ++at.pc;
    return true;
  }

  // The data descriptor that takes the next value: writes what stands before it and, when the
  // layout ends first, starts a new record and resumes at the reversion point.
  const Instr& next_data() {
    finished = false;  // a value after finish() starts a record that the destructor ends
    bool reverted = false;
    for (;;) {
      const Instr& in = code[at.pc];
      if (step(in)) continue;
      if (in.op == Op::data) return in;
      if (in.op == Op::colon) {
        ++at.pc;
        continue;
      }
      if (reverted) malformed(root.source, "no data descriptor for a value");
      reverted = true;
      end_record();
      at.revert(root);
    }
  }

  void finish() {
    while (step(code[at.pc])) {
    }
    end_record();
    finished = true;
  }

  [[noreturn]] void mismatch(const Instr& in, std::string_view what) const {
    malformed(root.source,
              std::string(what) + " for the " + std::string(1, in.code) + " descriptor");
  }

  // Edits into the record; at the record end (the usual case) straight into `out`.
  template <class Edit>
  void edit(int w, Edit&& fn) {
    if (at_record_end()) {
      fn(out);
      column += static_cast<std::size_t>(w);
    } else {
      scratch.clear();
      fn(scratch);
      put(scratch);
    }
  }

  // A float stays a float up to the G editing, whose choice of form depends on the kind.
  template <class T>
  void put_real(T v) {
    const Instr& in = next_data();
    switch (in.code) {
      case 'F':
        edit(in.w, [&](std::string& o) { edit_f(o, v, in.w, in.d); });
        break;
      case 'E':
        edit(in.w, [&](std::string& o) { edit_e(o, v, in.w, in.d, in.e); });
        break;
      case 'G':
        edit(in.w, [&](std::string& o) { edit_g(o, v, in.w, in.d, in.e); });
        break;
      default:
        mismatch(in, "a real value");
    }
    ++at.pc;
  }

  // A literal of `length` characters at the current column must not fall on a field: a compiled
  // write lays the literals first and edits the fields over them.
  void check_no_field_under(std::size_t length) const {
    const std::size_t where = record_start + column;
    for (const CompiledLayout::Field& f : *holes) {
      if (f.at < where + length && where < f.at + static_cast<std::size_t>(f.w))
        malformed(root.source, "a literal over a field cannot be compiled");
    }
  }

  // The blank field of the data descriptor `in`, recorded for a compiled layout.
  void hole(const Instr& in) {
    if (in.w < 0) malformed(root.source, "a field without a width cannot be compiled");
    const std::size_t where = record_start + column;
    bool like_previous = false;
    if (!holes->empty()) {
      const CompiledLayout::Field& p = holes->back();
      like_previous = p.code == in.code && p.w == in.w && p.d == in.d && p.e == in.e &&
                      p.at + static_cast<std::size_t>(p.w) <= where;
    }
    holes->push_back(CompiledLayout::Field{where, in.code, in.w, in.d, in.e, like_previous});
    put(std::string(static_cast<std::size_t>(in.w), ' '));
    ++at.pc;
  }

  void put_text(const Instr& in, std::string_view v) {
    if (in.w < 0) return put(v);
    std::size_t w = static_cast<std::size_t>(in.w);
    if (v.size() >= w) return put(v.substr(0, w));
    if (at_record_end()) {
      out.append(w - v.size(), ' ');
      column += w - v.size();
    } else {
      put(std::string(w - v.size(), ' '));
    }
    put(v);
  }
};

LayoutWriter::LayoutWriter(const Layout& layout, std::string& out, std::span<const int> counts)
    : st_(std::make_unique<State>(layout, out, counts)) {
  check_counts(layout, counts);
}

LayoutWriter::~LayoutWriter() {
  if (st_->finished) return;
  try {
    st_->finish();
  } catch (...) {
    // A destructor must not throw, and finishing fails only when memory runs out.
  }
}

void LayoutWriter::finish() {
  if (!st_->finished) st_->finish();
}

LayoutWriter& LayoutWriter::operator<<(std::int64_t v) {
  State& s = *st_;
  const Instr& in = s.next_data();
  if (in.code != 'I' && in.code != 'G') s.mismatch(in, "an integer");
  s.edit(in.w, [&](std::string& o) { edit_i(o, v, in.w, in.code == 'I' ? in.d : -1); });
  ++s.at.pc;
  return *this;
}

LayoutWriter& LayoutWriter::operator<<(float v) {
  st_->put_real(v);
  return *this;
}

LayoutWriter& LayoutWriter::operator<<(double v) {
  st_->put_real(v);
  return *this;
}

LayoutWriter& LayoutWriter::operator<<(std::string_view v) {
  State& s = *st_;
  const Instr& in = s.next_data();
  if (in.code != 'A' && in.code != 'G') s.mismatch(in, "a text");
  s.put_text(in, v);
  ++s.at.pc;
  return *this;
}

// ---------------------------------------------------------------------------------------------
// Compiled output

CompiledLayout::CompiledLayout(const Layout& layout, std::size_t values,
                               std::span<const int> counts) {
  check_counts(layout, counts);
  LayoutWriter::State st(layout, text_, counts);
  st.holes = &fields_;
  for (std::size_t i = 0; i < values; ++i) st.hole(st.next_data());
  st.finish();
}

namespace {

template <class T>
void append_all(const CompiledLayout& layout, std::string& out, std::span<const T> values) {
  CompiledWriter w(layout, out);
  w.put_all(values);
  w.finish();
}

[[noreturn]] void mismatch(const CompiledLayout::Field& f, std::string_view what) {
  throw std::logic_error("compiled layout: " + std::string(what) + " for the " +
                         std::string(1, f.code) + " descriptor");
}

}  // namespace

void CompiledLayout::append(std::string& out, std::span<const float> values) const {
  append_all(*this, out, values);
}

void CompiledLayout::append(std::string& out, std::span<const std::int32_t> values) const {
  append_all(*this, out, values);
}

void CompiledWriter::put(const Field& f, std::int64_t v) {
  if (f.code == 'I') return edit_i(base_ + f.at, v, f.w, f.d);
  if (f.code == 'G') return edit_i(base_ + f.at, v, f.w, -1);
  mismatch(f, "an integer");
}

namespace {

// A real value (float or double, each edited in its own precision) into its field; false when the
// field edits no real.
template <class R>
bool edit_real(char* field, const CompiledLayout::Field& f, R v) {
  switch (f.code) {
    case 'F':
      edit_f(field, v, f.w, f.d);
      return true;
    case 'E':
      edit_e(field, v, f.w, f.d, f.e);
      return true;
    case 'G':
      edit_g(field, v, f.w, f.d, f.e);
      return true;
    default:
      return false;
  }
}

}  // namespace

void CompiledWriter::put(const Field& f, float v) {
  if (!edit_real(base_ + f.at, f, v)) mismatch(f, "a real value");
}

void CompiledWriter::put(const Field& f, double v) {
  if (!edit_real(base_ + f.at, f, v)) mismatch(f, "a real value");
}

// Aw: a shorter text right-justified, a longer one cut to its first w characters.
void CompiledWriter::put(const Field& f, std::string_view v) {
  if (f.code != 'A' && f.code != 'G') mismatch(f, "a text");
  const auto w = static_cast<std::size_t>(f.w);
  char* field = base_ + f.at;
  if (v.size() >= w) {
    std::memcpy(field, v.data(), w);
  } else {
    std::memset(field, ' ', w - v.size());
    std::memcpy(field + (w - v.size()), v.data(), v.size());
  }
}

void CompiledWriter::too_many_values() {
  throw std::logic_error("compiled layout: more values than fields");
}

void CompiledWriter::too_few_values() {
  throw std::logic_error("compiled layout: fewer values than fields");
}

void CompiledWriter::wrong_width() {
  throw std::logic_error("compiled layout: an edited value of another width than its field");
}

// ---------------------------------------------------------------------------------------------
// Input

namespace {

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

}  // namespace zel
