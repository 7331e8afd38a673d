#include "runtime/freeform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "runtime/layout.h"
#include "runtime/stop.h"

namespace zel {
namespace {

// Targets start at -1 so that a target left unchanged shows.
std::vector<int> read_ints(const std::string& text, std::size_t n, IoStatus* status = nullptr) {
  StringSource src(text);
  std::vector<int> v(n, -1);
  ListReader r(src);
  for (int& x : v) r >> x;
  if (status) *status = r.status();
  return v;
}

using Ints = std::vector<int>;

struct IntCase {
  const char* text;
  Ints expected;
};

const IntCase kSeparatorCases[] = {
    {"1 2 3", {1, 2, 3}},
    {"1,2,3", {1, 2, 3}},
    {"1\t2\t3", {1, 2, 3}},
    {"  1 ,  2\t, 3  ", {1, 2, 3}},  // a comma with blanks around it is one separator
    {"1 2\n3 4", {1, 2, 3}},         // the list goes on over records
    {"1\n\n  \n2,\n3", {1, 2, 3}},   // empty records are passed over
    {"+7 -8 0", {7, -8, 0}},
    {"1,,3", {1, -1, 3}},     // two commas: a null
    {",5,6", {-1, 5, 6}},     // a leading comma: a null
    {"5 , , 6", {5, -1, 6}},  // blanks around the commas
    {"1,\n,3", {1, -1, 3}},   // a comma on each side of the record end: a null
    // The end of a record counts as a blank, so a comma opening a later record is the
    // separator after the last value, not a null.
    {"1\n,2\n3", {1, 2, 3}},
    {"1 \n\n  , 2 3", {1, 2, 3}},
    {"1\n,\n,3", {1, -1, 3}},
    {",\n,3", {-1, -1, 3}},
    {"1\n,,3", {1, -1, 3}},
    {"1\n, /", {1, -1, -1}},
    {"1 2/ 3\n4", {1, 2, -1}},  // a slash ends the read
    {"1/", {1, -1, -1}},
    {"3*7", {7, 7, 7}},  // r*c
    {"2*7 8 9", {7, 7, 8}},
    {"2* 8", {-1, -1, 8}},  // r* alone: r nulls
    {"2*,8", {-1, -1, 8}},
    {"1 2*", {1, -1, -1}},
};

TEST(ListReader, SeparatorsNullsRepeatsAndSlashes) {
  for (const IntCase& c : kSeparatorCases) {
    IoStatus status;
    EXPECT_EQ(read_ints(c.text, 3, &status), c.expected) << c.text;
    EXPECT_EQ(status, IoStatus::ok) << c.text;
  }
}

// An optional target reads what a plain one reads, and is empty wherever a plain one keeps what
// it held: a null, a slash, the end of the source or a bad value.
TEST(ListReader, AnOptionalNumberIsEmptyWhereNoValueWasRead) {
  std::vector<IntCase> cases(std::begin(kSeparatorCases), std::end(kSeparatorCases));
  cases.insert(cases.end(), {{"5\n", {5, -1, -1}},
                             {",\n", {-1, -1, -1}},
                             {"5 q 7", {5, -1, -1}},
                             {"5 1.5 7", {5, -1, -1}}});
  for (const IntCase& c : cases) {
    IoStatus plain_status;
    const Ints plain = read_ints(c.text, 3, &plain_status);
    StringSource src(c.text);
    std::vector<std::optional<int>> v(3, 0);
    ListReader r(src);
    for (std::optional<int>& x : v) r >> x;
    EXPECT_EQ(r.status(), plain_status) << c.text;
    for (std::size_t i = 0; i < v.size(); ++i) {
      EXPECT_EQ(v[i].value_or(-1), plain[i]) << c.text << " value " << i;
      EXPECT_EQ(v[i].has_value(), plain[i] != -1) << c.text << " value " << i;
    }
  }
}

// The same holds for a real, whose null is told apart from a value of 0.
TEST(ListReader, AnOptionalRealIsEmptyWhereNoValueWasRead) {
  const std::vector<std::pair<std::string, std::vector<std::optional<float>>>> cases = {
      {"0 -2.5", {0.0f, -2.5f}},
      {", 0", {std::nullopt, 0.0f}},
      {"1.5d2 /", {150.0f, std::nullopt}},
      {"2*", {std::nullopt, std::nullopt}},
      {"x 1", {std::nullopt, std::nullopt}}};
  for (const auto& [text, expected] : cases) {
    StringSource src(text);
    ListReader r(src);
    std::vector<std::optional<float>> v(2, 9.0f);
    for (std::optional<float>& x : v) r >> x;
    EXPECT_EQ(v, expected) << text;
  }
}

// After a read of a row: whether the line of its last value goes on with more values. A repeat
// count still owed is a value; blanks, commas and a slash with what follows it are not.
TEST(ListReader, TellsWhetherTheLastRecordHoldsValuesPastTheRead) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1 2", false},       {"1 2   \t", false}, {"1 2,", false},  {"1,2,,", false},
      {"1 2 / 3 4", false}, {"1\n2", false},     {"1 2 3", true},  {"1 2,3", true},
      {"3*7", true},        {"2*7", false},      {"1\n2 x", true}, {"1 2 ,x", true},
  };
  for (const auto& [text, more] : cases) {
    StringSource src(text);
    ListReader r(src);
    std::vector<float> row(2);
    r.read(row);
    ASSERT_EQ(r.status(), IoStatus::ok) << text;
    EXPECT_EQ(r.items_left_in_record(), more) << text;
  }
}

