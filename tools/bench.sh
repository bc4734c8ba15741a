#!/usr/bin/env bash
# Builds and runs the two benchmarks through the real DLL under Wine, for each architecture whose build
# tree exists (tools/test.sh or `cmake --preset windows` / `windows64` makes one):
#   bench_find_in_files  a find in files over trees of 20,000 and 100,000 files, beside two bare walks
#   bench_held_button    the left button held two seconds over a word, then let go, as real input
# Each program prints its own table; the script ends with their summary lines, one a measurement:
#   walk arch=x86 files=20000 plugin_ms=... bare_ms=... bound_ms=... plugin_over_bound=... goal=1.10 met=...
#   hold arch=x86 seconds=2 cpu_percent=... cpu_goal_percent=1 cpu_of_goal=... release_to_decision_ms=...
#        decision_goal_ms=5 decision_of_goal=... bare_wait_cpu_percent=... passes_per_s=... host_msgs_per_s=...
#   (one line each)
# JOBS sets the build's parallel jobs (the machine's processor count by default).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

built=0
for preset in windows windows64; do
  tree=build/$preset
  [ -f "$tree/CMakeCache.txt" ] || continue
  built=1
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target bench_find_in_files bench_held_button -j "$jobs" >/dev/null
  for bench in bench_find_in_files bench_held_button; do
    tools/wine-run.sh --prefix "$tree/wineprefix" "$tree/bin/$bench.exe" | tee -a "$summary"
  done
done
if [ "$built" = 0 ]; then
  echo "no Windows build tree: run tools/test.sh, or cmake --preset windows (or windows64), first" >&2
  exit 1
fi

echo "== summary"
grep -E '^(walk|hold) ' "$summary"
