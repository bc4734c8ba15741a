#!/usr/bin/env bash
# Builds Wordpluck.dll for both editions of the editor, 32-bit and 64-bit, with the mingw-w64 cross
# compilers, and prints where each DLL is and how large it is. Installs cmake and the cross compilers
# first when run as root on Debian and they are missing. Exits non-zero, naming the step and showing
# the compiler's output, as soon as a step fails; it names no DLL then.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT

# Runs a step with its output in the log; on failure shows the log and names the step.
step() {
  local what=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "build.sh: $what failed" >&2
    exit 1
  fi
}

step "installing the build's dependencies" tools/install-deps.sh build
sizes=()
for preset in windows windows64; do
  step "configuring $preset" cmake --preset "$preset"
  step "building Wordpluck.dll ($preset)" cmake --build --preset "$preset" --target Wordpluck -j "$jobs"
  sizes+=("$(grep -oE 'Wordpluck\.dll \(.*' "$log" || true)")
done
for size in "${sizes[@]}"; do [ -n "$size" ] && echo "$size"; done
for preset in windows windows64; do
  echo "Wordpluck.dll ($([ $preset = windows ] && echo x86 || echo x64)): $(pwd)/build/$preset/bin/Wordpluck.dll"
done
