// What the steps after reading the parameter file need of a model state: the grids of the basin
// with their river classes, and parameter values that pass every check. A test sets what it is
// about over these.
#pragma once

#include <cstdint>

#include "model/model_state.h"
#include "parfile/parfile.h"
#include "runtime/runtime.h"

namespace zel::test {

// na grids on a grid of three columns, filled from the south-west row by row; the last grid is
// the outlet (river class 0), the basin grids take the river classes 1..nrvr in turn. The per-grid
// river parameters are allocated as the main program does.
inline void set_basin_grids(ModelState& s) {
  for (Array1<std::int32_t>* a : {&s.YYY, &s.XXX, &s.IBN}) a->allocate(s.na);
  for (Array1<float>* a : {&s.FLZ, &s.PWR, &s.R1N, &s.R2N, &s.MNDR, &s.AA2, &s.AA3, &s.AA4,
                           &s.THETA, &s.WIDEP, &s.KCOND, &s.POOL, &s.RLAKE}) {
    a->allocate(s.na);
  }
  for (std::int32_t n = 1; n <= s.na; ++n) {
    s.YYY(n) = (n - 1) / 3 + 1;
    s.XXX(n) = (n - 1) % 3 + 1;
    s.IBN(n) = n <= s.naa && s.nrvr > 0 ? 1 + (n - 1) % s.nrvr : 0;
  }
  s.ydelta = 1000.0f;
}

// Allocates the parameter set and gives it values that every check after reading accepts:
// positive coefficients with a water class (classcount - 1) of negative ones, coefficients a7, a9
// and a10 in their ranges, positive porosities and width/depth ratios.
inline void set_passing_parameters(ModelState& s, Runtime& rt) {
  allocate_parameter_set(s, rt);
  ParameterSet& p = s.par;
  for (std::int32_t i = 1; i <= s.classcount; ++i) {
    const bool water = i == s.classcount - 1;
    p.AK(i) = water ? -1.0f : 10.0f;
    p.AKFS(i) = water ? -1.0f : 8.0f;
    p.FPET(i) = 1.0f;
    p.FTALL(i) = 1.0f;
    p.FFCAP(i) = 0.1f;
    p.SPORE(i) = 0.3f;
  }
  for (std::int32_t i = 1; i <= s.nrvr; ++i) {
    p.FLZ_O(i) = 1.0e-5f;
    p.PWR_O(i) = 2.0f;
    p.WIDEP_O(i) = 20.0f;
  }
  p.a7 = 0.9f;
  p.a9 = 0.333f;
  p.a10 = 1.0f;
  p.tempa3 = 50.0f;
}

}  // namespace zel::test
