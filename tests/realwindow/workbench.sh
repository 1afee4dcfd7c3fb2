#!/usr/bin/env bash
# The workbench in real windows: F6 in the editor opens it; it is resized to
# 1400 x 1000 and its pitch is at least five times the editor's on screen; a
# drag there and Alt+S in the editor write exactly that player's new
# position; Ctrl+W closes it and F6 brings it back at the same size. With
# XDG_CONFIG_HOME and HOME at empty folders, its settings file is the only
# file written besides the edited one.
#   workbench.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: workbench.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fb-XXXXXX")
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT
RW_SCREEN=1600x1200x24 rw_start -fbdir "$fbdir"
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT

work=$RW_WORK/files
mkdir -p "$work" "$RW_WORK/config" "$RW_WORK/home"
export XDG_CONFIG_HOME=$RW_WORK/config HOME=$RW_WORK/home
tac=$work/drag.tac
python3 "$here/fixtures.py" tactics "$tac"
cp "$tac" "$RW_WORK/original.tac"
touch "$RW_WORK/before"
sleep 1

# The pitch's field in a window: "COUNT LEFT TOP WIDTH HEIGHT" on the screen.
field_of() {
  local id=$1
  xdotool mousemove 1590 1190
  sleep 0.8
  eval "$(xdotool getwindowgeometry --shell "$id")"
  python3 "$here/pitcharea.py" "$fbdir/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT"
}

rw_launch "$work" "$tac"
editor=$(rw_window 'Tactics Editor - \[drag\.tac\]$')
sleep 0.5
read -r editor_area _ <<<"$(field_of "$editor")"

rw_keys "$editor" F6
bench=$(rw_window 'drag\.tac.*Tactics Workbench$')
xdotool windowsize --sync "$bench" 1400 1000 || true
xdotool windowmove --sync "$bench" 100 100 || true
sleep 1
eval "$(xdotool getwindowgeometry --shell "$bench")"
[[ $WIDTH -eq 1400 && $HEIGHT -eq 1000 ]] || rw_fail "the workbench is ${WIDTH}x$HEIGHT, not 1400x1000"
read -r bench_area left top width height <<<"$(field_of "$bench")"
((bench_area >= 5 * editor_area)) ||
  rw_fail "the workbench's pitch covers $bench_area pixels, less than five times the editor's $editor_area"
echo "pitch on screen: workbench $bench_area pixels, editor $editor_area ($((bench_area * 10 / editor_area / 10)).$((bench_area * 10 / editor_area % 10))x)"

# The fixture puts player 3 (shirt 4) of frame 1 at (270, 371); the pitch
# lies 8 pixels inside the field's box. Press on him and drag by (+123, +201)
# pixels: he moves by that much converted at the view's scale.
read -r px py tx ty want_x want_y < <(python3 "$here/dragplan.py" "$left" "$top" "$width" "$height" 270 371 123 201)
eval "$(xdotool getwindowgeometry --shell "$bench")"
rw_drag "$bench" $((px - X)) $((py - Y)) $((tx - X)) $((ty - Y))
cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "the file changed before it was saved"

rw_keys "$editor" alt+s
python3 "$here/fixtures.py" expect-drag "$RW_WORK/original.tac" "$RW_WORK/expected.tac" 3 1 "$want_x" "$want_y"
rw_expect_file "$tac" "$RW_WORK/expected.tac" "the saved file does not hold the position dragged to ($want_x, $want_y)"

# Ctrl+W closes the workbench; F6 opens it again at its size.
rw_keys "$bench" ctrl+w
rw_window_gone 'Tactics Workbench$'
rw_keys "$editor" F6
bench=$(rw_window 'drag\.tac.*Tactics Workbench$')
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$bench")"
[[ $WIDTH -eq 1400 && $HEIGHT -eq 1000 ]] || rw_fail "the workbench came back at ${WIDTH}x$HEIGHT, not 1400x1000"

# Closing the editor closes the workbench; then the program ends.
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_window_gone 'Tactics Workbench$'
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

cmp "$tac" "$RW_WORK/expected.tac" || rw_fail "the file changed after the save"
written=$(find "$work" "$RW_WORK/config" "$RW_WORK/home" -newer "$RW_WORK/before" ! -type d | sort)
expected=$(printf '%s\n' "$RW_WORK/config/vorn-ed/workbench.conf" "$tac" | sort)
[[ $written == "$expected" ]] || rw_fail "files written: $(echo "$written" | tr '\n' ' ')"
[[ -z $(ls -A "$RW_WORK/home") ]] || rw_fail "something was written in HOME: $(ls -A "$RW_WORK/home")"
echo "PASS: workbench drag, save, close and reopen"
