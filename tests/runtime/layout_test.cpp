#include "runtime/layout.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/stop.h"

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

void push(LayoutWriter& w, std::string_view kind, std::string_view text) {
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
void push_values(LayoutWriter& w, const Row& row) {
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

// A whole write of a list of numbers gives the records that LayoutWriter gives, at and around
// the record boundaries, for the repeats of one field (the fast path) and for other layouts.
TEST(AppendValues, WritesWhatTheLayoutWriterWrites) {
  const std::vector<std::string> real_layouts = {"3(' ',F6.2)",   "3F6.2",        "2(' ',E12.7)",
                                                 "(3(' ',F6.2))", "(' x',3F6.2)", "3(F6.1,' |')",
                                                 "3(' ',G10.3)"};
  const std::vector<std::string> integer_layouts = {"3I4", "3(' ',I4)", "(3I4.3)", "3(I4,'/')",
                                                    "(' <',3I4)"};
  for (std::size_t count : {0u, 1u, 2u, 3u, 4u, 6u, 7u}) {
    std::vector<float> reals;
    std::vector<std::int32_t> integers;
    for (std::size_t k = 0; k < count; ++k) {
      reals.push_back(static_cast<float>(k) * -12.345f + 3.0f);
      integers.push_back(static_cast<std::int32_t>(k * 4567) - 3);
    }
    for (const std::string& layout : real_layouts) {
      SCOPED_TRACE(layout + " with " + std::to_string(count) + " values");
      std::string slow = "kept\n", fast = "kept\n";
      {
        LayoutWriter w(layout, slow);
        for (float v : reals) w << v;
      }
      append_values(fast, Layout::get(layout), reals);
      EXPECT_EQ(fast, slow);
    }
    for (const std::string& layout : integer_layouts) {
      SCOPED_TRACE(layout + " with " + std::to_string(count) + " values");
      std::string slow, fast;
      {
        LayoutWriter w(layout, slow);
        for (std::int32_t v : integers) w << v;
      }
      append_values(fast, Layout::get(layout), integers);
      EXPECT_EQ(fast, slow);
    }
  }
  std::string out;
  EXPECT_THROW(append_values(out, Layout::get("3I4"), std::vector<float>{1.5f}), std::logic_error);
  EXPECT_THROW(append_values(out, Layout::get("3(' ',F6.2)"), std::vector<std::int32_t>{1}),
               std::logic_error);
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

// ---------------------------------------------------------------------------------------------
// Fixed-column input

TEST(LayoutReader, ReadsNumbersFromFixedColumns) {
  struct Case {
    const char* record;
    const char* layout;
    double want;
  };
  const Case cases[] = {
      {"  1234", "(F6.3)", 1.234},      // no point: the last d digits are the fraction
      {"12.5", "(F6.3)", 12.5},         // a point overrides d
      {"1 2 3", "(F5.1)", 12.3},        // blanks inside the field are ignored
      {"12   ", "(F5.1)", 1.2},         // trailing blanks too
      {"     ", "(F5.1)", 0.0},         // an all-blank field reads 0
      {"12", "(2X,F5.1)", 0.0},         // a short record is blank-padded
      {"-.5", "(F4.1)", -0.5},          //
      {"1.5E2", "(F8.3)", 150.0},       //
      {"1.5d2", "(E8.3)", 150.0},       //
      {"1.5-2", "(G8.3)", 0.015},       // a signed exponent without its letter
      {"15E1", "(F5.1)", 15.0},         // implied decimals before the exponent
      {"abc 7.25", "(4X,F4.2)", 7.25},  //
      {"abc 7.25", "(TR4,F4.2)", 7.25}, {"abc 7.25", "(T5,F4.2)", 7.25},
  };
  for (const Case& c : cases) {
    StringSource src(c.record);
    float f = -1;
    EXPECT_EQ(try_read_fixed(src, c.layout, f), IoStatus::ok) << c.record;
    EXPECT_EQ(f, static_cast<float>(c.want)) << c.record << " with " << c.layout;
    StringSource again(c.record);
    double d = -1;
    EXPECT_EQ(try_read_fixed(again, c.layout, d), IoStatus::ok);
    EXPECT_EQ(d, c.want) << c.record << " with " << c.layout;
  }
}

TEST(LayoutReader, ReadsIntegersAndStopsAtABadValue) {
  StringSource src(" -12 1 2   +7\n");
  int a = 0, b = 0, c = 0, d = 99;
  EXPECT_EQ(try_read_fixed(src, "(I4,I4,I5,I5)", a, b, c, d), IoStatus::ok);
  EXPECT_EQ(a, -12);
  EXPECT_EQ(b, 12);
  EXPECT_EQ(c, 7);
  EXPECT_EQ(d, 0);

  struct Bad {
    const char* record;
    const char* layout;
    const char* message;
  };
  const Bad bad[] = {
      {"   x1", "(I5)", "bad integer value 'x1'"},
      {"  1.5", "(I5)", "bad integer value '1.5'"},
      {"    -", "(I5)", "bad integer value '-'"},
      {"99999999999", "(I11)", "bad integer value '99999999999'"},
      {"1.2.3", "(F8.3)", "bad real value '1.2.3'"},
      {"1.5E", "(F8.3)", "bad real value '1.5E'"},
      {"1e999", "(F8.3)", "bad real value '1e999'"},
  };
  for (const Bad& x : bad) {
    StringSource s(std::string(x.record) + "\n    5");
    int i = -1, j = -1;
    float f = -1;
    LayoutReader r(x.layout, s);
    if (std::string_view(x.layout).find('F') != std::string_view::npos) {
      r >> f >> j;
    } else {
      r >> i >> j;
    }
    EXPECT_EQ(r.status(), IoStatus::error) << x.record;
    EXPECT_EQ(r.error_text(), x.message);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(j, -1) << "a target after the failure stays unchanged";
  }
  StringSource s16("40000");
  std::int16_t small = 3;
  EXPECT_EQ(try_read_fixed(s16, "(I6)", small), IoStatus::error);
  EXPECT_EQ(small, 3);
}

TEST(LayoutReader, ReadsTextsAsFixedLengthVariablesDo) {
  std::string line = "#" + std::string(39, 'a') + std::string(40, 'b') + "ignored";
  StringSource src(line + "\n#short comment\n");
  char lead = ' ';
  Text<40> comment;
  ASSERT_EQ(try_read_fixed(src, "(A1,A79)", lead, comment), IoStatus::ok);
  EXPECT_EQ(lead, '#');
  EXPECT_EQ(comment.str(), std::string(40, 'b')) << "A79 into 40 characters keeps the rightmost";
  ASSERT_EQ(try_read_fixed(src, "(A1,A79)", lead, comment), IoStatus::ok);
  EXPECT_EQ(comment.str(), std::string(40, ' ')) << "a short record is blank-padded";

  StringSource texts("abcdefgh\nxy\n");
  Text<5> narrow;
  Text<3> whole;
  std::string field, rest;
  char c = ' ';
  ASSERT_EQ(try_read_fixed(texts, "(A3,A,A1)", narrow, whole, c), IoStatus::ok);
  EXPECT_EQ(narrow.str(), "abc  ");
  EXPECT_EQ(whole.str(), "def");
  EXPECT_EQ(c, 'g');
  ASSERT_EQ(try_read_fixed(texts, "(A4,A)", field, rest), IoStatus::ok);
  EXPECT_EQ(field, "xy  ") << "a std::string takes the whole field";
  EXPECT_EQ(rest, "") << "A into a std::string takes the rest of the record";
}

TEST(LayoutReader, MovesThroughRecords) {
  StringSource src("  1  2\n  3\n  4\n  5\r\n  6\n  7");
  int a = 0, b = 0, c = 0, d = 0;
  // '/' and a layout that ends while targets remain take the next record; a read that ends
  // mid-record drops the rest of it.
  ASSERT_EQ(try_read_fixed(src, "(I3/I3)", a, b), IoStatus::ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  ASSERT_EQ(try_read_fixed(src, "(I3)", a, b, c), IoStatus::ok);
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5) << "a carriage return before the line end is dropped";
  EXPECT_EQ(c, 6);
  // The last line counts without its line end; a '/' after it meets the end of the file.
  ASSERT_EQ(try_read_fixed(src, "(I3/)", d), IoStatus::end_of_file);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(try_read_fixed(src, "(I3)", d), IoStatus::end_of_file);

  StringSource empty("");
  LayoutReader r("(I3)", empty);
  r >> a;
  EXPECT_EQ(r.status(), IoStatus::end_of_file);
  EXPECT_EQ(r.error_text(), "end of file");
  EXPECT_EQ(&r.source(), &empty);
}

TEST(LayoutReader, FailureWithoutStatusTestEndsTheRun) {
  StringSource bad("   x1\n", "unit 31, file dora.map");
  int v = 0;
  try {
    read_fixed(bad, "(I5)", v);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind(), Ending::io_error);
    EXPECT_STREQ(s.what(),
                 "I/O error: bad integer value 'x1' while reading unit 31, file dora.map");
  }
  StringSource none("", "unit 99, file zel_responses.txt");
  char c = ' ';
  try {
    read_fixed(none, "(A1)", c);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind(), Ending::io_error);
    EXPECT_STREQ(s.what(), "I/O error: end of file while reading unit 99, file zel_responses.txt");
  }
}

TEST(StringSource, SplitsRecordsAtLineEnds) {
  StringSource src("a\r\n\nlast");
  std::string_view r;
  std::vector<std::string> got;
  while (src.next_record(r) == IoStatus::ok) got.emplace_back(r);
  EXPECT_EQ(got, (std::vector<std::string>{"a", "", "last"}));
  EXPECT_EQ(src.next_record(r), IoStatus::end_of_file);
  StringSource ended("x\n");
  ASSERT_EQ(ended.next_record(r), IoStatus::ok);
  EXPECT_EQ(ended.next_record(r), IoStatus::end_of_file) << "no empty record after the last end";
}

}  // namespace
}  // namespace zel
