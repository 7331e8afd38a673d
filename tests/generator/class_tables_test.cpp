#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "generator/class_fixture.h"
#include "generator/map_fixture.h"
#include "generator/phases.h"
#include "runtime/freeform.h"

namespace zel {
namespace {

using test::cell_classes;
using test::lines;
using test::map_with_classes;
using test::MapRun;
using test::stop_of;
using test::write_file;

// Four classes; the north-west cell holds forest 50, crops 20, water 20 and impervious 10.
std::string four_class_map() {
  return map_with_classes({{"forest", {"50 40 30 0", "40 30 20 0", "30 20 10 0"}},
                           {"crops", {"20 20 20 0", "20 20 20 0", "20 20 20 0"}},
                           {"water", {"20 30 40 0", "30 40 50 0", "40 50 60 0"}},
                           {"impervious", {"10 10 10 0", "10 10 10 0", "10 10 10 0"}}},
                          "0.0");
}

const std::string kCsvTitles = "table_of_classes,2\nmap name,new name,old,new,class\n";
// Forest and crops merged into class 1; the last line's name of a class stays.
const std::string kMergeLines =
    "forest,Forest,1,1,trees\ncrops,Crops,2,1,vegetation\nwater,Water,3,2,water\n"
    "impervious,Imperv,4,3,urban\n";

std::vector<std::string> names(const ModelState& s) {
  std::vector<std::string> r;
  for (int k = 1; k <= s.ntype + 1; ++k) r.emplace_back(s.CLASS_NAME(k).trimmed());
  return r;
}

TEST(ClassTables, ATableRegroupsTheClassesOfTheMap) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<float> north_west;  // the new classes of the north-west cell
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"a version 2 csv that merges two classes",
       {{"class_combine.csv", kCsvTitles + kMergeLines}},
       {70, 20, 10},
       {"vegetation", "water", "urban"}},
      {"an old class 0 names its new class but adds nothing",
       {{"class_combine.csv", kCsvTitles + "forest,Forest,1,1,forest\ncrops,Crops,2,1,forest\n"
                                           "water,Water,3,2,water\nnone,None,0,2,lake\n"
                                           "impervious,Imperv,4,3,urban\n"}},
       {70, 20, 10},
       {"forest", "lake", "urban"}},
      {"the version 1 txt table",
       {{"class_combine.txt", "1 1 trees\n2 1 vegetation\n3 2 water\n4 3 urban\n"}},
       {70, 20, 10},
       {"vegetation", "water", "urban"}},
      {"with both tables the csv is used",
       {{"class_combine.csv", kCsvTitles + kMergeLines},
        {"class_combine.txt", "1 1 a\n2 2 b\n3 3 c\n4 4 d\n"}},
       {70, 20, 10},
       {"vegetation", "water", "urban"}},
      {"a bad line before the good ones neither shifts nor ends the regrouping",
       {{"class_combine.csv", kCsvTitles + "mixed forest,Forest,1,1,trees\n" + kMergeLines}},
       {70, 20, 10},
       {"vegetation", "water", "urban"}},
      {"a table that keeps the classes",
       {{"class_combine.csv", kCsvTitles + "a,a,1,1,forest\nb,b,2,2,crops\nc,c,3,3,water\n"
                                           "d,d,4,4,impervious\n"}},
       {50, 20, 20, 10},
       {"forest", "crops", "water", "impervious"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MapRun run(four_class_map());
    for (const auto& [file, text] : c.files) write_file(file, text);
    test::read_and_regroup(run);
    const ModelState& s = run.s();
    EXPECT_EQ(s.ntype + 1, static_cast<int>(c.north_west.size()));
    EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 1, s.ntype + 1), c.north_west);
    EXPECT_EQ(names(s), c.names);
  }
}

