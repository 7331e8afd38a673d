#!/usr/bin/env bash
# Installs what the build and the tests need (when missing), builds zel twice (optimised, and with
# address and undefined-behaviour sanitizers) and runs the whole test suite on both builds, then
# fuzzes every reader for a bounded time (ZEL_FUZZ_SECONDS per target, 30 by default; skipped
# without clang). Exits non-zero on any failure or finding.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh --tests
for preset in default asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset"
done
tests/fuzz/run_fuzz.sh
