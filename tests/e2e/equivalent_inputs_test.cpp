// Inputs that say the same thing give the same outputs: Windows line ends, a byte-order mark,
// tabs or commas in place of blanks and grid rows split over several lines change no byte of any
// file a run writes, for the bundled example and for a generated map.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mapgen/mapgen.h"
#include "support/run_zel.h"
#include "support/strings.h"

namespace zel {
namespace {

struct SetUp {
  std::string map, answers, typed;
  std::map<std::string, std::string> others = {};  // further inputs, used as they stand
};

struct Outputs {
  int status = -1;
  // Every file of the folder but the inputs, the clock stamps left out: runs a second apart
  // stamp their files apart.
  std::map<std::string, std::string> files;
};

Outputs run(const SetUp& in) {
  test::TempDir dir;
  test::write_file("dora.map", in.map);
  test::write_file("zel_responses.txt", in.answers);
  for (const auto& [name, text] : in.others) test::write_file(name, text);
  const test::RunResult r = test::run_zel(in.typed);
  Outputs out{r.status, {}};
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "dora.map" && name != "zel_responses.txt" && !in.others.count(name)) {
      out.files[name] = test::without_clock_stamps(test::read_file(entry.path()));
    }
  }
  return out;
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string token; in >> token;) out.push_back(token);
  return out;
}

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
  std::string out;
  for (std::size_t k = 0; k < parts.size(); ++k) out += (k ? separator : "") + parts[k];
  return out;
}

// A row of grid values (not a comment, a keyword line, a block title or a class name).
bool is_grid_row(const std::string& line) {
  return !line.empty() && line.find_first_not_of("0123456789.-+eE ") == std::string::npos &&
         line.find_first_of("0123456789") != std::string::npos;
}

// The lines that hold values: grid rows, the keyword lines of a map, every line of the answers.
bool holds_values(const std::string& line, bool answers) {
  return answers || is_grid_row(line) || (!line.empty() && line[0] == ':');
}

using Rewrite = std::function<std::string(const std::string& text, bool answers)>;

// Applies `change` to every line that holds values.
Rewrite value_lines(std::function<std::string(const std::string&)> change) {
  return [change](const std::string& text, bool answers) {
    std::string out;
    for (const std::string& line : split_lines(text)) {
      out += (holds_values(line, answers) ? change(line) : line) + "\n";
    }
    return out;
  };
}

const std::vector<std::pair<const char*, Rewrite>>& rewrites() {
  static const std::vector<std::pair<const char*, Rewrite>> all = {
      {"CRLF line ends",
       [](const std::string& text, bool) {
         std::string out;
         for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
         return out;
       }},
      {"a byte-order mark", [](const std::string& text, bool) { return "\xEF\xBB\xBF" + text; }},
      {"tabs for blanks", value_lines([](const std::string& line) {
         std::string out = line;
         for (char& c : out)
           if (c == ' ') c = '\t';
         return out;
       })},
      {"commas for blanks",
       value_lines([](const std::string& line) { return joined(tokens(line), ","); })},
      {"rows split over several lines", value_lines([](const std::string& line) {
         if (!is_grid_row(line)) return line;
         const std::vector<std::string> values = tokens(line);
         const std::size_t half = values.size() / 2;
         if (half == 0) return line;
         return joined({values.begin(), values.begin() + half}, " ") + "\n" +
                joined({values.begin() + half, values.end()}, " ");
       })},
  };
  return all;
}

std::string every_rewrite(std::string text, bool answers) {
  // Line ends last, the byte-order mark after them: each rewrite sees the lines it expects.
  for (std::size_t k : {2, 3, 4, 0, 1}) text = rewrites()[k].second(text, answers);
  return text;
}

std::vector<std::string> names_of(const Outputs& out) {
  std::vector<std::string> names;
  for (const auto& [name, text] : out.files) names.push_back(name);
  return names;
}

void expect_same_files(const Outputs& got, const Outputs& expected) {
  EXPECT_EQ(got.status, 0);
  ASSERT_EQ(names_of(got), names_of(expected));
  for (const auto& [name, text] : expected.files) {
    EXPECT_TRUE(got.files.at(name) == text) << name << " differs";
  }
}

void expect_same_outputs(const SetUp& plain) {
  const Outputs expected = run(plain);
  ASSERT_EQ(expected.status, 0);
  ASSERT_TRUE(expected.files.count("zel_info.txt"));
  for (const auto& [what, rewrite] : rewrites()) {
    SCOPED_TRACE(what);
    expect_same_files(
        run({rewrite(plain.map, false), rewrite(plain.answers, true), plain.typed, plain.others}),
        expected);
  }
  SCOPED_TRACE("all of them at once");
  expect_same_files(run({every_rewrite(plain.map, false), every_rewrite(plain.answers, true),
                         plain.typed, plain.others}),
                    expected);
}

TEST(EquivalentInputs, TheExampleGivesByteIdenticalOutputs) {
  const std::string examples = std::string(ZEL_SOURCE_DIR) + "/examples/";
  expect_same_outputs({test::read_file(examples + "dora.map"),
                       test::read_file(examples + "zel_responses.txt"),
                       test::read_file(examples + "console_answers.txt"),
                       {{"class_combine.csv", test::read_file(examples + "class_combine.csv")},
                        {"dora_par.csv", test::read_file(examples + "dora_par.csv")}}});
}

TEST(EquivalentInputs, AGeneratedMapGivesByteIdenticalOutputs) {
  mapgen::MapOptions o;
  o.xcount = 36;
  o.ycount = 28;
  o.seed = 19;
  const mapgen::GeneratedMap map = mapgen::generate_map(o);
  expect_same_outputs({mapgen::map_file_text(map), mapgen::answers_file_text("dora.map", "NK"),
                       "\ny\n" + test::repeated("n\n", 200)});
}

}  // namespace
}  // namespace zel
