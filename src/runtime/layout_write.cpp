// Writing through a layout: LayoutWriter, which runs the layout's program value by value, and the
// compiled form (CompiledLayout, CompiledWriter) that lays the records of a write out once and
// edits each value into its field.
#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"
#include "runtime/layout_internal.h"
#include "runtime/numedit.h"

namespace zel {

namespace {

using namespace layout_internal;
using Node = Layout::Node;

void check_counts(const Layout& layout, std::span<const int> counts) {
  if (counts.size() < static_cast<std::size_t>(layout.runtime_counts())) {
    malformed(layout.root().source, "fewer run-time counts than the layout has");
  }
}

}  // namespace

struct LayoutWriter::State {
  State(const Layout& layout, std::string& o, std::span<const int> c, FieldFlaws* f = nullptr)
      : root(layout.root()),
        code(root.program.data()),
        out(o),
        counts(c),
        record_start(o.size()),
        flaws(f) {}

  const Node& root;
  const Instr* code;
  std::string& out;
  std::span<const int> counts;
  Cursor at;
  std::size_t record_start;
  std::size_t column = 0;  // where the next character goes, from the record start
  bool finished = false;
  std::string scratch;
  FieldFlaws* flaws;  // where flawed fields are noted, when numbers are checked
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
  // Every value written runs a few of these, so it is inlined into its two loops (next_data and
  // finish): left to itself the compiler calls it, and a float write costs a tenth more.
  [[gnu::always_inline]] bool step(const Instr& in) {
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

  // Edits `v` into the record; at the record end (the usual case) straight into `out`.
  template <class V, class Edit>
  void edit(int w, V v, Edit&& fn) {
    const std::size_t where = record_start + column;
    bool fits;
    if (at_record_end()) {
      fits = fn(out);
      column += static_cast<std::size_t>(w);
    } else {
      scratch.clear();
      fits = fn(scratch);
      put(scratch);
    }
    if (!fits && flaws) flaws->note(static_cast<std::int64_t>(where), v);
  }

  // A float stays a float up to the G editing, whose choice of form depends on the kind.
  template <class T>
  void put_real(T v) {
    const Instr& in = next_data();
    switch (in.code) {
      case 'F':
        edit(in.w, v, [&](std::string& o) { return edit_f(o, v, in.w, in.d); });
        break;
      case 'E':
        edit(in.w, v, [&](std::string& o) { return edit_e(o, v, in.w, in.d, in.e); });
        break;
      case 'G':
        edit(in.w, v, [&](std::string& o) { return edit_g(o, v, in.w, in.d, in.e); });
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

LayoutWriter::LayoutWriter(const Layout& layout, std::string& out, std::span<const int> counts,
                           FieldFlaws* flaws)
    : st_(std::make_unique<State>(layout, out, counts, flaws)) {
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
  s.edit(in.w, v, [&](std::string& o) { return edit_i(o, v, in.w, in.code == 'I' ? in.d : -1); });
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
void append_all(const CompiledLayout& layout, std::string& out, std::span<const T> values,
                FieldFlaws* flaws) {
  CompiledWriter w(layout, out, flaws);
  w.put_all(values);
  w.finish();
}

[[noreturn]] void mismatch(const CompiledLayout::Field& f, std::string_view what) {
  throw std::logic_error("compiled layout: " + std::string(what) + " for the " +
                         std::string(1, f.code) + " descriptor");
}

}  // namespace

void CompiledLayout::append(std::string& out, std::span<const float> values,
                            FieldFlaws* flaws) const {
  append_all(*this, out, values, flaws);
}

void CompiledLayout::append(std::string& out, std::span<const std::int32_t> values,
                            FieldFlaws* flaws) const {
  append_all(*this, out, values, flaws);
}

bool CompiledWriter::put(const Field& f, std::int64_t v) {
  if (f.code == 'I') return edit_i(base_ + f.at, v, f.w, f.d);
  if (f.code == 'G') return edit_i(base_ + f.at, v, f.w, -1);
  mismatch(f, "an integer");
}

namespace {

// A real value (float or double, each edited in its own precision) into its field; whether the
// field holds it as a number.
template <class R>
bool edit_real(char* field, const CompiledLayout::Field& f, R v) {
  switch (f.code) {
    case 'F':
      return edit_f(field, v, f.w, f.d);
    case 'E':
      return edit_e(field, v, f.w, f.d, f.e);
    case 'G':
      return edit_g(field, v, f.w, f.d, f.e);
    default:
      mismatch(f, "a real value");
  }
}

}  // namespace

CompiledLayout::EditedValue CompiledLayout::edit(std::size_t field, float v) const {
  const Field& f = fields_.at(field);
  EditedValue out{std::string(static_cast<std::size_t>(f.w), ' '), v, true};
  out.holds = edit_real(out.text.data(), f, v);
  return out;
}

bool CompiledWriter::put(const Field& f, float v) {
  return edit_real(base_ + f.at, f, v);
}

bool CompiledWriter::put(const Field& f, double v) {
  return edit_real(base_ + f.at, f, v);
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

}  // namespace zel
