#!/usr/bin/env bash
# Runs two builds of zel on the same generated maps and compares every file each run writes.
#
#   bench/compare_outputs.sh OLD_ZEL [NEW_ZEL] [SIZE ...]
#
# OLD_ZEL is the binary to compare against (e.g. a build of main); NEW_ZEL defaults to the
# optimised build of this tree (built first). SIZE is COLSxROWS, default 500x500 2000x2000.
# Environment: SEED (map seed, default 1), CLASSES (land-cover classes, default 5), MAPGEN_OPTS
# (more options of the mapgen tool, e.g. "--no-lake --bankfull"), COMPARE_DIR (work folder,
# default build/compare-run), TYPED (the console lines of the runs, default
# examples/console_answers.txt), CLASS_TABLE (the class table, default examples/class_combine.csv;
# empty for none); paths are from the top of the clone.
#
# For each size it writes a map and its answers file with the mapgen tool, adds the class table and
# the console answers of the bundled example, runs each binary in a folder of its own and compares
# the exit statuses, the console output, the list of files and every file byte for byte. A file
# that differs only in a clock stamp (hh:mm:ss  dd-mm-yyyy) is reported as such and accepted. Exits
# non-zero when anything else differs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

[ $# -ge 1 ] || {
  sed -n '2,16p' "$0"
  exit 2
}
old=$(realpath "$1")
shift
new=""
if [ $# -ge 1 ] && [[ "$1" != *x* ]]; then
  new=$(realpath "$1")
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500x500 2000x2000)
seed=${SEED:-1}
classes=${CLASSES:-5}
work=${COMPARE_DIR:-build/compare-run}

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zel zel_mapgen_tool >/dev/null
[ -n "$new" ] || new="$root/build/default/zel"
mapgen="$root/build/default/mapgen"

# The clock stamps a run writes (the run log's and the tables' time and date, the grid files'
# :CreationDate), replaced by a fixed text.
unstamp() {
  sed -E -e 's/[0-9]{2}:[0-9]{2}:[0-9]{2}  [0-9]{2}-[0-9]{2}-[0-9]{4}/hh:mm:ss  dd-mm-yyyy/g' \
    -e 's/^(:CreationDate +)[0-9]{4}-[0-9]{2}-[0-9]{2}  [0-9]{2}:[0-9]{2}$/\1CCYY-MM-DD  hh:mm/' "$1"
}

failed=0
for size in "${sizes[@]}"; do
  dir="$work/$size"
  rm -rf "$dir"
  mkdir -p "$dir/setup"
  # shellcheck disable=SC2086 # the options are words
  "$mapgen" --quiet --size "$size" --seed "$seed" --classes "$classes" ${MAPGEN_OPTS:-} \
    --answers "$dir/setup/zel_responses.txt" "$dir/setup/dora.map"
  cp "${TYPED:-examples/console_answers.txt}" "$dir/setup/console_answers.txt"
  class_table=${CLASS_TABLE-examples/class_combine.csv}
  [ -z "$class_table" ] || cp "$class_table" "$dir/setup/class_combine.csv"
  for which in old new; do
    cp -r "$dir/setup" "$dir/$which"
    bin=$old
    [ "$which" = new ] && bin=$new
    status=0
    (cd "$dir/$which" && "$bin" <console_answers.txt >../$which.console 2>&1) || status=$?
    echo "$status" >"$dir/$which.status"
  done
  echo "== $size: exit status old $(cat "$dir/old.status"), new $(cat "$dir/new.status")"
  cmp -s "$dir/old.status" "$dir/new.status" || failed=1
  if ! cmp -s "$dir/old.console" "$dir/new.console"; then
    echo "   console output differs"
    failed=1
  fi
  if ! diff <(cd "$dir/old" && ls) <(cd "$dir/new" && ls) >/dev/null; then
    echo "   the runs wrote different files:"
    diff <(cd "$dir/old" && ls) <(cd "$dir/new" && ls) | sed 's/^/   /'
    failed=1
  fi
  same=0
  bytes=0
  for f in "$dir/old"/*; do
    name=$(basename "$f")
    [ -f "$dir/new/$name" ] || continue
    if cmp -s "$f" "$dir/new/$name"; then
      same=$((same + 1))
    elif cmp -s <(unstamp "$f") <(unstamp "$dir/new/$name"); then
      echo "   $name: identical but for the clock stamp"
    else
      echo "   $name DIFFERS: $(cmp "$f" "$dir/new/$name" 2>&1 | head -n 1)"
      failed=1
    fi
    bytes=$((bytes + $(stat -c %s "$f")))
  done
  echo "   $same files identical byte for byte; $bytes bytes in the folder"
done
if [ "$failed" -eq 0 ]; then
  echo "all outputs match"
else
  echo "OUTPUTS DIFFER"
fi
exit "$failed"
