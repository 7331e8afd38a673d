#!/usr/bin/env bash
# scripts/install_deps.sh run by an ordinary user on a machine without sudo, with nothing of the
# build installed: it must name what is missing and the command to run as root, exit with 1, and
# never call apt-get itself. The script runs from a copy in a temporary folder: the user it runs
# as may not enter the folder of the clone (a clone in root's home is only root's).
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
chmod 755 "$tmp"
trap 'rm -rf "$tmp"' EXIT

# A PATH that holds only what the script needs to run; no cmake, ninja, g++ or sudo.
mkdir "$tmp/bin"
for tool in bash id; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
printf '#!/bin/sh\necho "apt-get called: $*" >&2\nexit 99\n' >"$tmp/bin/apt-get"
chmod 755 "$tmp/bin/apt-get"
cp "$top/scripts/install_deps.sh" "$tmp/install_deps.sh"
chmod 755 "$tmp/install_deps.sh"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
status=0
cd "$tmp"
"${as_user[@]}" env -i PATH="$tmp/bin" /bin/bash "$tmp/install_deps.sh" \
  >"$tmp/out" 2>"$tmp/err" || status=$?

fail() {
  echo "$1" >&2
  echo "--- stdout:" >&2
  cat "$tmp/out" >&2
  echo "--- stderr:" >&2
  cat "$tmp/err" >&2
  exit 1
}
[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
grep -qx "missing: cmake ninja-build g++" "$tmp/err" || fail "the missing packages are not named"
grep -qx "  apt-get update && apt-get install -y --no-install-recommends cmake ninja-build g++" \
  "$tmp/err" || fail "no command to run as root"
! grep -q "apt-get called" "$tmp/err" || fail "apt-get was run"
echo "ok"
