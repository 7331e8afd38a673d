#!/usr/bin/env bash
# Builds zel and runs it on the bundled example set-up, in a copy of examples/ under build/, with
# the console answers scripted. The files the run writes are listed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target zel
work=build/example-run
rm -rf "$work"
mkdir -p "$work"
cp -r examples/. "$work"/
cd "$work"
answers=console_answers.txt
[ -f "$answers" ] || answers=/dev/null
status=0
../default/zel < "$answers" || status=$?
echo
echo "exit status: $status"
echo "files in $(pwd):"
ls -l
exit "$status"
