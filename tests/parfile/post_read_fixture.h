// A parameter set as the sections leave it, ready for the steps after reading: the basin grids of
// the parameter fixture and values that pass every check. Tests set what they are about over it.
#pragma once

#include <string>

#include "model/unit_numbers.h"
#include "parfile/par_read.h"
#include "support/par_fixture.h"
#include "support/passing_parameters.h"
#include "support/temp_dir.h"

namespace zel::test {

struct PostReadFixture : ParFixture {
  explicit PostReadFixture(std::int32_t classcount = 5, std::int32_t nrvr = 2,
                           const std::string& typed = "")
      : ParFixture(classcount, nrvr, typed) {
    set_passing_parameters(s, rt);
  }

  ParRead p{s, rt, unit::par};

  // All the steps after the last section.
  void finish() { finish_reading(p, 2); }
  // What a unit written without being opened holds so far.
  std::string fort(int unit) {
    rt.units.flush_all();
    return read_file("fort." + std::to_string(unit));
  }
};

}  // namespace zel::test
