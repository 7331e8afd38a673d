#!/bin/sh
# Regenerates the reference table of the layout engine from gfortran's formatted output:
#
#   tools/layout_table/make_table.sh > tests/data/layout_gfortran.tsv
#
# Run by hand, from anywhere, after changing layout_table.f90; commit the table with the change.
# One case per line, tab separated: the layout, the kind of the values, the values, and the
# records gfortran writes, in double quotes so that trailing blanks show. Records are separated
# by \n inside the quotes; a backslash is written \\.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
gfortran -O0 -o "$work/layout_table" "$here/layout_table.f90" -J "$work"
"$work/layout_table" | awk -F '\t' '
  /^@case\t/ { head = $2 "\t" $3 "\t" $4; text = ""; n = 0; inside = 1; next }
  /^@end$/   { print head "\t\"" text "\""; inside = 0; next }
  inside     { gsub(/\\/, "\\\\"); text = (n++ ? text "\\n" : "") $0 }
'
