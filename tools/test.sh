#!/usr/bin/env bash
# Runs every test: the core's unit tests natively with AddressSanitizer and UBSan, then, for each
# architecture (32-bit and 64-bit), the Windows build's unit, Win32 and end-to-end tests under Wine and
# Xvfb, then the check that the build and test scripts fail when a step fails. Installs what it needs
# first when run as root on Debian and something is missing. JOBS sets the parallel jobs (the
# machine's processor count by default).
#
# Exits non-zero at the first step that fails, and names it. Two runs in two copies of the tree may
# run side by side: each has its own build trees and Wine prefixes, and each Wine program its own X
# server.
set -Eeuo pipefail
cd "$(dirname "$0")/.."

step="installing the dependencies"
trap 'echo "test.sh: $step failed (\"$BASH_COMMAND\" exited with $?)" >&2' ERR
jobs=${JOBS:-$(nproc)}

tools/install-deps.sh test

step="the layers' include check"
echo "== layers"
tools/check-includes.sh

step="the native build"
echo "== native build (sanitizers)"
cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs"
step="the native tests"
ctest --preset native -j "$jobs"

for preset in windows windows64; do
  step="the $preset build"
  echo "== $preset build (under Wine)"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  step="the $preset tests"
  # One program at a time: the programs of one build tree share its Wine prefix.
  ctest --preset "$preset"
done

if [ -z "${WORDPLUCK_SKIP_SCRIPT_CHECK:-}" ]; then
  step="the scripts' check"
  echo "== scripts"
  tools/check-scripts.sh
fi
echo "test.sh: every test passed"
