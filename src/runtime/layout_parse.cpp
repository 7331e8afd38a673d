// Parsing the layout notation: the text of a layout into its parse tree, the tree into the flat
// program that the writer and the reader run, and the cache of parsed layouts.
#include <cctype>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "runtime/layout.h"
#include "runtime/layout_internal.h"

namespace zel {

namespace layout_internal {

// Every parse error and every misuse found later ends up here: the message names the whole layout
// text and then the reason, as "layout I0: a field width of 0".
[[noreturn]] void malformed(std::string_view text, std::string_view why) {
  throw std::logic_error("layout " + std::string(text) + ": " + std::string(why));
}

}  // namespace layout_internal

namespace {

using namespace layout_internal;
using Node = Layout::Node;

// A recursive-descent parser over a copy of the text with blanks removed; i_ is the read position,
// and slots_ numbers the run-time counts in the order they appear.
class Parser {
 public:
  // The quote characters are kept in s_, and a doubled quote inside a literal turns quote off and
  // on again at once, so the literal comes through whole for literal().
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
    // An unmatched ')' stops parse_list early and is reported here.
    if (i_ != s_.size()) fail("unexpected text after the layout");
    runtime_counts = slots_;
    return root;
  }

 private:
  // Returns the index of the ')' that closes the '(' at open, ignoring parentheses inside
  // literals, or npos when the text is unbalanced.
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
  // The upper-casing makes descriptor letters case-insensitive; '\0' at the end matches no
  // descriptor.
  char peek() const {
    return at_end() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_])));
  }
  void expect(char c) {
    if (peek() != c) fail(std::string("expected '") + c + "'");
    ++i_;
  }
  bool digit() const { return !at_end() && std::isdigit(static_cast<unsigned char>(s_[i_])); }

  // Only unsigned digits; the cap at 1,000,000 keeps v * 10 from overflowing int.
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

  // Commas are optional and runs of them are skipped; the closing ')' is left for the caller to
  // expect.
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
      // Whatever is between '<' and '>' is ignored; each count just takes the next slot, so
      // "<a>I3,<b>F5.1" uses slots 0 and 1.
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

  // Entered with i_ on the opening quote; a doubled quote stands for one, so 'it''s' yields it's,
  // while the other quote character is plain text.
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

// Emits the tree depth-first into root_.program; a repeated or run-time-counted item is wrapped in
// loop_begin and loop_end.
class Compiler {
 public:
  explicit Compiler(Node& root) : root_(root) {}

  void compile() {
    for (const Node& child : root_.children) {
      // Set before the group is emitted, so it points at the group's loop_begin when it repeats;
      // with no top-level group it stays 0 and the whole layout reruns.
      if (child.kind == Node::Kind::group) root_.revert_at = root_.program.size();
      item(child);
    }
    root_.program.push_back(Instr{Op::end});
  }

 private:
  void item(const Node& n) {
    // A repeat of 0 still loops, with count 0, so its body is skipped.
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
      // Patched only after the body is known: the index just past loop_end, where step_loop jumps
      // when the count is 0 or less.
      root_.program[begin].next = root_.program.size();
    }
  }

  Node& root_;
};

std::map<std::string, std::unique_ptr<Layout>, std::less<>>& layout_cache() {
  static std::map<std::string, std::unique_ptr<Layout>, std::less<>> cache;
  return cache;
}

}  // namespace

Layout::Layout(std::string_view text) : root_(std::make_unique<Node>()) {
  *root_ = Parser(text).parse(runtime_counts_);
  root_->source = std::string(text);
  Compiler(*root_).compile();
}

Layout::~Layout() = default;

// Each distinct text is parsed once; the key is the exact text, so "I3" and "i3" are compiled
// separately, and a text that throws is never inserted.
const Layout& Layout::get(std::string_view text) {
  auto& cache = layout_cache();
  auto it = cache.find(text);
  if (it == cache.end()) {
    it = cache.emplace(std::string(text), std::make_unique<Layout>(text)).first;
  }
  return *it->second;
}

}  // namespace zel