// The sums of the regrouping take a plane for each new class, however many lines the table has:
// 100,000 lines of old class 0 add nothing and ask for no grid of the map.
TEST(ClassTables, ALongTableSizesNoMoreThanItsNewClasses) {
  MapRun run(four_class_map());
  std::string table = kCsvTitles + kMergeLines;
  for (int n = 0; n < 100000; ++n) table += "none,None,0,1,trees\n";
  write_file("class_combine.csv", table);
  test::read_and_regroup(run);
  const ModelState& s = run.s();
  EXPECT_EQ(s.combine_count, 100004);
  EXPECT_EQ(s.ACLASS_COMB.dim3(), 3);
  EXPECT_EQ(cell_classes(s.ACLASS_READ, 3, 1, s.ntype + 1), (std::vector<float>{70, 20, 10}));
}

// The counting pass lists every data line, the bad one included, and the regrouping pass logs the
// map's classes from the south and the new ones from the north.
TEST(ClassTables, TheRegroupingIsShownAndLogged) {
  MapRun run(four_class_map());
  write_file("class_combine.csv", kCsvTitles + "mixed forest,Forest,1,1,trees\n" + kMergeLines);
  test::read_and_regroup(run);
  const std::string shown = run.shown();
  EXPECT_NE(
      shown.find(lines(
          {list_line("class_combine_version ", 2), "", " Version 2 of the class_combine file found",
           " Error in version 2 class_combine.csv file", " Check there are no blanks in the names",
           list_line("Last looked at data line #", 1), "", list_line(0, 0), list_line(1, 1),
           list_line(2, 1), list_line(3, 2), list_line(4, 3), "",
           " In class_combine.csv:", list_line("classes found =", 4, "new_class_count=", 3), ""})),
      std::string::npos)
      << shown;
  EXPECT_NE(
      shown.find(lines({list_line("There will be", 4, " classes in the shd file"),
                        list_line(fit("table_of_classes", 50)), list_line(fit("map", 50)),
                        list_line(1, 1, fit("trees", 20)), list_line(2, 1, fit("vegetation", 20)),
                        list_line(3, 2, fit("water", 20)), list_line(4, 3, fit("urban", 20)), "",
                        " End of map file reached and classes combined", ""})),
      std::string::npos)
      << shown;
  // Four good lines for four map classes: no count warning.
  EXPECT_EQ(shown.find("LOOKS LIKE THERE MAY NOT BE"), std::string::npos);
  EXPECT_NE(shown.find("waiting....."), std::string::npos);
  const std::string log = run.file("zel_info.txt");
  EXPECT_NE(log.find(lines({" old_class  new_class (assigned)", list_line(0, 0), list_line(1, 1),
                            list_line(2, 1), list_line(3, 2), list_line(4, 3), "    Classes read:",
                            list_line("                            class no", 1),
                            "  30.  20.  10.   0.", "  40.  30.  20.   0.", "  50.  40.  30.   0.",
                            list_line("                            class no", 2)})),
            std::string::npos)
      << log;
  EXPECT_NE(log.find(lines({list_line("There will be", 4, " classes in the shd file"), "",
                            " New class count classes",
                            list_line("                         newclass no", 1),
                            "  70.  60.  50.   0.", "  60.  50.  40.   0.", "  50.  40.  30.   0.",
                            list_line("                         newclass no", 2)})),
            std::string::npos)
      << log;
}

TEST(ClassTables, TheVersion1TableIsCountedWithoutEchoingItsLines) {
  MapRun run(four_class_map());
  write_file("class_combine.txt",
             "1 1 trees\n2 1 vegetation\nthree 2 water\n3 2 water\n4 3 urban\n");
  test::read_and_regroup(run);
  EXPECT_NE(run.shown().find(lines({"", " Version 1 of the class_combine file found", "",
                                    " In class_combine.txt:", list_line("classes found =", 4),
                                    list_line("new_class_count=", 3), ""})),
            std::string::npos)
      << run.shown();
  EXPECT_EQ(cell_classes(run.s().ACLASS_READ, 3, 1, 3), (std::vector<float>{70, 20, 10}));
}

