#!/usr/bin/env bash
# Play mode in real windows: P in the workbench shows the ball on zone 1; it
# is dragged to zone 12 and screenshots taken while the team glides show
# every player on his way between his positions of the two frames; at rest
# they stand on zone 12's. Leaving play mode, the editor beside looks as it
# did, the unsaved edit made before is still there (Alt+S writes exactly it)
# and is still the last step of the undo history (Ctrl+Z, Alt+S write the
# file as it was).
#   playmode.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: playmode.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fb-XXXXXX")
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT
RW_SCREEN=1600x1200x24 rw_start -fbdir "$fbdir"
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT

work=$RW_WORK/files
shots=$RW_WORK/shots
mkdir -p "$work" "$shots" "$RW_WORK/config" "$RW_WORK/home"
export XDG_CONFIG_HOME=$RW_WORK/config HOME=$RW_WORK/home
tac=$work/play.tac

# No Possession's twelve zones hold one line-up, moved 150 units right per
# column and 180 down per row: zone 12 (top left) has it where it is, zone 1
# (bottom right) 300 right and 540 down. Every player moves by the same
# 618 units (1.5 s at 400 units a second). The other frames hold zone 1's.
python3 - "$tac" "$RW_WORK/nudged.tac" <<'PY'
import struct, sys
def pos(p, zone):
    col = 3 - (zone - 1) // 4      # 1..3 from the left
    row = 4 - (zone - 1) % 4       # 1..4 from the top
    return 60 + ((p - 1) % 5) * 130 + (col - 1) * 150, 120 + ((p - 1) // 5) * 250 + (row - 1) * 180
def data(nudge):
    out = bytearray()
    for p in range(1, 11):
        for f in range(1, 153):
            x, y = pos(p, f if f <= 12 else 1)
            if nudge and p == 3 and f == 1:
                x += 1
            out += struct.pack(">hh", x, y)
    return bytes(out)
open(sys.argv[1], "wb").write(data(False))
open(sys.argv[2], "wb").write(data(True))
PY
cp "$tac" "$RW_WORK/original.tac"

# Copies the screen as it is now (a dump is a few milliseconds' read).
snap() { cp "$fbdir/Xvfb_screen0" "$shots/$1.xwd"; }

rw_launch "$work" "$tac"
editor=$(rw_window 'Tactics Editor - \[play\.tac\]$')
rw_keys "$editor" F6
bench=$(rw_window 'play\.tac.*Tactics Workbench$')
# Side by side: the editor in sight beside the workbench.
xdotool windowsize --sync "$bench" 1000 1150 || true
xdotool windowmove --sync "$bench" 0 0 || true
xdotool windowmove --sync "$editor" 1060 100 || true
sleep 1

# An unsaved edit first: shirt 4 (player 3) one unit right in zone 1.
rw_keys "$bench" 4 Right
xdotool mousemove 1590 1190
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$editor")"
editor_box="$X $Y $WIDTH $HEIGHT"
python3 "$here/xwd2png.py" "$fbdir/Xvfb_screen0" "$shots/editor-before.png" $editor_box

rw_keys "$bench" p
sleep 0.8
snap zone1
eval "$(xdotool getwindowgeometry --shell "$bench")"
bench_box="$X $Y $WIDTH $HEIGHT"
# The field's box, the ball's place (zone 1's centre: the middle of its
# highlight) and zone 12's middle, in screen pixels.
read -r left top width height bx by tx ty < <(python3 "$here/playcheck.py" where "$shots/zone1.xwd" $bench_box)
echo "field at $left,$top ${width}x$height; ball at $bx,$by; zone 12 at $tx,$ty"

# The drag: quick, as a hand throws the ball across.
xdotool mousemove --sync "$bx" "$by"
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4; do
  xdotool mousemove $((bx + (tx - bx) * step / 4)) $((by + (ty - by) * step / 4))
done
xdotool mouseup 1
for i in 1 2 3 4 5 6; do
  sleep 0.2
  snap "mid$i"
done
sleep 3
snap zone12

python3 "$here/playcheck.py" glide "$RW_WORK/original.tac" "$left" "$top" "$width" "$height" \
  "$shots/zone1.xwd" "$shots/zone12.xwd" "$shots"/mid?.xwd || rw_fail "the players did not glide from zone 1 to zone 12"

# Leaving: the editor as it was, the edit kept, the history untouched.
rw_keys "$bench" p
xdotool mousemove 1590 1190
sleep 0.8
python3 "$here/xwd2png.py" "$fbdir/Xvfb_screen0" "$shots/editor-after.png" $editor_box
cmp -s "$shots/editor-before.png" "$shots/editor-after.png" || rw_fail "the editor changed while playing"
cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "the file changed while playing"

rw_keys "$editor" alt+s
rw_expect_file "$tac" "$RW_WORK/nudged.tac" "Save Changes did not write the edit made before playing"
rw_keys "$bench" ctrl+z
rw_keys "$editor" alt+s
rw_expect_file "$tac" "$RW_WORK/original.tac" "Undo after playing did not take back the edit made before"

rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit
echo "PASS: play mode, the ball from zone 1 to zone 12, the team on its way; file, editor and history kept"
