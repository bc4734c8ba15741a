#!/usr/bin/env bash
# Makes the README's pictures again from the real Wordpluck.dll:
#   tools/screenshots.sh
# builds the DLL and readme_shots.exe (the windows preset), runs the program under Wine on an X server
# of its own (Xvfb) and photographs the screen with the X window dump (xwd) whenever the program says a
# picture is ready: the settings menu open over a document, then the debug window after a double-click
# and a Ctrl+double-click, then the document's status bar during a long find in files. Each window is
# dumped from its own contents and laid on the screen's dump in stacking order (a popup menu that saves
# what is under it reads as black in the screen's own dump);
# netpbm does the laying, cuts the picture to the rectangle the program names and writes it as
# docs/images/settings-menu.png, docs/images/debug-window.png and docs/images/status-bar.png. Not part
# of the tests.
set -Eeuo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
trap 'echo "screenshots.sh: \"$BASH_COMMAND\" failed (status $?)" >&2' ERR

tools/install-deps.sh test
tools/install-deps.sh screenshots

cmake --preset windows >/dev/null
cmake --build --preset windows --target readme_shots -j "${JOBS:-$(nproc)}"

out=$root/docs/images
work=$root/build/windows/shots
# A Wine prefix of its own, made afresh each time so the pictures depend on nothing left from before,
# and removed at the end (it holds over a gigabyte). Wine draws the windows' title bars itself there,
# for want of a window manager.
prefix=$root/build/windows/shots-prefix
rm -rf "$work" "$prefix"
mkdir -p "$work" "$out"

xvfb_pid=""
program_pid=""
# The program's run ends its Wine processes before the X server they draw on goes.
cleanup() {
  if [ -n "$program_pid" ]; then
    kill "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$prefix"
  return 0
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
# The display the pictures are taken of, for wine-run.sh to use instead of an X server of its own.
export WINE_RUN_DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY=$WINE_RUN_DISPLAY

tools/wine-run.sh --prefix "$prefix" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
  >/dev/null

# The program's view of the handshake folder: Wine's drive Z: is the root of the file system.
handshake="Z:${work//\//\\}"
tools/wine-run.sh --prefix "$prefix" build/windows/bin/readme_shots.exe "$handshake" \
  >"$work/program.log" 2>&1 &
program_pid=$!

# The screen as it shows: the root window's dump with every visible top-level window's own dump laid
# over it, the lowest first. xwininfo lists the root's children topmost first, each with its id and
# its geometry WIDTHxHEIGHT+X+Y.
screen() {
  local file=$1 id geometry size x y
  xwd -root -silent | xwdtopnm 2>/dev/null >"$file"
  xwininfo -root -children | awk '$1 ~ /^0x/ && $(NF-1) ~ /^[0-9]+x[0-9]+\+/ { print $1, $(NF-1) }' | tac |
    while read -r id geometry; do
      size=${geometry%%+*}
      [ "${size%x*}" -gt 1 ] && [ "${size#*x}" -gt 1 ] || continue
      xwininfo -id "$id" | grep -q IsViewable || continue
      x=${geometry#*+}
      y=${x#*+}
      x=${x%%+*}
      xwd -id "$id" -silent | xwdtopnm 2>/dev/null | pnmpaste - "$x" "$y" "$file" >"$file.new"
      mv "$file.new" "$file"
    done
}

# Waits for NAME.txt ("left top width height"), dumps the screen, cuts that rectangle into FILE.png.
take() {
  local name=$1 file=$2
  for _ in $(seq 600); do
    [ -s "$work/$name.txt" ] && break
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$work/$name.txt" ]; then
    echo "readme_shots.exe never showed the $name:" >&2
    cat "$work/program.log" >&2
    exit 1
  fi
  local left top width height
  read -r left top width height <"$work/$name.txt"
  sleep 1  # time for the windows to draw themselves
  screen "$work/$name.pnm"
  touch "$work/$name.done"
  pamcut -left "$left" -top "$top" -width "$width" -height "$height" -pad "$work/$name.pnm" |
    pnmtopng -compression 9 >"$out/$file.png"
  echo "$out/$file.png: ${width}x${height}, $(stat -c %s "$out/$file.png") bytes"
}

take menu settings-menu
take window debug-window
take status status-bar

status=0
wait "$program_pid" || status=$?
program_pid=""
if [ "$status" -ne 0 ]; then
  echo "readme_shots.exe failed ($status):" >&2
  cat "$work/program.log" >&2
  exit 1
fi
