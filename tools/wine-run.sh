#!/usr/bin/env bash
# Runs one Windows program under Wine, for CTest and by hand:
#   [WORDPLUCK_LOCALE=ja_JP.UTF-8] tools/wine-run.sh [--prefix DIR] PROGRAM.exe [ARGS...]
# Exits with the program's status. The Wine prefix lives inside the build tree (made on first use,
# never the home folder) and Wine's own debug output is off.
#
# Runs do not disturb each other:
# - A prefix serves one run at a time: a second run of the same prefix waits until the first ends.
# - Each run has an X server of its own (Xvfb, on a display the server picks), unless
#   WINE_RUN_DISPLAY names one to use instead (tools/screenshots.sh photographs its own).
# - The prefix's wineserver, and with it every Wine process of the run, ends before that X server:
#   a Wine process left on a display that is gone dies with "X connection broken".
#
# A crash is a failure, never a hang: in every prefix this script makes, Wine's debugger prints the
# crash's backtrace and ends the program instead of waiting for someone to close its crash dialog,
# and a program that crashed fails whatever status Wine gives it.
set -uo pipefail

prefix=""
if [ "${1:-}" = --prefix ]; then prefix=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: $0 [--prefix DIR] PROGRAM.exe [ARGS...]" >&2; exit 2; }
program=$1; shift
[ -n "$prefix" ] || prefix="$(cd "$(dirname "$program")" && pwd)/wineprefix"
case $prefix in /*) ;; *) prefix="$(pwd)/$prefix" ;; esac

# WORDPLUCK_LOCALE (ja_JP.UTF-8, en_US.UTF-8, ...) starts Wine in that Unix locale, from which it takes
# the system's ANSI code page (932, 1252). Every Wine process takes it from its own environment when it
# starts, whatever locale the prefix was made under, so one prefix serves every locale: a prefix holds
# over a gigabyte of Wine's own files.
if [ -n "${WORDPLUCK_LOCALE:-}" ]; then
  export LANG=$WORDPLUCK_LOCALE LC_ALL=$WORDPLUCK_LOCALE
fi

export WINEPREFIX=$prefix
# A 64-bit prefix runs 32-bit and 64-bit programs alike.
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
mkdir -p "$(dirname "$prefix")" || exit 1

fail() {
  echo "wine-run.sh: $*" >&2
  exit 1
}

# The space left on the disk that holds a folder, as a clause for a failure's message: a full disk is
# the usual reason why a prefix cannot be made or an X server cannot start.
space_left() {
  local kib
  kib=$(df -Pk "$1" 2>/dev/null | awk 'NR == 2 { print $4 }')
  [ -n "$kib" ] && echo " ($((kib / 1024)) MiB free on the disk of $1)"
}

# The prefix's lock, held until this script ends. No Wine process gets the descriptor (9>&-): the
# wineserver outlives the programs and would hold the lock for itself.
exec 9>"$prefix.lock" || fail "cannot open $prefix.lock"
flock 9 || fail "cannot lock $prefix.lock"

# Ends the prefix's wineserver and every process it serves, and waits until they are gone.
end_wine() {
  wineserver -k 9>&- 2>/dev/null
  wineserver -w 9>&- 2>/dev/null
}

# What a run that was killed (a CTest timeout) left in the prefix goes first.
end_wine

# A prefix made 32-bit only by an older build cannot run the 64-bit programs: it is made again.
if [ -f "$prefix/system.reg" ] && grep -q '^#arch=win32' "$prefix/system.reg"; then
  rm -rf "$prefix"
fi
if [ ! -f "$prefix/system.reg" ]; then
  # A prefix that wineboot left half made would be taken for a whole one by the next run.
  if ! wineboot -i >/dev/null 2>&1 9>&-; then
    end_wine
    rm -rf "$prefix"
    fail "wineboot could not make the prefix $prefix$(space_left "$(dirname "$prefix")")"
  fi
  wineserver -w 9>&-
fi
# Wine's automatic debugger (AeDebug) starts winedbg on a crash, which shows a crash dialog and
# waits for it to be closed. Neither Auto=0 nor removing the Debugger value stops that under Wine 8
# (it starts winedbg all the same); with ShowCrashDialog off, winedbg prints the backtrace and ends
# the program, whose status is then non-zero.
if ! grep -q '^"ShowCrashDialog"=dword:00000000' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1 9>&- ||
    fail "cannot turn the crash dialog off in $prefix"
  wineserver -w 9>&-
fi
# Xvfb runs no window manager, and Wine waits two seconds for one at every hide or destroy of a
# top-level window it leaves to the manager: Wine draws the frames itself instead.
if ! grep -q '^"Managed"="N"' "$prefix/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 9>&- ||
    fail "cannot leave the window frames to Wine in $prefix"
  wineserver -w 9>&-
fi

xvfb_pid=""
cleanup() {
  end_wine
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  [ -n "${displayfile:-}" ] && rm -f "$displayfile"
  [ -n "${xvfblog:-}" ] && rm -f "$xvfblog"
  return 0
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

if [ -n "${WINE_RUN_DISPLAY:-}" ]; then
  export DISPLAY=$WINE_RUN_DISPLAY
else
  displayfile=$(mktemp) || fail "cannot make a temporary file$(space_left "${TMPDIR:-/tmp}")"
  xvfblog=$(mktemp) || fail "cannot make a temporary file$(space_left "${TMPDIR:-/tmp}")"
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$displayfile" >"$xvfblog" 2>&1 9>&- &
  xvfb_pid=$!
  for _ in $(seq 200); do [ -s "$displayfile" ] && break; sleep 0.05; done
  if [ ! -s "$displayfile" ]; then
    tail -n 5 "$xvfblog" >&2
    fail "Xvfb did not start$(space_left "${TMPDIR:-/tmp}")"
  fi
  export DISPLAY=":$(head -n1 "$displayfile")"
fi

# Wine's error output passes through a copy: a program that crashed says so there ("starting
# debugger..."), and the status that Wine gives such a program is not always a failure (winedbg ends
# it with 0 at times).
errors=$(mktemp)
exec 8> >(tee "$errors" >&2)
tee_pid=$!
wine "$program" "$@" 2>&8 8>&- 9>&-
status=$?
exec 8>&-
end_wine
# The copy ends once no Wine process is left to write to it; until this shell ends it stays a zombie,
# which kill -0 still finds.
copying() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
for _ in $(seq 100); do copying "$tee_pid" || break; sleep 0.05; done
if grep -q 'starting debugger\.\.\.' "$errors"; then
  echo "wine-run.sh: $(basename "$program") crashed (status $status)" >&2
  [ "$status" -ne 0 ] || status=1
fi
rm -f "$errors"
exit $status
