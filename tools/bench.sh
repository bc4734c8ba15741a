#!/usr/bin/env bash
# Builds and runs the benchmarks through the real DLL under Wine, for each architecture (32-bit and
# 64-bit), configuring each build tree that is not there yet, so it runs from a fresh clone (and
# installs what it needs first when run as root on Debian and something is missing):
#   bench_find_in_files  a find in files over trees of 20,000 and 100,000 files, beside two bare walks,
#                        over a latency-bound disk (2 ms a directory search) beside a serial walk,
#                        then one over a repository with "Search Project" on, beside the walk of what
#                        its .gitignore leaves in
#   bench_held_button    the left button held two seconds over a word, then let go, as real input
# Each program prints its own table and ends with its summary lines, one a measurement: a word, then
# key=value pairs:
#   walk arch=x86 files=20000 plugin_ms=... bare_ms=... bound_ms=... plugin_over_bound=... goal=1.10 met=...
#   projectwalk arch=x86 files=26003 plugin_ms=... bound_ms=... plugin_over_bound=... goal=1.10 met=...
#   latencywalk arch=x86 folders=2000 files=20000 plugin_ms=... serial_bound_ms=... plugin_over_serial=...
#        goal=0.30 met=...
#   hold arch=x86 seconds=2 cpu_percent=... cpu_goal_percent=1 cpu_of_goal=... release_to_decision_ms=...
#        decision_goal_ms=5 decision_of_goal=... bare_wait_cpu_percent=... passes_per_s=... host_msgs_per_s=...
#   (one line each)
# The script prints every such line at its end and writes them into docs/measurements.md, section
# "bench". JOBS sets the build's parallel jobs (the machine's processor count by default).
#
# The benchmarks have a Wine prefix of their own (build/wineprefix-bench, for both architectures), so
# that a run beside the tests neither waits for them nor disturbs them.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
trap 'echo "bench.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
source tools/measurements.sh

jobs=${JOBS:-$(nproc)}
output=$(mktemp)
summary=$(mktemp)
trap 'rm -f "$output" "$summary"' EXIT

tools/install-deps.sh test

benches=(bench_find_in_files bench_held_button)
for preset in windows windows64; do
  tree=build/$preset
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target "${benches[@]}" -j "$jobs" >/dev/null
  for bench in "${benches[@]}"; do
    tools/wine-run.sh --prefix build/wineprefix-bench "$tree/bin/$bench.exe" | tee -a "$output"
  done
done

# A summary line: a word, then only key=value pairs.
grep -E '^[a-z_]+( [A-Za-z_0-9]+=[^ ]+)+$' "$output" >"$summary" || true
echo "== summary"
cat "$summary"
[ -s "$summary" ] || { echo "bench.sh: the benchmarks printed no summary line" >&2; exit 1; }
record_measurements bench "Benchmarks (tools/bench.sh)" "$summary" \
  "Under Wine $(wine --version 2>/dev/null | sed 's/^wine-//'), on a machine that may be running other work."
