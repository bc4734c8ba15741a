#!/usr/bin/env bash
# Runs one Windows program under Wine, for CTest and by hand:
#   [WORDPLUCK_LOCALE=ja_JP.UTF-8] tools/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
# The Wine prefix lives inside the build tree (made on first use, never the home folder), Wine's own
# debug output is off, and when no X display is set a private Xvfb serves this one run.
set -uo pipefail

prefix=""
if [ "${1:-}" = --prefix ]; then prefix=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...]" >&2; exit 2; }
program=$1; shift
[ -n "$prefix" ] || prefix="$(cd "$(dirname "$program")" && pwd)/wineprefix"
case $prefix in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac

# WORDPLUCK_LOCALE (ja_JP.UTF-8, en_US.UTF-8, ...) starts Wine in that Unix locale, from which it takes
# the system's ANSI code page (932, 1252). Each locale gets a prefix of its own, so that no wineserver
# or prefix made under another locale is shared.
if [ -n "${WORDPLUCK_LOCALE:-}" ]; then
  export LANG=$WORDPLUCK_LOCALE LC_ALL=$WORDPLUCK_LOCALE
  prefix="$prefix-$WORDPLUCK_LOCALE"
fi

export WINEPREFIX=$prefix
# A 64-bit prefix runs 32-bit and 64-bit programs alike.
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$(dirname "$prefix")"

# One first boot at a time: parallel tests share the prefix. A prefix made 32-bit only by an older
# build cannot run the 64-bit programs: it is made again.
(
  flock 9
  if [ -f "$prefix/system.reg" ] && grep -q '^#arch=win32' "$prefix/system.reg"; then
    wineserver -k 2>/dev/null
    rm -rf "$prefix"
  fi
  if [ ! -f "$prefix/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  # Xvfb runs no window manager, and Wine waits two seconds for one at every hide or destroy of a
  # top-level window it leaves to the manager: Wine draws the frames itself instead.
  if ! grep -q '^"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
    wineserver -w
  fi
) 9>"$prefix.lock"

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  displayfile=$(mktemp)
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$displayfile" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
  [ -s "$displayfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$displayfile")"
  rm -f "$displayfile"
fi

wine "$program" "$@"
