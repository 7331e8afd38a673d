// Fixed-column reads through a layout, and the record source they read from.
#include "runtime/layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/records.h"
#include "runtime/stop.h"

namespace zel {
namespace {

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

// After a read of a row: whether the columns of the last record after its last field hold
// anything but blanks and tabs.
TEST(LayoutReader, TellsWhetherTheLastRecordHoldsTextPastTheRead) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"  12  34", false},    {"  12  34    \t", false}, {"  12", false},
      {"  12  34  56", true}, {"  12  34 x", true},
  };
  for (const auto& [text, more] : cases) {
    StringSource src(text);
    LayoutReader r("(999I4)", src);
    int a = 0, b = 0;
    r >> a >> b;
    ASSERT_EQ(r.status(), IoStatus::ok) << text;
    EXPECT_EQ(r.text_left_in_record(), more) << text;
  }
}

// The number of the record last returned, from 1 at the start of the source.
TEST(StringSource, CountsItsRecords) {
  StringSource src("a\n\nc");
  std::string_view r;
  EXPECT_EQ(src.line_number(), 0);
  for (std::int64_t n = 1; n <= 3; ++n) {
    ASSERT_EQ(src.next_record(r), IoStatus::ok);
    EXPECT_EQ(src.line_number(), n);
  }
  EXPECT_EQ(src.next_record(r), IoStatus::end_of_file);
  EXPECT_EQ(src.line_number(), 3);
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
