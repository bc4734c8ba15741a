#!/usr/bin/env bash
# Makes the release archive a user installs from:
#   tools/package.sh
# builds both DLLs afresh (the windows preset for the editor's 32-bit edition, windows64 for its
# 64-bit edition), checks that each is of its architecture, and writes build/Wordpluck-<version>.zip
# holding x86/Wordpluck.dll, x64/Wordpluck.dll, README.md with the pictures it shows (docs/images/)
# and the files it links (docs/measurements.md), LICENSE, CHANGELOG.md and SHA256SUMS, the SHA-256 of
# every other file of the archive. A second SHA256SUMS beside the archive holds the archive's own;
# both are in the format `sha256sum -c` reads. The version is the project's (CMake's
# project(VERSION)). Prints the archive's path and the SHA-256 of each DLL, checks the archive as a
# user opens it (tools/check-package.sh) and writes the DLLs' and the archive's sizes and hashes into
# docs/measurements.md, section "package".
#
# The build is reproducible: SOURCE_DATE_EPOCH is the commit's time unless it is set already, and the
# DLLs carry no time of their own, so two runs on one commit give DLLs (and an archive) of the same
# bytes. Installs cmake, the cross compilers and zip first when run as root on Debian and they are
# missing.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
trap 'echo "package.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR
source tools/measurements.sh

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
  cmake --build --preset "$preset" --target Wordpluck --clean-first -j "${JOBS:-$(nproc)}"
done

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
[ -n "$version" ] || { echo "no project version in build/windows/CMakeCache.txt" >&2; exit 1; }
if ! grep -q "^## \[$version\]" CHANGELOG.md; then
  echo "CHANGELOG.md has no section for $version" >&2
  exit 1
fi

stage=$root/build/package
archive=$root/build/Wordpluck-$version.zip
rm -rf "$stage" "$archive" "$(dirname "$archive")/SHA256SUMS"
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
# What the README shows and links travels with it, at the same relative paths.
mkdir -p "$stage/docs/images"
for picture in docs/images/*.png; do
  cp "$picture" "$stage/$picture"
  entries+=("$picture")
done
# The figures as the commit holds them: this run writes its own into the working tree's copy after
# the archive is made, and two runs on one commit must give the same archive.
if git cat-file -e HEAD:docs/measurements.md 2>/dev/null; then
  git show HEAD:docs/measurements.md >"$stage/docs/measurements.md"
  entries+=(docs/measurements.md)
fi
(cd "$stage" && sha256sum "${entries[@]}") >"$stage/SHA256SUMS"
entries+=(SHA256SUMS)

# The same bytes from the same files: fixed times and modes, no extra fields, no folder entries, the
# entries in a fixed order.
find "$stage" -type f -exec chmod 644 {} + -exec touch -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$stage" && TZ=UTC zip -q -X -D "$archive" "${entries[@]}")
(cd "$(dirname "$archive")" && sha256sum "$(basename "$archive")") >"$(dirname "$archive")/SHA256SUMS"

echo "$archive"
echo "$(dirname "$archive")/SHA256SUMS"
echo "SHA-256:"
(cd "$stage" && sha256sum "${entries[@]:0:${#editions[@]}}") | sed 's/^/  /'
tools/check-package.sh "$archive"

figures=$(mktemp)
for edition in "${editions[@]}"; do
  read -r folder _ _ <<<"$edition"
  file=$stage/$folder/Wordpluck.dll
  echo "dll arch=$folder bytes=$(stat -c %s "$file") sha256=$(sha256sum "$file" | cut -d' ' -f1)"
done >"$figures"
echo "archive name=$(basename "$archive") bytes=$(stat -c %s "$archive") sha256=$(sha256sum "$archive" | cut -d' ' -f1)" >>"$figures"
# The DLLs are built in the win32 thread model (cmake/mingw-*-dll.cmake): name that compiler.
record_measurements package "Release archive (tools/package.sh)" "$figures" \
  "Built with $(x86_64-w64-mingw32-g++-win32 --version 2>/dev/null | head -n 1 || echo 'the mingw-w64 cross compilers')."
rm -f "$figures"
