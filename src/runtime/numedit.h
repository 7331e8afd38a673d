// Editing of numbers into fixed-width fields, exactly as gfortran 12 edits them: correctly rounded
// from the exact binary value (ties round half to even), a zero before the point only when the
// field has room for it, the minus sign kept on a negative value that rounds to zero, NaN and
// Infinity spelled as gfortran spells them, and a value too wide for its field shown as asterisks.
// Each function appends exactly w characters to `out`.
#pragma once

#include <cstdint>
#include <string>

namespace zel {

void edit_i(std::string& out, std::int64_t v, int w, int m = -1);   // Iw, Iw.m
void edit_f(std::string& out, double v, int w, int d);              // Fw.d
void edit_e(std::string& out, double v, int w, int d, int e = -1);  // Ew.d, Ew.dEe
void edit_g(std::string& out, double v, int w, int d, int e = -1);  // Gw.d, Gw.dEe
// G of a 4-byte real: gfortran picks fixed or exponent form with single-precision bounds, so a
// float must not be widened to double before it reaches here.
void edit_g(std::string& out, float v, int w, int d, int e = -1);

}  // namespace zel
