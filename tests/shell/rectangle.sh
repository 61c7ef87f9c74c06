#!/usr/bin/env bash
# The real program under Xvfb with a window manager: three starts, each
# ended with "&Beenden", must store the same main window rectangle that the
# first start was given.
set -euo pipefail
src=$(realpath "$1")
for tool in xvfb-run openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool missing"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/RivData/Settings" "$work/run"
chmod 700 "$work/run"
settings="$work/RivData/Settings/RivDataWin.SET"
head -c 14088 /dev/zero >"$settings"
# a data owner (no first-start dialogs) and the rectangle 150, 120, 520 x 380
printf 'A\0B\0C\0D\0E\0' | dd of="$settings" bs=1 seek=$((0x2C06)) conv=notrunc status=none
python3 - "$settings" <<'PY'
import struct, sys
with open(sys.argv[1], 'r+b') as f:
    f.seek(0x27CC)
    f.write(struct.pack('<4i', 150, 120, 520, 380))
PY
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0"

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$src" "$work" <<'INNER'
set -euo pipefail
exe=$1; work=$2
cd "$work"
rect() { python3 -c 'import struct,sys; f=open(sys.argv[1],"rb"); f.seek(0x27CC); print(*struct.unpack("<4i", f.read(16)))' RivData/Settings/RivDataWin.SET; }
openbox >"$work/openbox.log" 2>&1 &
wm=$!
# the window manager is up once it has claimed the screen
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
window() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
wait_window() {
  for _ in $(seq 1 300); do
    w=$(window "$1"); [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}
expected=$(rect)
echo "given: $expected"
for cycle in 1 2 3; do
  "$exe" >"$work/run$cycle.log" 2>&1 &
  pid=$!
  pw=$(wait_window Passwort) || { echo "no password dialog"; cat "$work/run$cycle.log"; kill $pid; exit 1; }
  xdotool windowactivate --sync "$pw" key --clearmodifiers Escape
  main=$(wait_window Rivora) || { echo "no main window"; kill $pid; exit 1; }
  sleep 0.5
  xdotool windowactivate --sync "$main" key --clearmodifiers alt+d
  sleep 0.3
  xdotool key --clearmodifiers b
  for _ in $(seq 1 100); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  if kill -0 $pid 2>/dev/null; then echo "cycle $cycle: the program did not end"; kill $pid; exit 1; fi
  got=$(rect)
  echo "cycle $cycle: $got"
  [ "$got" = "$expected" ] || { echo "cycle $cycle stored $got, expected $expected"; kill $wm; exit 1; }
done
kill $wm 2>/dev/null || true
echo "ok"
INNER
