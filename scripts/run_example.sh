#!/usr/bin/env bash
# Installs what building zel needs (when missing), builds the program and the map generator (which
# needs nothing more), and runs the program on the bundled example set-up, in a copy of examples/
# under build/. The console answers of examples/console_answers.txt are typed one at a time, each
# when zel waits for it, and shown after its prompt, so the log reads like a person answering at
# the console. The files the run writes are listed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target zel zel_mapgen_tool
zel="$(pwd)/build/release/zel"
work=build/example-run
rm -rf "$work"
mkdir -p "$work"
cp -r examples/. "$work"/
cd "$work"
answers=console_answers.txt
[ -f "$answers" ] || answers=/dev/null

# True once process $1 is blocked reading its standard input (Linux: /proc/PID/syscall shows the
# read system call, number 0, on descriptor 0); false when it has ended.
waiting_for_input() {
  local call fd
  while kill -0 "$1" 2>/dev/null; do
    read -r call fd _ <"/proc/$1/syscall" 2>/dev/null || true
    [ "$call" = 0 ] && [ "$fd" = 0x0 ] && return 0
    sleep 0.005
  done
  return 1
}

# The characters process $1 has read so far, to tell when it has taken a typed line.
chars_read() { sed -n 's/^rchar: //p' "/proc/$1/io" 2>/dev/null || echo 0; }

status=0
if [ -r /proc/self/syscall ]; then
  rm -f console.fifo
  mkfifo console.fifo
  "$zel" <console.fifo &
  pid=$!
  exec 3>console.fifo
  while IFS= read -r line || [ -n "$line" ]; do
    waiting_for_input "$pid" || break
    before=$(chars_read "$pid")
    printf '%s\n' "$line"
    printf '%s\n' "$line" >&3
    while kill -0 "$pid" 2>/dev/null && [ "$(chars_read "$pid")" = "$before" ]; do sleep 0.005; done
  done <"$answers"
  exec 3>&-
  wait "$pid" || status=$?
  rm -f console.fifo
else
  "$zel" <"$answers" || status=$?
fi
echo
echo "exit status: $status"
echo "files in $(pwd):"
ls -l
exit "$status"
