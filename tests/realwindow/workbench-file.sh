#!/usr/bin/env bash
# The workbench alone and its File menu in real windows: vorn-ed --workbench
# FILE opens the workbench and nothing else; at 1400 x 1000 its discs are at
# least twice the classic editor's; a drag saved with Ctrl+S writes
# exactly that player's new position into FILE; Ctrl+N with Enter takes the
# first formation into a new "Untitled" window, whose Ctrl+S asks for a name
# and writes exactly what vorn-tac new --formation 4-4-2 writes; Ctrl+Q ends
# the program. Over the classic editor (F6), File > Open Recent opens the
# file saved last in a window of its own, and Ctrl+N one that takes input,
# outlives the editor and asks about its unsaved changes.
#   workbench-file.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: workbench-file.sh PATH/TO/vorn-ed}")
VORN_TAC=$(realpath "$(dirname "$VORN_ED")/../cli/vorn-tac")
source "$here/lib.sh"
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fb-XXXXXX")
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT
RW_SCREEN=1600x1200x24 rw_start -fbdir "$fbdir"
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT

work=$RW_WORK/files
mkdir -p "$work" "$RW_WORK/config" "$RW_WORK/state" "$RW_WORK/home"
export XDG_CONFIG_HOME=$RW_WORK/config XDG_STATE_HOME=$RW_WORK/state HOME=$RW_WORK/home
tac=$work/drag.tac
python3 "$here/fixtures.py" tactics "$tac"
cp "$tac" "$RW_WORK/original.tac"
"$VORN_TAC" new --formation 4-4-2 "$RW_WORK/expected-442.tac"

if [[ -n ${SKIP_TO5:-} ]]; then : ; fi
# 1. The workbench alone: no main window, no classic editor.
rw_launch "$work" --workbench "$tac"
bench=$(rw_window '^drag\.tac.*Tactics Workbench$')
if xdotool search --onlyvisible --name 'Tactics Editor' >/dev/null 2>&1; then
  rw_fail "--workbench opened a classic window too: $(xdotool search --onlyvisible --name 'Tactics Editor' getwindowname %@)"
fi
xdotool windowsize --sync "$bench" 1400 1000 || true
xdotool windowmove --sync "$bench" 100 100 || true
sleep 1

# 2. A drag saved with Ctrl+S. The fixture puts player 3 of frame 1 (the
# frame on show) at (270, 371); the pitch lies 8 pixels inside the field's
# box. Drag him by (+97, +143) pixels.
xdotool mousemove 1590 1190
sleep 0.8
eval "$(xdotool getwindowgeometry --shell "$bench")"
read -r _ left top width height <<<"$(python3 "$here/pitcharea.py" "$fbdir/Xvfb_screen0" "$X" "$Y" "$WIDTH" "$HEIGHT")"
read -r px py tx ty want_x want_y < <(python3 "$here/dragplan.py" "$left" "$top" "$width" "$height" 270 371 97 143)
# At 1400 x 1000 the discs grow with the pitch: a radius of at least twice
# the classic editor's 10 pixels, so a diameter of at least 40.
diameter=$(python3 "$here/discsize.py" "$fbdir/Xvfb_screen0" "$px" "$py")
((diameter >= 40)) || rw_fail "player 3's disc is $diameter pixels across on a ${width}x${height} pitch (want at least 40)"
rw_drag "$bench" $((px - X)) $((py - Y)) $((tx - X)) $((ty - Y))
cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "the file changed before it was saved"
[[ $(xdotool getwindowname "$bench") == 'drag.tac*'* ]] || rw_fail "the drag changed nothing: $(xdotool getwindowname "$bench")"
rw_keys "$bench" ctrl+s
python3 "$here/fixtures.py" expect-drag "$RW_WORK/original.tac" "$RW_WORK/expected.tac" 3 1 "$want_x" "$want_y"
rw_expect_file "$tac" "$RW_WORK/expected.tac" "Ctrl+S did not write the position dragged to ($want_x, $want_y)"

# 3. Ctrl+N: the formations, 4-4-2 first and chosen; Enter opens it as a new
# document in a window of its own; Ctrl+S there asks for a name.
rw_keys "$bench" ctrl+n
rw_keys "$(rw_window '^New From Template$')" Return
untitled=$(rw_window '^Untitled.*Tactics Workbench$')
xdotool search --onlyvisible --name '^drag\.tac.*Tactics Workbench$' >/dev/null ||
  rw_fail "the first window did not stay"
rw_keys "$untitled" ctrl+s
dialog=$(rw_window '^Save Tactics As$')
sleep 0.5
xdotool windowfocus --sync "$dialog"
xdotool type --delay 20 "$work/new442.tac"
xdotool key Return
for ((i = 0; i < 50; i++)); do
  [[ -f $work/new442.tac ]] && break
  sleep 0.1
done
cmp "$work/new442.tac" "$RW_WORK/expected-442.tac" ||
  rw_fail "the new document's file differs from vorn-tac new --formation 4-4-2"
rw_window '^new442\.tac.*Tactics Workbench$' >/dev/null

# 4. Ctrl+Q: nothing unsaved, so every window closes and the program ends.
rw_keys "$bench" ctrl+q
rw_wait_exit
cmp "$tac" "$RW_WORK/expected.tac" || rw_fail "the file changed after the save"

# 5. Over the classic editor (F6), Ctrl+N opens a window of its own that takes
# input while the editor runs, stays when the editor closes, and asks about
# its unsaved changes when it closes itself.
rw_launch "$work" "$tac"
editor=$(rw_window 'Tactics Editor - \[drag\.tac\]$')
rw_keys "$editor" F6
bench=$(rw_window '^drag\.tac.*Tactics Workbench$')
# File > Open Recent > 1: the file saved last, in a window of its own.
rw_keys "$bench" alt+f r 1
rw_keys "$(rw_window '^new442\.tac.*Tactics Workbench$')" ctrl+w
rw_window_gone '^new442\.tac'
rw_keys "$bench" ctrl+n
rw_keys "$(rw_window '^New From Template$')" Return
untitled=$(rw_window '^Untitled.*Tactics Workbench$')
rw_keys "$untitled" 2 Right Right
for ((i = 0; i < 50; i++)); do
  [[ $(xdotool getwindowname "$untitled") == 'Untitled*'* ]] && break
  sleep 0.1
done
[[ $(xdotool getwindowname "$untitled") == 'Untitled*'* ]] || rw_fail "the new window over the editor took no keys"
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_window_gone '^drag\.tac.*Tactics Workbench$'
untitled=$(rw_window '^Untitled\*.*Tactics Workbench$')
# The question has the main window's title: it is the other window of it.
main=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$untitled" ctrl+w
question=
for ((i = 0; i < 100; i++)); do
  question=$(xdotool search --onlyvisible --name '^VORN! Tactics Editor$' 2>/dev/null | grep -vx "$main" | head -n1 || true)
  [[ -n $question ]] && break
  sleep 0.1
done
[[ -n $question ]] || rw_fail "closing the new window with unsaved changes asked nothing"
rw_keys "$question" alt+d
rw_window_gone '^Untitled'
rw_keys "$main" Escape
rw_wait_exit
cmp "$tac" "$RW_WORK/expected.tac" || rw_fail "the classic editor changed the file"
echo "PASS: workbench alone, drag saved with Ctrl+S, Ctrl+N 4-4-2 saved under a new name, Ctrl+Q; Open Recent and Ctrl+N over the editor"
