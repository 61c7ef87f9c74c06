#!/usr/bin/env bash
# Starts the real program under Xvfb: it must open its window; a second
# instance must end with exit code 0 and leave the first one as it was.
set -euo pipefail
src=$1
# Optional, for the other program: settings file name, its size, the data
# owner's offset in it and the main window's title.
set_name=${2:-RivDataWin.SET}; set_size=${3:-14088}; owner_at=${4:-0x2C06}; title=${5:-Rivora}
command -v xvfb-run >/dev/null || { echo "xvfb-run missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/RivData/Settings" "$work/run"
# A copy beside the data root: the handheld finds its data by the program file.
cp "$src" "$work/program"
exe="$work/program"
chmod 700 "$work/run"
# A complete settings file with a data owner: no first-start dialogs, so the
# first instance comes to its password dialog, past the instance check.
settings="$work/RivData/Settings/$set_name"
head -c "$set_size" /dev/zero >"$settings"
printf 'A\0B\0C\0D\0E\0' | dd of="$settings" bs=1 seek=$((owner_at)) conv=notrunc status=none
cp "$settings" "$work/before.SET"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
# The X libraries read strings that are not terminated (xkbcommon's strndup):
# the strict string checks of the CI run would stop the program there.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0:strict_string_checks=0"

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$exe" "$work" "$set_name" "$title" <<'INNER'
set -euo pipefail
exe=$1; work=$2; set_name=$3; title=$4
cd "$work"
shown() { xwininfo -root -tree 2>/dev/null | grep -q "\"$1\""; }
"$exe" >"$work/first.log" 2>&1 &
first=$!
# Safety net only: give up after a minute of real time.
for _ in $(seq 1 600); do
  shown Passwort && break
  kill -0 "$first" 2>/dev/null || break
  sleep 0.1
done
shown Passwort && shown "$title" || { echo "no window of the first instance"; cat "$work/first.log"; kill "$first" 2>/dev/null; exit 1; }
set +e
timeout 60 "$exe" >"$work/second.log" 2>&1
code=$?
set -e
fail() { echo "$1"; cat "$work/second.log"; kill "$first" 2>/dev/null; exit 1; }
[ "$code" = 0 ] || fail "second instance ended with $code"
kill -0 "$first" 2>/dev/null || fail "first instance gone"
shown Passwort || fail "first instance changed"
cmp -s "$work/RivData/Settings/$set_name" "$work/before.SET" || fail "settings file changed"
kill "$first"
wait "$first" 2>/dev/null || true
echo "ok"
INNER
