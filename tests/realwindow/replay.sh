#!/usr/bin/env bash
# A replay leaves no trace, in a real window: the workbench at 1400 x 1000
# plays, the ball is thrown from zone 1 to the border of zones 3 and 4, and
# Space replays the throw. While it runs the pitch shows one ball at a time;
# afterwards the pitch is exactly what a whole repaint shows (zoom in and
# back to fit), and the discs are at least twice the editor's size.
#   replay.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: replay.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fb-XXXXXX")
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT
RW_SCREEN=1600x1200x24 rw_start -fbdir "$fbdir"
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT

work=$RW_WORK/files
shots=${RW_SHOTS:-$RW_WORK/shots}
mkdir -p "$work" "$shots" "$RW_WORK/config" "$RW_WORK/home"
export XDG_CONFIG_HOME=$RW_WORK/config HOME=$RW_WORK/home
tac=$work/replay.tac
# Every frame holds one line-up, spread over the pitch.
python3 - "$tac" <<'PY'
import struct, sys
out = bytearray()
for p in range(1, 11):
    for f in range(1, 153):
        x = 100 + ((p - 1) % 5) * 180 + (f % 12) * 3
        y = 200 + ((p - 1) // 5) * 500 + (f % 12) * 20
        out += struct.pack(">hh", x, y)
open(sys.argv[1], "wb").write(bytes(out))
PY

snap() { cp "$fbdir/Xvfb_screen0" "$shots/$1.xwd"; }

rw_launch "$work" "$tac"
editor=$(rw_window 'Tactics Editor - \[replay\.tac\]$')
rw_keys "$editor" F6
bench=$(rw_window 'replay\.tac.*Tactics Workbench$')
xdotool windowsize --sync "$bench" 1400 1000 || true
xdotool windowmove --sync "$bench" 0 0 || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$bench")"
bench_box="$X $Y $WIDTH $HEIGHT"
snap editing
python3 "$here/playcheck.py" discs-at-least "$shots/editing.xwd" $bench_box 20 \
  || rw_fail "the workbench's discs are not twice the editor's at 1400 x 1000"

rw_keys "$bench" p
sleep 0.8
snap zone1
read -r left top width height bx by _ _ < <(python3 "$here/playcheck.py" where "$shots/zone1.xwd" $bench_box)
# Zone 3 above zone 1 on the right; zone 4 above it, at the top. Just below
# their border.
tx=$((left + width * 5 / 6))
ty=$((top + 8 + (height - 16) / 4 + 4))
echo "field at $left,$top ${width}x$height; ball at $bx,$by; to $tx,$ty"
xdotool mousemove --sync "$bx" "$by"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  xdotool mousemove $((bx + (tx - bx) * step / 6)) $((by + (ty - by) * step / 6))
  sleep 0.03
done
xdotool mouseup 1
# The pointer out of the pitch, so that the screen's cursor is not in sight.
xdotool mousemove 1590 1190
sleep 2.5
rw_keys "$bench" space
for i in 1 2 3 4 5 6 7 8; do
  sleep 0.1
  snap "replay$i"
done
sleep 3
snap after
python3 "$here/playcheck.py" balls "$left" "$top" "$width" "$height" "$shots"/replay?.xwd "$shots/after.xwd" \
  || rw_fail "more than one ball on the pitch during or after the replay"
# A whole repaint: zoom in and back.
rw_keys "$bench" ctrl+plus ctrl+0
xdotool mousemove 1590 1190
sleep 1
snap fresh
python3 "$here/playcheck.py" same "$left" "$top" "$width" "$height" "$shots/after.xwd" "$shots/fresh.xwd" \
  || rw_fail "the replay left a trace on the pitch"

rw_keys "$bench" p
rw_keys "$bench" ctrl+w
rw_window_gone 'Tactics Workbench$'
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit
echo "PASS: a replay leaves no trace; the workbench's discs are twice the editor's"
