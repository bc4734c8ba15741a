#!/usr/bin/env bash
# Loads, drives and unloads the real Wordpluck.dll many times in one process, for each architecture
# (32-bit and 64-bit), under Wine and Xvfb, and prints the process's handles, memory and GDI and USER
# objects along the way:
#   tools/soak.sh [CYCLES] [--load-only]      (1000 cycles by default)
# Fails when, after cycle 100, the handles or the GDI or USER objects grow at all, or private or heap
# bytes grow by more than 64 KiB, on either architecture.
set -uo pipefail
cd "$(dirname "$0")/.."

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
status=0
for preset in windows windows64; do
  echo "== $preset soak"
  cmake --preset "$preset" >/dev/null || exit 1
  cmake --build --preset "$preset" -j "$jobs" --target soak >/dev/null || exit 1
  # Through a pipe, so that the program's output is a pipe whether or not this runs in a terminal.
  tools/wine-run.sh --prefix "build/$preset/wineprefix" "build/$preset/bin/soak.exe" "$@" | cat
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
done
exit $status