TEST(ListReader, EachReadStartsOnANewRecord) {
  StringSource src("1 2 3\n4 5\n\n6\n");
  int a = 0, b = 0, c = 0;
  read_list(src, a);
  read_list(src, b);
  read_list(src, c);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(c, 6);  // the empty record before it was passed over
}

TEST(ListReader, ASlashEndsTheReadAndTheNextReadTakesTheNextRecord) {
  StringSource src("1/ 9 9\n2\n");
  int a = -1, b = -1, c = -1;
  EXPECT_EQ(try_read_list(src, a, b), IoStatus::ok);
  EXPECT_EQ(try_read_list(src, c), IoStatus::ok);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 2);
}

TEST(ListReader, AReadWithNoTargetsSkipsOneRecord) {
  StringSource src("title line\n42\n");
  int a = 0;
  EXPECT_EQ(try_read_list(src), IoStatus::ok);
  read_list(src, a);
  EXPECT_EQ(a, 42);
}

// Hands its records over as they are, carriage returns included.
class VerbatimSource : public RecordSource {
 public:
  explicit VerbatimSource(std::vector<std::string> records) : records_(std::move(records)) {}
  IoStatus next_record(std::string_view& record) override {
    if (next_ == records_.size()) return IoStatus::end_of_file;
    record = records_[next_++];
    return IoStatus::ok;
  }
  std::string describe() const override { return "verbatim"; }

 private:
  std::vector<std::string> records_;
  std::size_t next_ = 0;
};

TEST(ListReader, ACarriageReturnLeftInARecordReadsAsABlank) {
  VerbatimSource src({"1 2\r", "3\r", "\r", "4,\r", "x\r"});
  std::vector<int> v(4, -1);
  read_values(src, v);
  EXPECT_EQ(v, (Ints{1, 2, 3, 4}));
  std::string s;
  read_list(src, s);
  EXPECT_EQ(s, "x");
}

TEST(ListReader, CrLfRecordsReadTheSame) {
  StringSource src("1 2\r\n3\r\nname\r\n");
  int a = 0, b = 0, c = 0;
  std::string s;
  read_list(src, a, b);
  read_list(src, c);
  read_list(src, s);
  EXPECT_EQ((Ints{a, b, c}), (Ints{1, 2, 3}));
  EXPECT_EQ(s, "name");
}

struct RealCase {
  const char* text;
  float expected;
};

TEST(ListReader, RealForms) {
  const RealCase cases[] = {
      {"1.5", 1.5f},      {"-.5", -0.5f},    {"5.", 5.0f},         {"+2", 2.0f},
      {"7", 7.0f},        {"1e3", 1000.0f},  {"1.5E+03", 1500.0f}, {"1.5d3", 1500.0f},
      {"1.5D3", 1500.0f}, {"2.5d-1", 0.25f}, {"1.5-3", 1.5e-3f},   {"1.+3", 1000.0f},
      {"0.1", 0.1f},      {"3*0.5", 0.5f},   {"-0", -0.0f},        {"16777217", 16777216.0f},
      {"1e-40", 1e-40f},  {"1e-50", 0.0f},   {"-1e-50", -0.0f},
  };
  for (const RealCase& c : cases) {
    StringSource src(c.text);
    float v = -1;
    EXPECT_EQ(try_read_list(src, v), IoStatus::ok) << c.text;
    EXPECT_EQ(v, c.expected) << c.text;
    EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text;
  }
}

