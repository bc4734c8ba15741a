# Sourced by the tools that measure (bench.sh, fuzz.sh, soak.sh, package.sh): writes their summary
# lines into docs/measurements.md, each tool into a section of its own that it replaces whole, with
# when, at which commit and on what machine the figures were made. The other sections stay as they
# are, and so does the file's first part, which says what each figure means.

measurements_file=docs/measurements.md

# record_measurements NAME TITLE LINES-FILE [NOTE]
record_measurements() {
  local name=$1 title=$2 lines=$3 note=${4:-}
  local commit cpu section
  commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
  if [ -n "$(git status --porcelain --untracked-files=no 2>/dev/null)" ]; then
    commit="$commit with uncommitted changes"
  fi
  cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)
  section=$(mktemp)
  {
    echo "<!-- begin $name: written by tools/$name.sh -->"
    echo "## $title"
    echo
    echo "Made $(date -u '+%Y-%m-%d %H:%M UTC') at commit $commit, on a machine with $(nproc) cores${cpu:+ ($cpu)}."
    [ -n "$note" ] && { echo; echo "$note"; }
    echo
    echo '```'
    cat "$lines"
    echo '```'
    echo "<!-- end $name -->"
  } >"$section"

  if [ ! -f "$measurements_file" ]; then
    mkdir -p "$(dirname "$measurements_file")"
    cat >"$measurements_file" <<'HEADER'
# Measurements

Figures that the tools make, each tool in a section of its own that it writes again whenever it runs:
`tools/bench.sh`, `tools/fuzz.sh`, `tools/soak.sh` and `tools/package.sh`. Nobody edits this file by
hand. The test run (and CI) makes none of them: each section says when it was last made, at which
commit and on what machine.
HEADER
  fi
  awk -v begin="<!-- begin $name:" -v end="<!-- end $name -->" -v section="$section" '
    function put(  line) { while ((getline line < section) > 0) print line; close(section) }
    index($0, begin) == 1 { put(); skipping = 1; done = 1; next }
    skipping { if ($0 == end) skipping = 0; next }
    { print }
    END { if (!done) { print ""; put() } }' "$measurements_file" >"$measurements_file.new"
  mv "$measurements_file.new" "$measurements_file"
  rm -f "$section"
  echo "$title: written into $measurements_file"
}
