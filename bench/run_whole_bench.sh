#!/usr/bin/env bash
# Times the whole program on generated maps, in interleaved pairs.
#
#   bench/run_whole_bench.sh [SIZE ...]             zel beside the I/O floor (bench/io_floor.cpp)
#   bench/run_whole_bench.sh --old OLD_ZEL [SIZE ...] zel beside another build of it
#
# SIZE is COLSxROWS: by default 1000x1000 2000x2000 beside the floor, 2000x2000 beside an old build.
# Environment: PAIRS (pairs per map, default 5), SEED (map seed, default 1), CLASSES (land-cover
# classes, default 5), BENCH_DIR (work folder, default build/whole-bench).
#
# For each size it writes a map and its answers file with the mapgen tool, adds the class table and
# the console answers of the bundled example, and runs PAIRS pairs, the two of a pair one after the
# other, each from the set-up alone (the files of the run before removed).
#
# Beside the floor it prints, per size: the median time of zel and of the floor and their ratio;
# the median processor time of zel (user and system, steadier than the wall time on a busy machine);
# the peak resident memory of zel (GNU time) beside the bytes its arrays held at most at once and
# the bytes they allocated in all (reported by zel through ZEL_ARRAY_BYTES), with the ratio of the
# peak to the array bytes allocated; and the bytes zel wrote (its files and console output) per
# cell. The floor reads the same map with std::from_chars and writes the same number of bytes with
# std::to_chars. With two or more sizes it ends with the growth of zel's median time (wall and
# processor) from the first size to the last.
#
# Beside an old build it prints the median time of each, the speed-up (old / new) and the median
# processor time of each; each build runs first in every other pair, and every run starts once the
# files of the run before are on the disk.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

old=""
if [ "${1:-}" = "--old" ]; then
  old=$(realpath "$2")
  shift 2
