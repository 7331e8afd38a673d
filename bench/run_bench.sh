#!/usr/bin/env bash
# Times whole runs of zel on generated maps of growing size.
#
#   bench/run_bench.sh [SIZE ...]     sizes as COLSxROWS, default 500x500 1000x1000 2000x2000
#
# Environment: RUNS (runs per map, default 3; the median is reported), BENCH_DIR (work folder,
# default build/bench-run), SEED (map seed, default 1).
#
# For each size it builds a map with the mapgen tool, the answers file that goes with it, and the
# class table and the console answers of the bundled example, runs zel RUNS times in that folder
# (the files of the previous run removed first) and prints the median wall time, the seconds per
# million cells and the peak memory (resident set, from GNU time when it is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

runs=${RUNS:-3}
seed=${SEED:-1}
work=${BENCH_DIR:-build/bench-run}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(500x500 1000x1000 2000x2000)

cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zel zel_mapgen_tool >/dev/null
zel="$root/build/default/zel"
mapgen="$root/build/default/mapgen"

gnu_time=""
if [ -x /usr/bin/time ] && /usr/bin/time -f %M true >/dev/null 2>&1; then
  gnu_time=/usr/bin/time
fi

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

mkdir -p "$work"
printf '%-11s %10s %10s %12s %10s %6s  %s\n' size cells seconds s/Mcell "peak MB" status "last line of the run"
for size in "${sizes[@]}"; do
  cols=${size%x*}
  rows=${size#*x}
  dir="$work/$size"
  mkdir -p "$dir"
  "$mapgen" --quiet --size "$size" --seed "$seed" --answers "$dir/zel_responses.txt" "$dir/dora.map"
  cp examples/console_answers.txt examples/class_combine.csv "$dir/"
  times=()
  peaks=()
  status=0
  for ((i = 1; i <= runs; i++)); do
    # Each run starts from the set-up alone, as a user's first run would.
    find "$dir" -maxdepth 1 -type f ! -name dora.map ! -name zel_responses.txt \
      ! -name console_answers.txt ! -name class_combine.csv -delete
    start=$(date +%s.%N)
    status=0
    if [ -n "$gnu_time" ]; then
      (cd "$dir" && "$gnu_time" -f %M -o ../.peak.$size "$zel" <console_answers.txt >../.log.$size 2>&1) || status=$?
      peaks+=("$(tail -n 1 "$work/.peak.$size")")
    else
      (cd "$dir" && "$zel" <console_answers.txt >../.log.$size 2>&1) || status=$?
    fi
    end=$(date +%s.%N)
    times+=("$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')")
  done
  secs=$(printf '%s\n' "${times[@]}" | median)
  cells=$((cols * rows))
  per_million=$(awk -v s="$secs" -v n="$cells" 'BEGIN { print s * 1000000 / n }')
  peak="n/a"
  if [ ${#peaks[@]} -gt 0 ]; then
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -n 1 | awk '{ printf "%.0f", $1 / 1024 }')
  fi
  last=$(grep -v '^[[:space:]]*$' "$work/.log.$size" | tail -n 1 | sed 's/^ *//' | cut -c1-60)
  printf '%-11s %10d %10.3f %12.3f %10s %6d  %s\n' "$size" "$cells" "$secs" "$per_million" "$peak" \
    "$status" "$last"
done
echo
echo "median of $runs runs per map; the files of the last run of each map are in $work/<size>"
