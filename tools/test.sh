#!/usr/bin/env bash
# Runs every test: the core's unit tests natively with AddressSanitizer and UBSan, then, for each
# architecture (32-bit and 64-bit), the Windows build's unit, Win32 and end-to-end tests under Wine and
# Xvfb. Installs what it needs first when run as root on Debian and something is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh test
jobs=$(nproc)

echo "== layers"
tools/check-includes.sh

echo "== native build (sanitizers)"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
ctest --preset native -j "$jobs"

for preset in windows windows64; do
  echo "== $preset build (under Wine)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  # One program at a time: the Wine prefix's clipboard and message queues are shared.
  ctest --preset "$preset"
done
