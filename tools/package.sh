#!/usr/bin/env bash
# Makes the release archive a user installs from:
#   tools/package.sh
# builds both DLLs afresh (the windows preset for the editor's 32-bit edition, windows64 for its
# 64-bit edition), checks that each is of its architecture, and writes build/Wordpluck-<version>.zip
# holding x86/Wordpluck.dll, x64/Wordpluck.dll, README.md, LICENSE and CHANGELOG.md. The version is the
# project's (CMake's project(VERSION)). Prints the archive's path and the SHA-256 of each DLL.
#
# The build is reproducible: SOURCE_DATE_EPOCH is the commit's time unless it is set already, and the
# DLLs carry no time of their own, so two runs on one commit give DLLs (and an archive) of the same
# bytes. Installs cmake, the cross compilers and zip first when run as root on Debian and they are
# missing.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

tools/install-deps.sh build
tools/install-deps.sh package

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
fi
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
  echo "warning: uncommitted changes; the archive is not of $(git rev-parse --short HEAD) alone" >&2
fi

# The edition's folder in the archive, the preset that builds its DLL and the PE machine it must carry.
editions=(
  "x86 windows 014c"
  "x64 windows64 8664"
)

# The machine field of a PE image, as four hex digits; empty when the file is no PE image.
pe_machine() {
  local file=$1 offset
  [ "$(head -c 2 "$file")" = MZ ] || return 0
  offset=$(od -An -tu4 -j 60 -N 4 "$file" | tr -d ' ')
  [ "$(od -An -c -j "$offset" -N 4 "$file" | tr -d ' ')" = 'PE\0\0' ] || return 0
  od -An -tx2 -j $((offset + 4)) -N 2 "$file" | tr -d ' '
}

for edition in "${editions[@]}"; do
  read -r _ preset _ <<<"$edition"
  echo "== clean build: $preset"
  cmake --preset "$preset" --fresh >/dev/null
  cmake --build --preset "$preset" --target Wordpluck --clean-first -j "$(nproc)"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/windows/CMakeCache.txt" >&2; exit 1; }
if ! grep -q "^## \[$version\]" CHANGELOG.md; then
  echo "CHANGELOG.md has no section for $version" >&2
  exit 1
fi

stage=$root/build/package
archive=$root/build/Wordpluck-$version.zip
rm -rf "$stage" "$archive"
mkdir -p "$stage"
entries=()
for edition in "${editions[@]}"; do
  read -r folder preset machine <<<"$edition"
  dll=build/$preset/bin/Wordpluck.dll
  found=$(pe_machine "$dll")
  if [ "$found" != "$machine" ]; then
    echo "$dll: PE machine ${found:-none}, not $machine as $folder/ needs" >&2
    exit 1
  fi
  mkdir -p "$stage/$folder"
  cp "$dll" "$stage/$folder/Wordpluck.dll"
  entries+=("$folder/Wordpluck.dll")
done
cp README.md LICENSE CHANGELOG.md "$stage/"
entries+=(README.md LICENSE CHANGELOG.md)

# The same bytes from the same files: fixed times and modes, no extra fields, no folder entries, the
# entries in a fixed order.
find "$stage" -type f -exec chmod 644 {} + -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "${entries[@]}")

echo "$archive"
echo "SHA-256:"
(cd "$stage" && sha256sum "${entries[@]:0:${#editions[@]}}") | sed 's/^/  /'
