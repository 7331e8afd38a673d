#!/usr/bin/env bash
# Installs, with apt-get, what building zel needs and is not on this machine yet. With --tests it
# also installs what the tests and benchmarks need. Nothing is installed when all is there, so the
# script costs nothing on a machine that has run it once. Debian and Ubuntu only. Not run as root,
# it installs through sudo; without sudo it prints the command to run as root and exits with 1.
set -euo pipefail

tests=0
[ "${1:-}" = "--tests" ] && tests=1

need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
if [ "$tests" -eq 1 ]; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
  # clang and its runtime libraries for the fuzz targets (libFuzzer, sanitizers)
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a" >/dev/null ||
    need+=(libclang-rt-dev)
  # GNU time, for the peak memory of the whole-run benchmark
  [ -x /usr/bin/time ] || need+=(time)
fi

[ ${#need[@]} -eq 0 ] && exit 0

if [ "${ZEL_INSTALL_DRY_RUN:-0}" = 1 ]; then
  echo "would install: ${need[*]}"
  exit 0
fi
if ! command -v apt-get >/dev/null; then
  echo "missing: ${need[*]}; install them with your system's package manager" >&2
  exit 1
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "missing: ${need[*]}" >&2
    echo "run as root, then run this command again:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${need[*]}" >&2
    exit 1
  fi
  sudo_cmd=(sudo)
fi
echo "installing: ${need[*]}"
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${need[@]}"
