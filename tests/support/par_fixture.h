// A model state ready for the parameter-file reader: the counts the main program sets before the
// call, the arrays it allocates, and the file named in FLN(2) written into the working folder.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "parfile/parfile.h"
#include "support/passing_parameters.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace zel::test {

inline const std::string kParFile = "par.csv";
// The realistic parameter file of five land-cover classes and two river classes.
inline const std::string kFiveClassesFile = ZEL_TEST_DATA "/parfile/five_classes_two_rivers.csv";

// The realistic file with whole lines changed: each change replaces the first line that begins
// with its key.
inline std::string five_classes_file(
    const std::vector<std::pair<std::string, std::string>>& changes = {}) {
  std::string text = read_file(kFiveClassesFile);
  for (const auto& [key, line] : changes) {
    const std::size_t at = text.starts_with(key) ? 0 : text.find("\n" + key);
    if (at == std::string::npos) throw std::logic_error("no line begins with " + key);
    const std::size_t begin = at == 0 ? 0 : at + 1;
    text.replace(begin, text.find('\n', begin) - begin, line);
  }
  return text;
}

// A file of one section, between its markers.
inline std::string section_file(Section section, const std::vector<std::string>& body) {
  const SectionInfo& info = section_info(section);
  std::string text = std::string(info.open) + "\n";
  for (const std::string& line : body) text += line + "\n";
  return text + std::string(info.close) + "\n";
}

// The reader's section steps, in the order it runs them.
using SectionStep = void (*)(ParRead&);
inline constexpr SectionStep kSectionSteps[] = {
    read_global_section,
    read_routing_section,
    read_hydrological_section,
    read_snow_section,
    read_interception_section,
    check_water_ftall,
    read_monthly_evap_section,
    read_optimization_sections,
    read_hydrological_and_global_snow_limits,
    read_snow_routing_and_global_limits,
};

struct ParFixture : StateFixture {
  // `typed` is what the user types on the console.
  explicit ParFixture(std::int32_t classcount = 5, std::int32_t nrvr = 2,
                      const std::string& typed = "")
      : StateFixture(typed) {
    s.classcount = classcount;
    s.nrvr = nrvr;
    s.na = 9;
    s.naa = 8;
    s.iopt = -1;  // no command-line argument
    s.FLN.allocate(601);
    s.FLN(2) = kParFile;
    s.RIVTYPE.allocate(s.na);
    s.par.NSDC.allocate(classcount > 0 ? classcount : 0);
    s.par.SNOCAP.allocate(classcount > 0 ? classcount : 0);
    s.par.IDUMP.allocate(classcount > 0 ? classcount : 0);
    set_basin_grids(s);
  }

  void write_par(const std::string& text) { write_file(kParFile, text); }
  void read() { read_par_parser(s, rt, unit::par, 2); }
  // The reader's first steps: the parameter set allocated and the file loaded, ready for its
  // sections (a test of one section runs the sections up to it).
  ParRead load() {
    allocate_parameter_set(s, rt);
    ParRead p(s, rt, unit::par);
    open_and_load(p, 2);
    return p;
  }
  // The reader's steps up to and including the section step `last`.
  ParRead read_through(SectionStep last) {
    ParRead p = load();
    for (SectionStep step : kSectionSteps) {
      step(p);
      if (step == last) break;
    }
    return p;
  }
};

}  // namespace zel::test
