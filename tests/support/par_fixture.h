// A model state ready for the parameter-file reader: the counts the main program sets before the
// call, the arrays it allocates, and the file named in FLN(2) written into the working folder.
#pragma once

#include <cstdint>
#include <string>

#include "model/unit_numbers.h"
#include "parfile/parfile.h"
#include "support/passing_parameters.h"
#include "support/state_fixture.h"
#include "support/temp_dir.h"

namespace zel::test {

inline const std::string kParFile = "par.csv";
// The realistic parameter file of five land-cover classes and two river classes.
inline const std::string kFiveClassesFile = ZEL_TEST_DATA "/parfile/five_classes_two_rivers.csv";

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
  // Reads the file into a parameter set whose values no line of the file sets pass the checks
  // after reading.
  void read() {
    set_passing_parameters(s, rt);
    read_par_parser(s, rt, unit::par, 2);
  }
};

}  // namespace zel::test
