#!/usr/bin/env bash
# Checks that the build and the test run fail when the build fails: in a scratch copy of the tree (the
# files git knows, as the working tree has them), one source file of the core is broken; then
# tools/build.sh and tools/test.sh must each exit non-zero and name the step that failed, and
# build.sh must name no DLL. test.sh must also stop, and say so, on a disk with too little room, and
# build.sh when a test folder is missing.
# Run by tools/test.sh; takes a minute or two.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
trap 'echo "check-scripts.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$scratch"
# The include check lists the files through git.
(cd "$scratch" && git init -q && git add -A)

broken=src/search/FileScan.cpp
echo 'this line is no C++;' >>"$scratch/$broken"

failed=0
# Runs a script in the copy; it must fail and print the line given. CAUSE says what makes it fail.
cause="$broken broken"
expect_failure() {
  local script=$1 says=$2 status=0
  local log=$scratch/$(basename "$script").log
  (cd "$scratch" && JOBS=${JOBS:-4} WORDPLUCK_SKIP_SCRIPT_CHECK=1 "$script") >"$log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    echo "$script exited 0 with $cause:" >&2
    tail -n 20 "$log" >&2
    failed=1
  elif ! grep -qF "$says" "$log"; then
    echo "$script failed ($status) without saying \"$says\":" >&2
    tail -n 20 "$log" >&2
    failed=1
  else
    echo "$script fails with $cause (status $status): $says"
  fi
}

expect_failure tools/build.sh "build.sh: building Wordpluck.dll (windows) failed"
if grep -q '^Wordpluck\.dll (x[86]*): /' "$scratch/build.sh.log"; then
  echo "tools/build.sh named a DLL although its build failed" >&2
  failed=1
fi
expect_failure tools/test.sh "test.sh: the native build failed"

# A disk with too little room is named before the first build: df here answers 100 MiB free.
shim=$scratch/.df-shim
mkdir -p "$shim"
printf '%s\n' '#!/bin/sh' \
  'echo "Filesystem 1024-blocks Used Available Capacity Mounted on"' \
  'echo "/dev/full 1048576 945152 102400 91% /"' >"$shim/df"
chmod +x "$shim/df"
cause="100 MiB free" PATH="$shim:$PATH" expect_failure tools/test.sh "test.sh: 100 MiB free on the disk of build/"
# A test folder that is missing fails the configure step instead of leaving its tests out.
rm -rf "$scratch/tests/input"
cause="tests/input missing" expect_failure tools/build.sh "build.sh: configuring windows failed"
exit $failed