TEST(ListReader, RealsBeyondTheRangeReadAsInfinity) {
  StringSource src("1e40 -1.0d400 inf nan");
  float a = 0, b = 0, c = 0, d = 0;
  read_list(src, a, b, c, d);
  EXPECT_EQ(a, std::numeric_limits<float>::infinity());
  EXPECT_EQ(b, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(c, std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(d));
}

TEST(ListReader, DoubleAndShortTargets) {
  StringSource src("0.1 -32768 32767");
  double d = 0;
  std::int16_t lo = 0, hi = 0;
  read_list(src, d, lo, hi);
  EXPECT_EQ(d, 0.1);
  EXPECT_EQ(lo, -32768);
  EXPECT_EQ(hi, 32767);
}

struct BadCase {
  const char* text;
  const char* message;
};

template <class T>
void expect_bad_value(const BadCase& c) {
  StringSource src(c.text);
  T first = T(-1), second = T(-1);
  ListReader r(src);
  r >> first >> second;
  EXPECT_EQ(r.status(), IoStatus::error) << c.text;
  EXPECT_EQ(r.error_text(), c.message) << c.text;
  EXPECT_EQ(second, T(-1)) << c.text << ": the failed target or a later one was changed";
}

TEST(ListReader, BadValuesAreErrors) {
  const BadCase reals[] = {
      {"abc 2", "bad real value 'abc'"},   {"1.5e 2", "bad real value '1.5e'"},
      {". 2", "bad real value '.'"},       {"1.5x 2", "bad real value '1.5x'"},
      {"+-1 2", "bad real value '+-1'"},   {"'1.5' 2", "bad real value ''1.5''"},
      {"0x10 2", "bad real value '0x10'"}, {"1,2.5.5", "bad real value '2.5.5'"},
  };
  for (const BadCase& c : reals) expect_bad_value<float>(c);
  const BadCase ints[] = {
      {"1.5 2", "bad integer value '1.5'"},
      {"1e3 2", "bad integer value '1e3'"},
      {"x1 2", "bad integer value 'x1'"},
      {"- 2", "bad integer value '-'"},
      {"3000000000 2", "integer overflow in value '3000000000'"},
      {"0*5 2", "zero repeat count '0'"},
      {"200000001*5 2", "bad repeat count '200000001'"},
  };
  for (const BadCase& c : ints) expect_bad_value<int>(c);
  expect_bad_value<std::int16_t>({"40000 2", "integer overflow in value '40000'"});
}

TEST(ListReader, EndOfFileIsToldApartFromABadValue) {
  IoStatus status;
  read_ints("", 1, &status);
  EXPECT_EQ(status, IoStatus::end_of_file);
  read_ints("\n\n", 1, &status);
  EXPECT_EQ(status, IoStatus::end_of_file);
  // The end in the middle of the list is an end of file too; what was read stays.
  EXPECT_EQ(read_ints("5\n", 2, &status), (Ints{5, -1}));
  EXPECT_EQ(status, IoStatus::end_of_file);
  EXPECT_EQ(read_ints(",\n", 2, &status), (Ints{-1, -1}));
  EXPECT_EQ(status, IoStatus::end_of_file);
  EXPECT_EQ(read_ints("5 q\n", 2, &status), (Ints{5, -1}));
  EXPECT_EQ(status, IoStatus::error);
  // A stray quote among numbers fails there, without reading on to a closing quote.
  EXPECT_EQ(read_ints("5 'x\n6 7'\n", 2, &status), (Ints{5, -1}));
  EXPECT_EQ(status, IoStatus::error);
}

TEST(ListReader, AReadWithoutAStatusTestEndsTheRunOnFailure) {
  StringSource bad("1 x");
  int a = 0, b = 0;
  try {
    read_list(bad, a, b);
    FAIL() << "no stop";
  } catch (const Stop& s) {
    EXPECT_EQ(s.kind(), Ending::io_error);
  }
  StringSource empty("");
  EXPECT_THROW(read_list(empty, a), Stop);
}

struct TextCase {
  const char* text;
  std::vector<std::string> expected;
};

TEST(ListReader, Texts) {
  const TextCase cases[] = {
      {"abc def", {"abc", "def"}},
      {"abc/def", {"abc", ""}},  // a slash ends the text and the read
      {"a,b", {"a", "b"}},
      {"name\tx", {"name", "x"}},
      {"'a b,c/d' x", {"a b,c/d", "x"}},  // a quoted text holds blanks, commas and slashes
      {"\"it's\" x", {"it's", "x"}},
      {"'it''s' \"a\"\"b\"", {"it's", "a\"b"}},  // a doubled quote is one quote
      {"'' x", {"", "x"}},
      {"ab'cd x", {"ab'cd", "x"}},      // a quote inside an unquoted text is a character
      {"'ab\ncd' x", {"abcd", "x"}},    // a quoted text goes on over the record end
      {"'ab\r\ncd' x", {"abcd", "x"}},  // whose carriage return goes with it: Windows files
      {"ab\n,cd", {"ab", "cd"}},
      {"2*ab", {"ab", "ab"}},
      {"2*'a b'", {"a b", "a b"}},
      {"\n  farm,  forest", {"farm", "forest"}},
  };
  for (const TextCase& c : cases) {
    StringSource src(c.text);
    std::string a, b;
    EXPECT_EQ(try_read_list(src, a, b), IoStatus::ok) << c.text;
    EXPECT_EQ((std::vector<std::string>{a, b}), c.expected) << c.text;
  }
}

TEST(ListReader, AQuotedTextMustEndAtASeparator) {
  StringSource src("'ab'x y");
  std::string a;
  ListReader r(src);
  r >> a;
  EXPECT_EQ(r.status(), IoStatus::error);
  EXPECT_EQ(a, "");
}

TEST(ListReader, TextTargetsKeepTheirLength) {
  StringSource src("yes 'n' abcdefghij ab '' x");
  char answer = '?', quoted = '?', empty = '?';
  Text<4> cut, padded;
  read_list(src, answer, quoted, cut, padded, empty);
  EXPECT_EQ(answer, 'y');
  EXPECT_EQ(quoted, 'n');
  EXPECT_EQ(cut.str(), "abcd");
  EXPECT_EQ(padded.str(), "ab  ");
  EXPECT_EQ(empty, ' ');
}

TEST(ListReader, NullsLeaveTextsUnchanged) {
  StringSource src(",,/");
  char c = '?';
  Text<3> t("old");
  std::string s = "keep";
  read_list(src, c, t, s);
  EXPECT_EQ(c, '?');
  EXPECT_EQ(t.str(), "old");
  EXPECT_EQ(s, "keep");
}

TEST(ListReader, NumbersAndTextsOnOneRecord) {
  // A class-table line: two names and two numbers.
  StringSource src("crops, crop_land, 3 , 1 extra\nnext\n");
  std::string old_name, new_name;
  int old_class = 0, new_class = 0;
  read_list(src, old_name, new_name, old_class, new_class);
  EXPECT_EQ(old_name, "crops");
  EXPECT_EQ(new_name, "crop_land");
  EXPECT_EQ(old_class, 3);
  EXPECT_EQ(new_class, 1);
}

// ---- the fast path

TEST(ReadValues, ABlockOfRowsOverSeveralRecords) {
  // Two rows of 5 values, each row spread over records the way grid files wrap them.
  StringSource src(
      "1.5 2 -3.25,\n"
      "4e1\t5d-1 ignored\n"
      "  6 , 7 8\r\n"
      "\n"
      "9 10 / rest\n");
  std::vector<float> row1(5, -1), row2(5, -1);
  read_values(src, row1);
  read_values(src, row2);
  EXPECT_EQ(row1, (std::vector<float>{1.5f, 2, -3.25f, 40, 0.5f}));
  EXPECT_EQ(row2, (std::vector<float>{6, 7, 8, 9, 10}));
}

TEST(ReadValues, RepeatsNullsAndSlashes) {
  StringSource src("3*1.5 ,, 2*\n4 5/\n");
  std::vector<float> v(8, -1);
  EXPECT_EQ(try_read_values(src, v), IoStatus::ok);
  EXPECT_EQ(v, (std::vector<float>{1.5f, 1.5f, 1.5f, -1, -1, -1, 4, 5}));
}

TEST(ReadValues, Integers) {
  StringSource src("1 2\n3,4\n5\n, 6\n,7");
  std::vector<int> v(7, 0);
  read_values(src, v);
  EXPECT_EQ(v, (Ints{1, 2, 3, 4, 5, 6, 7}));
  StringSource refused("1 2.5");
  EXPECT_THROW(read_values(refused, v), Stop);
}

TEST(ReadValues, FailuresStopAndLeaveTheRest) {
  StringSource short_src("1 2\n3\n");
  std::vector<float> v(5, -1);
  EXPECT_EQ(try_read_values(short_src, v), IoStatus::end_of_file);
  EXPECT_EQ(v, (std::vector<float>{1, 2, 3, -1, -1}));

  StringSource bad("1 2 x 4 5");
  std::vector<float> w(5, -1);
  EXPECT_EQ(try_read_values(bad, w), IoStatus::error);
  EXPECT_EQ(w, (std::vector<float>{1, 2, -1, -1, -1}));
}

// Asked for finite reals, a read fails at a value that is not one, as the fixed columns do, and
// leaves that value and the later ones unchanged; a value too small for a 4-byte real still
// reads as 0.
TEST(ReadValues, FiniteRealsOnlyRefuseNanInfinityAndValuesBeyondTheRange) {
  const struct {
    const char* text;
    const char* error;  // "" when the read succeeds
    std::vector<float> read;
  } cases[] = {
      {"1 -2.5 3e38", "", {1, -2.5f, 3e38f}},
      {"1 1e-50 /", "", {1, 0, -1}},
      {"1 1e39 3", "bad real value '1e39'", {1, -1, -1}},
      {"1 -1d400 3", "bad real value '-1d400'", {1, -1, -1}},
      {"inf 2 3", "bad real value 'inf'", {-1, -1, -1}},
      {"1 -Infinity 3", "bad real value '-Infinity'", {1, -1, -1}},
      {"1\nnan 3", "bad real value 'nan'", {1, -1, -1}},
      {"1 2*-inf", "bad real value '-inf'", {1, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    StringSource src(c.text);
    std::vector<float> v(3, -1);
    ListReader r(src);
    r.read(v, Reals::finite);
    EXPECT_EQ(r.status(), *c.error ? IoStatus::error : IoStatus::ok);
    EXPECT_EQ(r.error_text(), c.error);
    EXPECT_EQ(v, c.read);
    // Without the request the same text reads whole.
    StringSource again(c.text);
    std::vector<float> any(3, -1);
    EXPECT_EQ(try_read_values(again, any), IoStatus::ok);
  }
}

TEST(ReadValues, AgreesWithTheOneByOneRead) {
  // The same long list read as a block and value by value.
  std::string text;
  for (int i = 0; i < 1000; ++i) {
    text += std::to_string(i * 0.37 - 100);
    text += (i % 9 == 8) ? "\n" : (i % 2 ? ", " : "  ");
  }
  StringSource block_src(text), single_src(text);
  std::vector<float> block(1000), single(1000);
  read_values(block_src, block);
  ListReader r(single_src);
  for (float& v : single) r >> v;
  EXPECT_EQ(r.status(), IoStatus::ok);
  EXPECT_EQ(block, single);
  EXPECT_EQ(block[999], static_cast<float>(999 * 0.37 - 100));
}

// ---- output

TEST(ListLine, Columns) {
  struct Case {
    std::string line, expected;
  };
  const Case cases[] = {
      {list_line(5), "            5"},
      {list_line(-2147483647), "  -2147483647"},
      {list_line(std::int16_t{-32768}), "  -32768"},
      {list_line(std::int16_t{3}), "       3"},
      {list_line(1.5f), "    1.500000    "},
      {list_line(-123.456f), "   -123.4560    "},
      {list_line(0.0f), "    0.000000    "},
      {list_line(1.0e10f), "   0.1000000E+11"},
      {list_line(1.0e-5f), "   0.1000000E-04"},
      {list_line("passed line 1375"), " passed line 1375"},
      {list_line("a", std::string("b"), 'c', Text<4>("de")), " abcde  "},
      {list_line("frame", 3), " frame           3"},
      {list_line("x=", 2.5f, "n=", std::int16_t{7}), " x=   2.500000    n=      7"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.line, c.expected);
}

// Lines written by the million through the compiled line layout read as their list lines, with
// values that take their whole field or overflow it.
TEST(ListLine, CompiledLinesReadAsTheirListLines) {
  const float x = -1.25e-3f, y = 123456789.0f, huge = 3.4e38f;
  const int i = 1, j = -2, k = 2147483647;
  std::string out;
  const CompiledLayout line(list_line_layout(3, 3), 6);
  CompiledWriter w(line, out);
  w << x << y << huge << i << j << k;
  w.finish();
  EXPECT_EQ(out, list_line(x, y, huge, i, j, k) + "\n");
  std::string ints;
  CompiledLayout(list_line_layout(0, 2), 2).append(ints, std::vector<std::int32_t>{-7, 0});
  EXPECT_EQ(ints, list_line(-7, 0) + "\n");
  std::string reals;
  CompiledLayout(list_line_layout(1, 0), 1).append(reals, std::vector<float>{0.5f});
  EXPECT_EQ(reals, list_line(0.5f) + "\n");
}

}  // namespace
}  // namespace zel
