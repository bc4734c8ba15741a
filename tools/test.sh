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

# A disk that fills during the run fails in places that do not say why (a Wine prefix half made, an X
# server that cannot start), so too little room is named before the first build. On a fresh clone the
# build trees and the scratch copy of the scripts' check take about 1 GiB and the Wine prefix 1.3 GiB.
step="the check for free disk space"
free_mib() { df -Pk "$1" | awk 'NR == 2 { print int($4 / 1024) }'; }
need_mib=1536
[ -f build/wineprefix/system.reg ] || need_mib=$((need_mib + 1536))
mkdir -p build
scratch_dir=${TMPDIR:-/tmp}
if [ "$(df -P build | awk 'NR == 2 { print $1 }')" != "$(df -P "$scratch_dir" | awk 'NR == 2 { print $1 }')" ] &&
  [ "$(free_mib "$scratch_dir")" -lt 512 ]; then
  echo "test.sh: $(free_mib "$scratch_dir") MiB free in $scratch_dir; the run needs about 512 MiB there" >&2
  false
fi
if [ "$(free_mib build)" -lt "$need_mib" ]; then
  echo "test.sh: $(free_mib build) MiB free on the disk of build/; the run needs about $need_mib MiB" >&2
  false
fi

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
