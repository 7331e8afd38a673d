#include "runtime/layout.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel {
namespace {

// ---------------------------------------------------------------------------------------------
// The reference table written by gfortran (tools/layout_table): every row is replayed through
// LayoutWriter and must give the same records byte for byte.

struct Row {
  int line = 0;
  std::string layout;
  std::string kind;
  std::string values;
  std::string expected;
};

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> cols;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    cols.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return cols;
    start = tab + 1;
  }
}

// "\n" separates records inside the quoted output; "\\" is a backslash.
std::string unescape(std::string_view quoted) {
  std::string s;
  std::string_view body = quoted.substr(1, quoted.size() - 2);
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == '\\' && i + 1 < body.size()) {
      s.push_back(body[++i] == 'n' ? '\n' : body[i]);
    } else {
      s.push_back(body[i]);
    }
  }
  return s;
}

std::vector<Row> load_table() {
  std::ifstream in(std::string(ZEL_TEST_DATA) + "/layout_gfortran.tsv");
  std::vector<Row> rows;
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::vector<std::string> cols = split_tabs(line);
    if (cols.size() != 4) ADD_FAILURE() << "line " << n << " has " << cols.size() << " columns";
    if (cols.size() != 4) continue;
    rows.push_back(Row{n, cols[0], cols[1], cols[2], unescape(cols[3])});
  }
  return rows;
}

template <class T>
T number(std::string_view text) {
  T v{};
  auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
    throw std::runtime_error("bad number in the table: " + std::string(text));
  }
  return v;
}

template <class W>
void push(W& w, std::string_view kind, std::string_view text) {
  if (kind == "i4") {
    w << number<int>(text);
  } else if (kind == "r4") {
    w << number<float>(text);
  } else if (kind == "r8") {
    w << number<double>(text);
  } else if (kind == "a") {
    w << text.substr(1, text.size() - 2);
  } else {
    throw std::runtime_error("unknown kind in the table: " + std::string(kind));
  }
}

// Values are separated by blanks; texts are quoted and may hold blanks; "n*v" is n copies of v;
// in a mixed row each value is written kind:value.
template <class W>
void push_values(W& w, const Row& row) {
  std::string_view s = row.values;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t start = i;
    bool quoted = false;
    while (i < s.size() && (quoted || s[i] != ' ')) {
      if (s[i] == '\'') quoted = !quoted;
      ++i;
    }
    std::string_view item = s.substr(start, i - start);
    std::string_view kind = row.kind;
    if (kind == "mixed") {
      std::size_t colon = item.find(':');
      kind = item.substr(0, colon);
      item.remove_prefix(colon + 1);
    }
    int copies = 1;
    if (item.front() != '\'') {
      std::size_t star = item.find('*');
      if (star != std::string_view::npos) {
        copies = number<int>(item.substr(0, star));
        item.remove_prefix(star + 1);
      }
    }
    for (int k = 0; k < copies; ++k) push(w, kind, item);
  }
}

TEST(LayoutWriter, MatchesGfortranReferenceTable) {
  std::vector<Row> rows = load_table();
  ASSERT_FALSE(rows.empty()) << "the reference table is missing or empty";
  for (const Row& row : rows) {
    std::string out;
    {
      LayoutWriter w(row.layout, out);
      push_values(w, row);
      w.finish();
    }
    EXPECT_EQ(out, row.expected + "\n")
        << "line " << row.line << ": " << row.layout << " of " << row.values;
  }
}

// Counts the values of a row of the table.
struct ValueCounter {
  std::size_t n = 0;
  template <class T>
  ValueCounter& operator<<(const T&) {
    ++n;
    return *this;
  }
};

// The compiled form of every layout of the table that has one writes gfortran's records too.
TEST(CompiledLayout, MatchesGfortranReferenceTable) {
  for (const Row& row : load_table()) {
    ValueCounter count;
    push_values(count, row);
    std::unique_ptr<CompiledLayout> compiled;
    try {
      compiled = std::make_unique<CompiledLayout>(row.layout, count.n);
    } catch (const std::logic_error&) {
      // A without a width, or a literal over a field: the layout engine's alone.
      continue;
    }
    std::string out = "kept\n";
    CompiledWriter w(*compiled, out);
    push_values(w, row);
    w.finish();
    EXPECT_EQ(out, "kept\n" + row.expected + "\n")
        << "line " << row.line << ": " << row.layout << " of " << row.values;
  }
}

