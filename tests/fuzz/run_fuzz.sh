#!/usr/bin/env bash
# Fuzzes every target of tests/fuzz for a bounded time: builds the targets with clang (libFuzzer,
# address and undefined-behaviour sanitizers; preset fuzz) and runs each on a working copy of its
# seed corpus and regression inputs. Prints the executions of each target, and exits 1 when a
# target found something, whose input is left under build/fuzz/findings/<target>/. Without
# clang++ or libFuzzer it says so and skips, exiting 0.
#
# usage: tests/fuzz/run_fuzz.sh [SECONDS_PER_TARGET]   (default: $ZEL_FUZZ_SECONDS, else 30)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-${ZEL_FUZZ_SECONDS:-30}}"

skip() {
  echo "run_fuzz.sh: $1: fuzzing skipped"
  exit 0
}
command -v clang++ >/dev/null || skip "clang++ not found"
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
  >"$probe/probe.cpp"
clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" -o "$probe/probe" 2>/dev/null ||
  skip "clang++ cannot link libFuzzer"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

# Absolute paths: the whole-run targets work in another folder, where a finding may stop them.
root=$(pwd)
build="$root/build/fuzz"
mkdir -p "$build/logs"
# The whole-run targets write their files in a private folder of TMPDIR: memory is faster there.
# Smaller allocation records and quarantine than the sanitizer's defaults keep runs quick.
tmp_base="${TMPDIR:-/tmp}"
[ -d /dev/shm ] && [ -w /dev/shm ] && tmp_base=/dev/shm
fuzz_tmp=$(mktemp -d "$tmp_base/zel_fuzz_run.XXXXXX")
trap 'rm -rf "$probe" "$fuzz_tmp"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=5:quarantine_size_mb=64}"
found=()
printf '%-18s %12s  %s\n' target executions result
while read -r name dict; do
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  log="$build/logs/$name.log"
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  seeds=("$root/tests/fuzz/corpus/$name")
  [ -d "$root/tests/fuzz/regressions/$name" ] && seeds+=("$root/tests/fuzz/regressions/$name")
  status=0
  TMPDIR="$fuzz_tmp" "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -dict="$dict" -artifact_prefix="$findings/" -print_final_stats=1 \
    "$work" "${seeds[@]}" </dev/null >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  result=ok
  if [ "$status" -ne 0 ]; then
    result="FINDING: $(ls "$findings" | head -n 1) (log ${log#"$root/"})"
    found+=("$name")
  fi
  printf '%-18s %12s  %s\n' "$name" "${executions:-?}" "$result"
done <"$build/tests/fuzz/targets.txt"

if [ ${#found[@]} -gt 0 ]; then
  echo "run_fuzz.sh: findings in: ${found[*]}" >&2
  exit 1
fi
