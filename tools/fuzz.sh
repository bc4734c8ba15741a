#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz: the core over the fake platform, clang's libFuzzer with
# AddressSanitizer and UBSan) and runs each for the given number of seconds, default 60; with -j N,
# N targets at once (at most 4). Prints one line a target as it ends:
#   fuzz TARGET execs=N crashes=N cov=N
# (cov: the plug-in's code edges reached). Fails on any crash, leak, hang or sanitizer report; every
# input that made one is copied into tests/fuzz/corpus/TARGET/ as a regression case, which the test
# run replays, and the report stays in build/fuzz/run/TARGET/log. Installs clang first when run as
# root on Debian and it is missing.
#
# What a run finds is kept in build/fuzz/run/TARGET/corpus and seeds the next run with the committed
# corpus; remove build/fuzz/run to start again from the committed seeds alone.
#
# The lines of every target go into docs/measurements.md, section "fuzz", with the seconds each ran.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
trap 'echo "fuzz.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
source tools/measurements.sh

usage() {
  echo "usage: tools/fuzz.sh [-j N] [seconds]" >&2
  exit 2
}

jobs=1
while getopts "j:" option; do
  case $option in
    j) jobs=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
seconds=${1:-60}
[[ $jobs =~ ^[1-4]$ ]] || usage
[[ $seconds =~ ^[0-9]+$ ]] && [ "$seconds" -gt 0 ] || usage

targets=(double_click ignore_walk document_path find_bar profile entry_points)
bin=build/fuzz/tests/fuzz
run=build/fuzz/run

tools/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
build_jobs=${JOBS:-$(nproc)}
[ "$build_jobs" -gt 4 ] && build_jobs=4
mkdir -p "$run"
cmake --build --preset fuzz -j "$build_jobs" >"$run.build.log" 2>&1 || {
  cat "$run.build.log" >&2
  echo "fuzz.sh: building the fuzz targets failed" >&2
  exit 1
}

symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Runs one target; its line goes to stdout, its report (on failure) to stderr; fails on any finding.
fuzz_one() {
  local target=$1
  local dir=$run/$target
  rm -rf "$dir/artifacts" "$dir/summary"
  mkdir -p "$dir/corpus" "$dir/artifacts"
  # The committed seeds and regression cases join what earlier runs found; a known fault that is
  # not mended yet (".skip") stays out, or it would end the run at once.
  local seed
  for seed in tests/fuzz/corpus/"$target"/*; do
    [ -f "$seed" ] && [[ $seed != *.skip ]] && cp "$seed" "$dir/corpus/"
  done
  local dictionary=()
  [ -f "tests/fuzz/$target.dict" ] && dictionary=(-dict="tests/fuzz/$target.dict")

  local status=0
  "$bin/fuzz_$target" "$dir/corpus" "${dictionary[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -artifact_prefix="$dir/artifacts/" -print_final_stats=1 >"$dir/log" 2>&1 || status=$?

  local execs cov crashes reports
  # A run that ends at once (an input of the corpus crashes) has no figures of its own.
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -n 1)
  [ -n "$execs" ] || execs=$({ grep -o '^#[0-9]*' "$dir/log" || true; } | tail -n 1 | tr -d '#')
  cov=$({ grep -o 'cov: [0-9]*' "$dir/log" || true; } | tail -n 1 | cut -d' ' -f2)
  crashes=$(find "$dir/artifacts" -type f | wc -l)
  reports=$(grep -cE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|wordpluck fuzz:' \
    "$dir/log" || true)
  if [ "$crashes" -eq 0 ] && { [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; }; then crashes=1; fi

  local artifact
  for artifact in "$dir"/artifacts/*; do
    [ -f "$artifact" ] && cp "$artifact" "tests/fuzz/corpus/$target/"
  done
  echo "fuzz $target execs=${execs:-0} crashes=$crashes cov=${cov:-0}" | tee "$dir/summary"
  if [ "$crashes" -ne 0 ]; then
    {
      echo "== $target: report ($dir/log)"
      grep -A 40 -m 1 -E 'ERROR: |runtime error:|wordpluck fuzz:' "$dir/log" || tail -n 40 "$dir/log"
      for artifact in "$dir"/artifacts/*; do
        [ -f "$artifact" ] && echo "kept as a regression case: tests/fuzz/corpus/$target/$(basename "$artifact")"
      done
    } >&2
    return 1
  fi
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done

lines=$(mktemp)
for target in "${targets[@]}"; do
  cat "$run/$target/summary" 2>/dev/null || echo "fuzz $target: no figures (the run did not end)"
done >"$lines"
record_measurements fuzz "Fuzzing (tools/fuzz.sh)" "$lines" \
  "Each target ran $seconds s, $jobs at a time, from the committed corpus and what earlier runs on that machine found; cov counts the plug-in's own code edges reached."
rm -f "$lines"
[ "$failed" -eq 0 ] || echo "fuzz.sh: a target found a fault (its report is above)" >&2
exit $failed
