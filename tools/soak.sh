#!/usr/bin/env bash
# Loads, drives and unloads the real Wordpluck.dll many times in one process, for each architecture
# (32-bit and 64-bit), under Wine and Xvfb, and prints the process's handles, memory and GDI and USER
# objects along the way:
#   tools/soak.sh [CYCLES] [--load-only]      (1000 cycles by default)
# Fails when, after cycle 100, the handles or the GDI or USER objects grow at all, or private or heap
# bytes grow by more than 64 KiB, on either architecture. Writes what each architecture's soak printed
# into docs/measurements.md, section "soak", passed or not. The soak has a Wine prefix of its own
# (build/wineprefix-soak, for both architectures). Configures each build tree that is not there yet, and
# installs what it needs first when run as root on Debian and something is missing. JOBS sets the
# build's parallel jobs (at most 4 by default).
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/measurements.sh

tools/install-deps.sh test || { echo "soak.sh: installing the dependencies failed" >&2; exit 1; }

jobs=${JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
for preset in windows windows64; do
  echo "== $preset soak" | tee -a "$output"
  cmake --preset "$preset" >/dev/null || { echo "soak.sh: configuring $preset failed" >&2; exit 1; }
  cmake --build --preset "$preset" -j "$jobs" --target soak >/dev/null ||
    { echo "soak.sh: building the soak ($preset) failed" >&2; exit 1; }
  # Through a pipe, so that the program's output is a pipe whether or not this runs in a terminal.
  tools/wine-run.sh --prefix build/wineprefix-soak "build/$preset/bin/soak.exe" "$@" | tee -a "$output"
  if [ "${PIPESTATUS[0]}" -ne 0 ]; then
    echo "soak.sh: the $preset soak failed" >&2
    status=1
  fi
done
record_measurements soak "Soak (tools/soak.sh${*:+ $*})" "$output"
exit $status
