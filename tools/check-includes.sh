#!/usr/bin/env bash
# Checks that the folders of src/ include downwards only: the DLL's shell (dll) over the façade (plugin), over the subsystems
# (search and settings, side by side), over the host catalogue and support, over the
# seam (platform). A folder may include itself and what the table lets it; anything else is named
# and fails the check.
set -Eeuo pipefail
trap 'echo "check-includes.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
cd "$(dirname "$0")/.."

declare -A allowed=(
  [dll]="dll plugin search settings host support platform"
  [plugin]="plugin search settings host support platform"
  [search]="search host support platform"
  [settings]="settings host support platform"
  [host]="host platform"
  [support]="support platform"
  [platform]="platform"
)

status=0
while IFS= read -r file; do
  from=$(echo "$file" | cut -d/ -f2)
  while IFS= read -r included; do
    to=${included%%/*}
    [ -n "${allowed[$to]+x}" ] || continue  # a system or standard header
    if [[ " ${allowed[$from]} " != *" $to "* ]]; then
      echo "$file includes $included: $from may include only ${allowed[$from]}" >&2
      status=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files 'src/*.h' 'src/*.cpp')

[ $status -eq 0 ] && echo "includes: every folder of src/ includes downwards only"
exit $status