// What the class phases make of the four-class map with a class table.
struct Outcome {
  std::int32_t combine_count = 0;
  std::vector<std::vector<std::vector<float>>> fractions;  // per class, rows north first
  std::vector<std::string> names;
  std::string shown;
  bool warned = false;  // of a count of good lines other than the map's class count
};

Outcome run_with_table(const std::string& file, const std::string& text) {
  MapRun run(four_class_map());
  write_file(file, text);
  test::run_class_phases(run);
  const ModelState& s = run.s();
  Outcome o{s.combine_count,
            {},
            names(s),
            run.shown(),
            run.shown().find("LOOKS LIKE THERE MAY NOT BE") != std::string::npos};
  for (int k = 1; k <= s.ntype + 1; ++k) o.fractions.push_back(test::class_rows(s, s.ACLASS_3D, k));
  return o;
}

const std::string kTxtLines = "1 1 trees\n2 1 vegetation\n3 2 water\n4 3 urban\n";

// A spreadsheet with a spare column exports an empty row as a line of commas. Such a line is
// passed over like an empty line: the class fractions are those of the table without it, and the
// count of good lines still matches the map's classes, so no count warning appears.
TEST(ClassTables, ALineOfEmptyFieldsIsPassedOverLikeAnEmptyLine) {
  struct Case {
    const char* name;
    std::string file, text, with_spare_lines;
  };
  const std::vector<Case> cases = {
      {"commas after the last line", "class_combine.csv", kCsvTitles + kMergeLines,
       kCsvTitles + kMergeLines + ",,,,,\n"},
      {"blanks, tabs and a carriage return among the commas", "class_combine.csv",
       kCsvTitles + kMergeLines, kCsvTitles + kMergeLines + " , ,\t,, ,\r\n"},
      {"several spare rows, one between two lines", "class_combine.csv", kCsvTitles + kMergeLines,
       kCsvTitles + "forest,Forest,1,1,trees\n,,,,,\ncrops,Crops,2,1,vegetation\n"
                    "water,Water,3,2,water\nimpervious,Imperv,4,3,urban\n,,,,,\n,,,,,\n"},
      {"the older table", "class_combine.txt", kTxtLines, kTxtLines + ",,\n"},
      {"the older table, between two lines", "class_combine.txt", kTxtLines,
       "1 1 trees\n2 1 vegetation\n , \n3 2 water\n4 3 urban\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome plain = run_with_table(c.file, c.text);
    const Outcome spare = run_with_table(c.file, c.with_spare_lines);
    EXPECT_EQ(plain.fractions.size(), 3u);
    EXPECT_EQ(spare.combine_count, 4);
    EXPECT_FALSE(spare.warned);
    EXPECT_EQ(spare.fractions, plain.fractions);
    EXPECT_EQ(spare.names, plain.names);
  }
}

// A row that keeps its name but leaves a class number empty (its numbers deleted in a
// spreadsheet, or cut short by a slash) is a failed line, reported by the csv table and counted
// by neither: it never repeats the numbers of the line before it.
TEST(ClassTables, ALineWithoutItsClassNumbersIsAFailedLine) {
  struct Case {
    const char* name;
    std::string file, text, with_bad_line;
  };
  const std::string csv = kCsvTitles + kMergeLines;
  const auto after_crops = [&](const std::string& line) {
    return kCsvTitles + "forest,Forest,1,1,trees\ncrops,Crops,2,1,vegetation\n" + line +
           "\nwater,Water,3,2,water\nimpervious,Imperv,4,3,urban\n";
  };
  const auto after_txt_line_2 = [&](const std::string& line) {
    return "1 1 trees\n2 1 vegetation\n" + line + "\n3 2 water\n4 3 urban\n";
  };
  const std::vector<Case> cases = {
      {"no class numbers", "class_combine.csv", csv, after_crops(",,,,crops")},
      {"no new class", "class_combine.csv", csv, after_crops("crops,Crops,2,,crops")},
      {"no old class", "class_combine.csv", csv, after_crops("crops,Crops,,1,crops")},
      {"a slash after the old class", "class_combine.csv", csv, after_crops("crops,Crops,2/")},
      {"nulls by a repeat count", "class_combine.csv", csv, after_crops("crops,Crops,2*,crops")},
      {"the older table, no class numbers", "class_combine.txt", kTxtLines,
       after_txt_line_2(",,vegetation")},
      {"the older table, no new class", "class_combine.txt", kTxtLines,
       after_txt_line_2("2,,vegetation")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome plain = run_with_table(c.file, c.text);
    const Outcome bad = run_with_table(c.file, c.with_bad_line);
    EXPECT_EQ(bad.combine_count, 4);
    EXPECT_FALSE(bad.warned);
    EXPECT_EQ(bad.fractions, plain.fractions);
    EXPECT_EQ(bad.names, plain.names);
    if (c.file == "class_combine.csv") {
      // Reported as the third data line, after the crops line; the numbers shown for it are those
      // its read left, the crops line's.
      EXPECT_NE(bad.shown.find(lines({list_line(2, 1), " Error in version 2 class_combine.csv file",
                                      " Check there are no blanks in the names",
                                      list_line("Last looked at data line #", 3), "",
                                      list_line(2, 1), list_line(3, 2)})),
                std::string::npos)
          << bad.shown;
    }
  }
}

// A table that cannot be used stops the run with a message that names the file, the line and the
// value; the class arrays are never written outside their bounds.
TEST(ClassTables, ATableThatCannotBeUsedStopsTheRun) {
  struct Case {
    std::string file, text;
    std::string message;
    std::string shown = {};
  };
  const std::vector<Case> cases = {
      {"class_combine.csv", "table,3\ntitles\n" + kMergeLines,
       "Program aborted: class_combine.csv line 1 gives version 3; only version 2 can be read"},
      {"class_combine.csv", kCsvTitles + "mixed forest,Forest,1,1,trees\n",
       "Program aborted: class_combine.csv has no data line that can be used"},
      {"class_combine.csv", kCsvTitles,
       "Program aborted: class_combine.csv has no data line that can be used"},
      {"class_combine.txt", "one 1 forest\n",
       "Program aborted: class_combine.txt has no data line that can be used"},
      {"class_combine.csv", kCsvTitles + "forest,Forest,1,1,trees\nbig,Big,5,2,big\n",
       "Program aborted: class_combine.csv line 4: old class 5 is above the map's class count 4"},
      {"class_combine.csv", kCsvTitles + "forest,Forest,1,0,none\n",
       "Program aborted: class_combine.csv line 3: new class 0 is not a class from 1 to 4 (the "
       "map's class count)"},
      {"class_combine.txt", "1 1 a\n\n2 5 e\n",
       "Program aborted: class_combine.txt line 3: new class 5 is not a class from 1 to 4 (the "
       "map's class count)"},
      {"class_combine.csv", kCsvTitles + "forest,Forest,1,1\nwater,Water,3,2,water\n",
       "Program aborted: class_combine.csv line 3: the line gives no name for new class 1"},
      {"class_combine.csv", "table\n", "Progran aborted in zel @ 1410",
       lines({list_line("class_combine_version ", 0),
              " Error on first line of the class_combine.csv file",
              list_line("values found", fit("table", 50), 0)})},
      {"class_combine.csv", "table,2\n", "Progran aborted in zel @ 1416",
       lines({" Error on 2nd line of the class_combine.csv file", list_line("iostat = ", -1),
              list_line("values found:  ", fit("table", 50))})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    MapRun run(four_class_map());
    write_file(c.file, c.text);
    Stop stop = stop_of([&] { test::read_and_regroup(run); });
    EXPECT_EQ(stop.what(), c.message);
    EXPECT_EQ(stop.exit_status(), 1);
    EXPECT_NE(run.shown().find(c.shown), std::string::npos) << run.shown();
  }
}

}  // namespace
}  // namespace zel
