// The parsed form of a layout, shared by the parser (layout_parse.cpp), the writer
// (layout_write.cpp) and the reader (layout_read.cpp) and private to them: the parse tree, the
// flat program it compiles to and the cursor that runs that program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"

namespace zel {

// A layout is compiled once into a flat list of instructions; repeat counts become loop
// instructions, so writing a value runs a few instructions and never walks the tree.

namespace layout_internal {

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
inline void move_column(const Instr& in, std::size_t& column) {
  const auto n = static_cast<std::size_t>(in.arg);
  if (in.op == Op::skip) column += n;
  if (in.op == Op::back) column -= std::min(column, n);
  if (in.op == Op::tab) column = in.arg > 0 ? n - 1 : 0;
}

// A malformed layout, or a use that does not fit it, is a programming error: std::logic_error.
[[noreturn]] void malformed(std::string_view text, std::string_view why);

}  // namespace layout_internal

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
  std::vector<layout_internal::Instr> program;
  std::string pool;           // the texts of the literals
  std::size_t revert_at = 0;  // where the layout resumes when values outlast it
  std::string source;         // the layout as written, for messages
};

namespace layout_internal {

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

  void revert(const Layout::Node& root) {
    pc = root.revert_at;
    depth = 0;
  }
};

}  // namespace layout_internal

}  // namespace zel
