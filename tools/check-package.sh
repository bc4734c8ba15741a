#!/usr/bin/env bash
# Checks a release archive as a user opens it:
#   tools/check-package.sh build/Wordpluck-<version>.zip
# the SHA256SUMS beside the archive holds its hash; unzipped into a scratch folder, the archive holds
# both DLLs, a README and a SHA256SUMS that `sha256sum -c` passes, and every relative link and picture
# of the README names a file that the archive holds. Run by tools/package.sh on every archive it makes.
set -Eeuo pipefail
trap 'echo "check-package.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR

[ $# -eq 1 ] || { echo "usage: $0 ARCHIVE.zip" >&2; exit 2; }
archive=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
failed=0
fail() {
  echo "check-package.sh: $*" >&2
  failed=1
}

(cd "$(dirname "$archive")" && sha256sum --quiet -c SHA256SUMS) ||
  fail "the SHA256SUMS beside $(basename "$archive") does not match it"
grep -q " $(basename "$archive")\$" "$(dirname "$archive")/SHA256SUMS" ||
  fail "the SHA256SUMS beside the archive does not name $(basename "$archive")"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unzip -q "$archive" -d "$scratch"
for file in x86/Wordpluck.dll x64/Wordpluck.dll README.md SHA256SUMS; do
  [ -f "$scratch/$file" ] || fail "the archive holds no $file"
done
if [ -f "$scratch/SHA256SUMS" ]; then
  (cd "$scratch" && sha256sum --quiet -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS fails in the archive"
  # Every file of the archive but SHA256SUMS itself is in it.
  while IFS= read -r file; do
    grep -q "  ${file}\$" "$scratch/SHA256SUMS" || fail "SHA256SUMS leaves out $file"
  done < <(cd "$scratch" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)
fi

# The README's links and pictures, [text](target) and ![text](target): every target that is neither
# an address nor an anchor is a file of the archive, relative to the README.
links=0
while IFS= read -r target; do
  target=${target%%#*}
  target=${target%% *}
  [ -n "$target" ] || continue
  links=$((links + 1))
  [ -f "$scratch/$target" ] || fail "the README links $target, which the archive does not hold"
done < <(grep -oE '\]\([^)]+\)' "$scratch/README.md" | sed -E 's/^\]\((.*)\)$/\1/' | grep -vE '^(https?:|mailto:|#)' || true)
pictures=$(grep -cE '!\[[^]]*\]\(' "$scratch/README.md" || true)
[ "$pictures" -gt 0 ] || fail "the README shows no picture"

[ "$failed" -eq 0 ] || exit 1
echo "$(basename "$archive"): SHA256SUMS beside it and inside it pass; the README's $links links, $pictures of them pictures, name files of the archive"