// ---------------------------------------------------------------------------------------------
// Notation that gfortran does not take, or that the table cannot show.

TEST(LayoutWriter, WritesNotationBeyondTheTable) {
  Text<12> name = "outlet";
  struct Case {
    std::string got;
    std::string want;
  };
  const Case cases[] = {
      // run-time counts, in the order they stand
      {format_counted("(A23,<k>I8)", {3}, "no_outlets", 2, 17, 254),
       format("(A23,3I8)", "no_outlets", 2, 17, 254)},
      {format_counted("(<n>I2,' ',<m>A1)", {2, 1}, 1, 2, "a", 3, 4, "b"), " 1 2 a\n 3 4 b"},
      {format_counted("(I2,<k>I3)", {0}, 1, 2), " 1\n 2"},
      // a layout written without its outer parentheses; its group is the reversion point
      {format("999(' ',F8.3)", 1.5f, -2.0f), "    1.500   -2.000 "},
      {format("2(' ',I1)", 1, 2, 3), " 1 2\n 3 "},
      // case, blanks and optional commas
      {format("(i3,f6.2,a2,g12.4)", 1, 0.5f, "x", 2.0), "  1  0.50 x   2.000    "},
      {format("( I3 , F8 . 3 )", 7, 1.25), "  7   1.250"},
      {format("(I3/I3)", 1, 2), "  1\n  2"},
      {format("(1XI3,2X'|')", 5), "   5  |"},
      {format("(\"it's\",A2,'\"')", "ok"), "it'sok\""},
      // value types
      {format("(I3,I7,A3,A3,A)", std::int16_t{-5}, std::int64_t{1234567}, 'y', name, name),
       " -51234567  youtoutlet      "},
      {format("(A4)", std::string("abcdef")), "abcd"},
      {format("(G5.1,G4.1)", 7, "abcdef"), "    7abcd"},
      {format("(F10.6)", 0.1), "  0.100000"},
      // positions: T, TL and TR within one record, and after a reversion
      {format("(T5,A1,T2,A1)", "x", "y"), " y  x"},
      {format("(TR3,I1,TL2,I1)", 1, 2), "  21"},
      {format("(I2,T1,I1)", 12, 3, 45, 6), "32\n65"},
      // a colon ends the write once no value is left
      {format("(I3,:,'x')", 1), "  1"},
      {format("(2(I1,:,','))", 1, 2, 3), "1,2,\n3"},
      // nothing to write but literals and record ends
      {format("(/)"), "\n"},
      {format("(2('ab'),I2,'cd')"), "abab"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LayoutWriter, AppendsRecordsToTheOutputAndFinishesOnDestruction) {
  std::string out = "kept\n";
  {
    LayoutWriter w("(I2,T1,'x')", out);
    w << 42 << 43;
  }
  EXPECT_EQ(out, "kept\nx2\nx3\n");
  const Layout& same = Layout::get("(I2,T1,'x')");
  EXPECT_EQ(&same, &Layout::get(std::string("(I2,T1,'x')")));
}

TEST(LayoutWriter, WritesLongRowsWithReversion) {
  std::string out;
  {
    LayoutWriter w("999(' ',F8.3)", out);
    for (int i = 0; i < 1000; ++i) w << static_cast<float>(i);
  }
  std::size_t first_end = out.find('\n');
  ASSERT_NE(first_end, std::string::npos);
  EXPECT_EQ(first_end, 999u * 9);
  EXPECT_EQ(out.substr(first_end + 1), "  999.000 \n");
}

// The compiled form against the layout engine: rows of numbers around the record boundaries,
// values that overflow their fields, labelled rows with run-time counts, and rows that repeat.
TEST(CompiledLayout, WritesWhatTheLayoutWriterWrites) {
  const std::vector<std::string> real_layouts = {
      "3(' ',F6.2)",  "3F6.2",        "2(' ',E12.7)",      "(3(' ',F6.2))",       "(' x',3F6.2)",
      "3(F6.1,' |')", "3(' ',G10.3)", "(T3,'x',T1,3F6.1)", "(2X,F5.1,TR2,F5.1/)", "(F4.1,:,'|')"};
  const std::vector<std::string> integer_layouts = {"3I4",       "3(' ',I4)",  "(3I4.3)",
                                                    "3(I4,'/')", "(' <',3I4)", "(2I2,<k>I3)"};
  const int counts[] = {4};
  const float reals[] = {3.0f, -9.345f, 123456.7f, -0.0f, 0.004f, 1e30f, 3.0f};
  const std::int32_t integers[] = {-3, 4564, 99999, 0, -12, 7, 7};
  for (std::size_t n = 0; n <= std::size(reals); ++n) {
    for (const std::string& layout : real_layouts) {
      SCOPED_TRACE(layout + " with " + std::to_string(n) + " values");
      std::string slow = "kept\n", fast = "kept\n";
      {
        LayoutWriter w(layout, slow);
        for (std::size_t k = 0; k < n; ++k) w << reals[k];
      }
      CompiledLayout(layout, n).append(fast, std::span(reals, n));
      EXPECT_EQ(fast, slow);
    }
    for (const std::string& layout : integer_layouts) {
      SCOPED_TRACE(layout + " with " + std::to_string(n) + " values");
      std::string slow, fast;
      {
        LayoutWriter w(layout, slow, counts);
        for (std::size_t k = 0; k < n; ++k) w << integers[k];
      }
      CompiledLayout(layout, n, counts).append(fast, std::span(integers, n));
      EXPECT_EQ(fast, slow);
    }
  }
}

TEST(CompiledLayout, TakesMixedValuesOneByOneAndRunsOfThem) {
  const CompiledLayout table("(2I4,<k>F5.0)", 5, std::vector<int>{3});
  const float row[] = {12.0f, 12.0f, -3.5f};
  std::string out;
  CompiledWriter w(table, out);
  w << 100 << std::int16_t{2};
  w.put_all<float>(row);
  w.finish();
  EXPECT_EQ(out, format_counted("(2I4,<k>F5.0)", {3}, 100, 2, 12.0f, 12.0f, -3.5f) + "\n");

  const CompiledLayout mixed("(A3,A5,G9.2,G6.1,' ',A)", 4);
  std::string text;
  CompiledWriter m(mixed, text);
  m << "abcdef" << Text<2>("xy") << 0.5 << 3;
  EXPECT_THROW(CompiledLayout("(A3,A5,G9.2,G6.1,' ',A)", 5), std::logic_error)
      << "A without a width has no fixed field";
  m.finish();
  EXPECT_EQ(text, format("(A3,A5,G9.2,G6.1,' ',A)", "abcdef", "xy", 0.5, 3) + "\n");
}

TEST(RowWriter, ReusesTheTextOfARepeatedRowOnly) {
  RowWriter<float> rows("999(' ',F8.3)", 3);
  const float zeros[] = {0.0f, 0.0f, 0.0f};
  const float signed_zeros[] = {0.0f, -0.0f, 0.0f};
  std::string out;
  rows.append(out, zeros);
  rows.append(out, zeros);
  rows.append(out, signed_zeros);
  rows.append(out, zeros);
  const std::string zero_row = format("999(' ',F8.3)", 0.0f, 0.0f, 0.0f) + "\n";
  EXPECT_EQ(out,
            zero_row + zero_row + format("999(' ',F8.3)", 0.0f, -0.0f, 0.0f) + "\n" + zero_row);
}

TEST(CompiledLayout, RefusesWhatItCannotWrite) {
  // A literal over a field written before it, and values of the wrong kind or number.
  EXPECT_THROW(CompiledLayout("(I2,T1,'x')", 1), std::logic_error);
  EXPECT_NO_THROW(CompiledLayout("(T5,'x',T2,I2)", 1)) << "a field over a literal is fine";
  const CompiledLayout two("(I3,F5.1)", 2);
  std::string out;
  EXPECT_THROW(CompiledWriter(two, out) << 1.5f, std::logic_error);
  EXPECT_THROW(CompiledWriter(two, out) << 1 << "x", std::logic_error);
  CompiledWriter w(two, out);
  w << 1;
  EXPECT_THROW(w.finish(), std::logic_error);
  w << 2.5f;
  EXPECT_THROW(w << 3, std::logic_error);
  const float one[] = {1.0f};
  EXPECT_THROW(CompiledLayout("(F5.1)", 2).append(out, one), std::logic_error);
  EXPECT_THROW(CompiledLayout("(<k>I3)", 1), std::logic_error) << "a missing run-time count";
}

// ---------------------------------------------------------------------------------------------
// Checked writes: the fields filled with asterisks and the values that are not finite, each at
// its offset into the text.

std::string flaws_of(const FieldFlaws& f) {
  std::string d = std::to_string(f.stars()) + " stars";
  if (f.first_star())
    d += ", first at " + std::to_string(f.first_star()->at) + ": " + f.first_star()->value;
  if (f.first_not_finite()) {
    d += ", not finite at " + std::to_string(f.first_not_finite()->at) + ": " +
         f.first_not_finite()->value;
  }
  return d;
}

// The layout engine and the compiled form find the same flaws, after a text already there ("kept"
// and its line end: 5 characters).
TEST(CheckedWrite, FindsFieldsOfAsterisksAndValuesThatAreNotFinite) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string layout;
    std::vector<float> reals;
    std::vector<std::int32_t> integers;
    std::string flaws;
  };
  const std::vector<Case> cases = {
      {"3(' ',F6.2)",
       {1.5f, 1234.5f, nan},
       {},
       "1 stars, first at 13: 1234.5, not finite at 20: NaN"},
      {"3(' ',F6.2)", {1.5f, -2.25f, 999.99f}, {}, "0 stars"},
      {"(' ',2F5.1)", {1e5f, 2.0f, 2500.5f, 1e30f}, {}, "3 stars, first at 6: 100000"},
      {"(F3.0,F10.3)", {inf, -inf}, {}, "0 stars, not finite at 5: Infinity"},
      {"(F10.3)", {-inf}, {}, "0 stars, not finite at 5: -Infinity"},
      {"(E9.3)", {1e-30f}, {}, "0 stars"},
      {"(2I4,' x',I3)", {}, {12345, -99, 1000}, "2 stars, first at 5: 12345"},
      {"(I6)", {}, {-99999}, "0 stars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    CheckedText slow{"kept\n", {}};
    {
      LayoutWriter w(c.layout, slow);
      for (float v : c.reals) w << v;
      for (std::int32_t v : c.integers) w << v;
    }
    EXPECT_EQ(flaws_of(slow.flaws), c.flaws) << slow.text;
    std::string fast = "kept\n";
    FieldFlaws fast_flaws;
    if (c.integers.empty()) {
      CompiledLayout(c.layout, c.reals.size()).append(fast, std::span(c.reals), &fast_flaws);
    } else {
      CompiledLayout(c.layout, c.integers.size()).append(fast, std::span(c.integers), &fast_flaws);
    }
    EXPECT_EQ(fast, slow.text);
    EXPECT_EQ(flaws_of(fast_flaws), c.flaws);
  }
  // A text of asterisks is a text, not a flaw.
  CheckedText text;
  append_format(text, "(A3,I3)", "***", 7);
  EXPECT_EQ(flaws_of(text.flaws), "0 stars");
}

// A repeated row reuses its text and its flaws; a value repeated within a row reuses the text of
// the field before it and is counted again.
TEST(CheckedWrite, CountsTheFlawsOfRepeatedRowsAndValues) {
  RowWriter<float> rows("999(' ',F5.1)", 3);
  const float row[] = {1.0f, 1e4f, 1e4f};
  CheckedText out;
  rows.append(out, row);
  rows.append(out, row);
  EXPECT_EQ(out.text, "   1.0 ***** ***** \n   1.0 ***** ***** \n");
  EXPECT_EQ(flaws_of(out.flaws), "4 stars, first at 7: 10000");
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
  rows.append(out, bad);
  rows.append(out, bad);
  EXPECT_EQ(flaws_of(out.flaws), "4 stars, first at 7: 10000, not finite at 41: NaN");
}

TEST(Layout, RejectsMalformedLayouts) {
  for (const char* bad : {"(I5", "I5)", "(Q5)", "(F8)", "(E10.0)", "(G10.0)", "(1PE12.4)", "('abc)",
                          "(I0)", "(A0)", "(<k>X)", "(3T5)", "(I5 x 2)"}) {
    EXPECT_THROW(Layout{bad}, std::logic_error) << bad;
  }
}

TEST(LayoutWriter, RejectsValuesThatDoNotFitTheDescriptor) {
  EXPECT_THROW(format("(I5)", 1.5f), std::logic_error);
  EXPECT_THROW(format("(F8.3)", 1), std::logic_error);
  EXPECT_THROW(format("(A5)", 3), std::logic_error);
  EXPECT_THROW(format("(E10.3)", "x"), std::logic_error);
  EXPECT_THROW(format("('only text')", 1), std::logic_error);
  EXPECT_THROW(format_counted("(I2,<k>(I3))", {0}, 1, 2), std::logic_error);
  std::string out;
  EXPECT_THROW(LayoutWriter("(<k>I8)", out), std::logic_error);
}

}  // namespace
}  // namespace zel
