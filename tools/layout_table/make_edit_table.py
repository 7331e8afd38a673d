#!/usr/bin/env python3
"""Regenerates the rounding table of the edit descriptors that the written files use:

    tools/layout_table/make_edit_table.py > tests/data/output_edits_gfortran.tsv

For every descriptor, 4-byte reals at and beside the values where the last written digit changes
(decimal ties as near as a float gets, exact binary ties such as 0.125 or 2.5), the edges of the
field (the largest value that fits and the next float, for both signs), zero of both signs and
small values that round to zero, each edited by gfortran. One case per line, tab separated: the
descriptor, the value (enough digits to give back the same float) and the field gfortran writes,
in double quotes so that blanks show. Run by hand; commit the table with the change.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

FIXED = ["F5.0", "F5.1", "F5.2", "F5.3", "F6.2", "F6.3", "F7.0", "F7.1", "F7.4", "F8.0", "F8.1",
         "F8.2", "F8.3", "F8.5", "F9.6", "F10.0", "F10.2", "F10.3", "F10.5", "F10.6", "F10.7",
         "F12.3", "F12.5", "F15.5", "F16.6"]
SCALED = ["E10.3", "E12.3", "E12.6", "E12.7", "G12.3"]

PROGRAM = """
program edits
  implicit none
  character(len=16) :: d
  integer(8) :: b
  integer(4) :: b4
  real(4) :: x
  character(len=40) :: out
  integer :: ios, w
  do
    read (*, *, iostat=ios) d, b
    if (ios /= 0) exit
    if (b > 2147483647_8) then
      b4 = int(b - 4294967296_8, 4)
    else
      b4 = int(b, 4)
    end if
    x = transfer(b4, x)
    write (out, '(' // trim(d) // ')') x
    read (d(2:index(d, '.') - 1), *) w
    write (*, '(A)') '"' // out(1:w) // '"'
  end do
end program
"""


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def bits(x):
    return struct.unpack("I", struct.pack("f", x))[0]


def beside(x, up):
    """The next float above (up) or below x."""
    if x == 0:
        return f32(1e-45) if up else -f32(1e-45)
    b = bits(x) + (1 if (x > 0) == up else -1)
    return struct.unpack("f", struct.pack("I", b))[0]


def with_neighbours(x):
    return [x, beside(x, True), beside(x, False)]


def fixed_cases(desc):
    w, d = map(int, desc[1:].split("."))
    vals = set()
    for m in [0, 1, 9, 99, 12345]:
        for v in with_neighbours(f32((m + 0.5) / 10**d)):
            vals.update([v, -v])
    for t in [0.5, 1.5, 2.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.1875, 0.015625, 0.00390625,
              0.001953125]:
        vals.update([f32(t), f32(-t)])
    vals.update(with_neighbours(f32(10 ** (w - d - 1) - 0.5 / 10**d)))
    if w - d - 2 >= 0:
        vals.update(with_neighbours(f32(-(10 ** (w - d - 2) - 0.5 / 10**d))))
    vals.update([0.0, -0.0, f32(-0.4 / 10**d), f32(1e-30)])
    return vals


def scaled_cases(desc):
    d = int(desc.split(".")[1])
    vals = set()
    for e in [-40, -5, -1, 0, 1, 2, 3, 38]:
        for m in [1, 9, 10**d - 1]:
            try:
                x = f32((m + 0.5) * 10.0 ** (e - d))
            except OverflowError:
                continue
            if x == 0 or math.isinf(x):
                continue
            for v in with_neighbours(x):
                vals.update([v, -v])
    vals.update([0.0, -0.0, f32(0.1), f32(0.0995), f32(0.09995), f32(99.95), f32(999.5),
                 f32(1000.0), f32(1e-38)])
    return vals


def shown(v):
    if v == 0:
        return "-0" if math.copysign(1, v) < 0 else "0"
    return "%.9g" % v


def main():
    cases = []
    for desc in FIXED:
        cases += [(desc, v) for v in sorted(fixed_cases(desc), key=lambda v: (v, math.copysign(1, v)))]
    for desc in SCALED:
        cases += [(desc, v) for v in sorted(scaled_cases(desc), key=lambda v: (v, math.copysign(1, v)))]
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "edits.f90")
        exe = os.path.join(work, "edits")
        with open(src, "w") as f:
            f.write(PROGRAM)
        subprocess.run(["gfortran", "-O0", "-o", exe, src], check=True)
        given = "".join("%s %d\n" % (d, bits(v)) for d, v in cases)
        fields = subprocess.run([exe], input=given, capture_output=True, text=True,
                                check=True).stdout.split("\n")[:-1]
    if len(fields) != len(cases):
        sys.exit("gfortran wrote %d fields for %d cases" % (len(fields), len(cases)))
    for (desc, v), field in zip(cases, fields):
        print("%s\t%s\t%s" % (desc, shown(v), field))


if __name__ == "__main__":
    main()