fi
sizes=("$@")
if [ ${#sizes[@]} -eq 0 ]; then
  if [ -n "$old" ]; then sizes=(2000x2000); else sizes=(1000x1000 2000x2000); fi
fi
pairs=${PAIRS:-5}
seed=${SEED:-1}
classes=${CLASSES:-5}
work=$(realpath -m "${BENCH_DIR:-build/whole-bench}")

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zel zel_mapgen_tool io_floor >/dev/null
zel="$root/build/default/zel"
mapgen="$root/build/default/mapgen"
floor="$root/build/default/bench/io_floor"
[ -x /usr/bin/time ] || {
  echo "GNU time (/usr/bin/time) is needed for the peak memory" >&2
  exit 1
}

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.3f\n", b - a }'; }

# Removes what a run left, keeping the set-up.
clean() {
  find "$1" -maxdepth 1 -type f ! -name dora.map ! -name zel_responses.txt \
    ! -name console_answers.txt ! -name class_combine.csv -delete
}

# Runs zel binary $1 in folder $2; prints "seconds peak_kB cpu_seconds"; stops the script when the
# run fails.
run_zel() {
  clean "$2"
  # The files of the run before are still being written back to the disk: that work would fall
  # into this run's time, so that the second run of every pair paid for the first.
  sync
  local start status=0 secs
  start=$(now)
  (cd "$2" && ZEL_ARRAY_BYTES="$2/../array_bytes" /usr/bin/time -f "%M %U %S" -o "$2/../peak" \
    "$1" <console_answers.txt >"$2/../console" 2>&1) || status=$?
  secs=$(since "$start")
  if [ "$status" -ne 0 ]; then
    echo "zel ($1) ended with status $status in $2; see $2/../console" >&2
    exit 1
  fi
  echo "$secs $(awk '{ print $1, $2 + $3 }' "$2/../peak")"
}

# The bytes of the files a run wrote in folder $1 and of its console output.
bytes_written() {
  local files
  files=$(find "$1" -maxdepth 1 -type f ! -name dora.map ! -name zel_responses.txt \
    ! -name console_answers.txt ! -name class_combine.csv -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f\n", s }')
  echo $((files + $(stat -c %s "$1/../console")))
}

first_median=""
if [ -n "$old" ]; then
  printf '%-10s %8s %8s %8s %9s %9s\n' size "old s" "new s" "speed-up" "old cpu s" "new cpu s"
else
  printf '%-10s %8s %8s %8s %7s %7s %9s %9s %9s %7s %9s\n' size "zel s" "floor s" "ratio" "cpu s" \
    "peak MB" "arrays MB" "held MB" "peak/arr" "B/cell" "MB out"
fi
for size in "${sizes[@]}"; do
  cols=${size%x*}
  rows=${size#*x}
  cells=$((cols * rows))
  dir="$work/$size"
  rm -rf "$dir"
  mkdir -p "$dir/run"
  "$mapgen" --quiet --size "$size" --seed "$seed" --classes "$classes" \
    --answers "$dir/run/zel_responses.txt" "$dir/run/dora.map"
  cp examples/console_answers.txt examples/class_combine.csv "$dir/run/"
  first=()
  second=()
  peaks=()
  cpus=()
  old_cpus=()
  for ((i = 1; i <= pairs; i++)); do
    if [ -n "$old" ]; then
      # Each build runs first in every other pair.
      order=("$old" "$zel")
      [ $((i % 2)) -eq 0 ] && order=("$zel" "$old")
      for bin in "${order[@]}"; do
        read -r secs peak cpu <<<"$(run_zel "$bin" "$dir/run")"
        if [ "$bin" = "$old" ]; then
          first+=("$secs")
          old_cpus+=("$cpu")
        else
          second+=("$secs")
          cpus+=("$cpu")
        fi
      done
    else
      out=$(run_zel "$zel" "$dir/run")
      read -r secs peak cpu <<<"$out"
      first+=("$secs")
      peaks+=("$peak")
      cpus+=("$cpu")
      bytes=$(bytes_written "$dir/run")
      clean "$dir/run"
      start=$(now)
      "$floor" "$dir/run/dora.map" "$dir/run/floor.out" "$bytes" >/dev/null
      second+=("$(since "$start")")
    fi
  done
  a=$(printf '%s\n' "${first[@]}" | median)
  b=$(printf '%s\n' "${second[@]}" | median)
  if [ -n "$old" ]; then
    printf '%-10s %8.3f %8.3f %7.2fx %9.2f %9.2f\n' "$size" "$a" "$b" \
      "$(awk -v a="$a" -v b="$b" 'BEGIN { print a / b }')" \
      "$(printf '%s\n' "${old_cpus[@]}" | median)" "$(printf '%s\n' "${cpus[@]}" | median)"
    continue
  fi
  c=$(printf '%s\n' "${cpus[@]}" | median)
  [ -n "$first_median" ] || first_median="$a:$cells:$size:$c"
  peak_kb=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1)
  read -r held all <"$dir/array_bytes"
  awk -v size="$size" -v a="$a" -v b="$b" -v c="$c" -v peak="$peak_kb" -v all="$all" -v held="$held" \
    -v bytes="$bytes" -v cells="$cells" 'BEGIN {
      mb = 1048576
      printf "%-10s %8.3f %8.3f %7.2fx %7.2f %7.0f %9.0f %9.0f %8.2fx %7.1f %9.0f\n", size, a, b,
        a / b, c, peak * 1024 / mb, all / mb, held / mb, peak * 1024 / all, bytes / cells, bytes / mb }'
  last_median="$a:$cells:$size:$c"
done
if [ -z "$old" ] && [ "${#sizes[@]}" -ge 2 ]; then
  awk -v f="$first_median" -v l="$last_median" 'BEGIN {
    split(f, x, ":"); split(l, y, ":")
    printf "growth from %s to %s: %.2fx the time (%.2fx the processor time) for %.2fx the cells\n",
      x[3], y[3], y[1] / x[1], y[4] / x[4], y[2] / x[2] }'
fi
echo "median of $pairs interleaved pairs; the last run's files are in $work/<size>/run"
[ -n "$old" ] || echo "ratio = zel / floor; peak/arr = peak memory / array bytes allocated in all;" \
  "held = array bytes held at most at once"
