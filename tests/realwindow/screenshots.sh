#!/usr/bin/env bash
# Takes the screenshots in docs/screenshots/ with the program in real windows
# under Xvfb: the main window, the editor, its ghost, the maintenance dialog
# and the workbench, also with its design aids.
#   screenshots.sh PATH/TO/vorn-ed [OUTDIR]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: screenshots.sh PATH/TO/vorn-ed [OUTDIR]}")
outdir=$(realpath -m "${2:-$here/../../docs/screenshots}")
source "$here/lib.sh"
mkdir -p "$outdir"
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/vorn-fb-XXXXXX")
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT
# Xvfb keeps its screen as a window dump in the folder.
# Room for the workbench at a realistic size.
RW_SCREEN=1440x1000x24 rw_start -fbdir "$fbdir"
trap 'rw_cleanup; rm -rf "$fbdir"' EXIT

# Saves the window (by id) as OUTDIR/NAME.png.
shoot() {
  local id=$1 name=$2
  # The pointer out of the picture.
  xdotool mousemove 1020 760
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  python3 "$here/xwd2png.py" "$fbdir/Xvfb_screen0" "$outdir/$name.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  echo "$outdir/$name.png: ${WIDTH}x${HEIGHT}"
}

python3 "$here/fixtures.py" tactics "$RW_WORK/attack.tac"
python3 "$here/fixtures.py" image "$RW_WORK/disk1.adf"

rw_launch "$RW_WORK"
main=$(rw_window '^VORN! Tactics Editor$')
shoot "$main" main-window
rw_keys "$main" Escape
rw_wait_exit

rw_launch "$RW_WORK" "$RW_WORK/attack.tac"
editor=$(rw_window 'Tactics Editor - \[attack\.tac\]$')
shoot "$editor" editor
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# The ghost: frame 1 mirrored, then zone 5 chosen with the pointer, then F5:
# frame 1's players show faintly under those of frame 5.
rw_launch "$RW_WORK" "$RW_WORK/attack.tac"
editor=$(rw_window 'Tactics Editor - \[attack\.tac\]$')
rw_keys "$editor" F2
eval "$(xdotool getwindowgeometry --shell "$editor")"
# The view lies at (202, 33) in the window; (120, 320) in it is zone 5.
xdotool mousemove $((X + 202 + 120)) $((Y + 33 + 320)) click 1
rw_keys "$editor" F5
shoot "$editor" editor-ghost
rw_keys "$editor" Escape
rw_keys "$(rw_window '^Confirm$')" alt+n
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# The file name field shows the current folder: keep it short.
rw_launch /tmp "$RW_WORK/disk1.adf"
dialog=$(rw_window '^ADF Maintenance - ')
shoot "$dialog" maintenance-extract
rw_keys "$dialog" Escape
rw_window_gone '^ADF Maintenance'
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# Editing an entry inside the image: F4 in the maintenance dialog opens the
# editor on the selected entry.
rw_launch /tmp "$RW_WORK/disk1.adf"
dialog=$(rw_window '^ADF Maintenance - ')
rw_keys "$dialog" F4
editor=$(rw_window 'Tactics Editor - \[test1\.tac in disk1\.adf\]$')
shoot "$editor" editor-in-image
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
rw_keys "$dialog" Escape
rw_window_gone '^ADF Maintenance'
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# The workbench at a realistic size beside the editor: frame 1 mirrored, the
# overview showing it changed, shirt 4 chosen. Its settings go to a folder of
# the run's own.
export XDG_CONFIG_HOME=$RW_WORK/config
rw_launch "$RW_WORK" "$RW_WORK/attack.tac"
editor=$(rw_window 'Tactics Editor - \[attack\.tac\]$')
rw_keys "$editor" F2 F6
bench=$(rw_window 'attack\.tac.*Tactics Workbench$')
xdotool windowsize --sync "$bench" 1280 900 || true
xdotool windowmove --sync "$bench" 40 40 || true
sleep 0.5
rw_keys "$bench" 4
shoot "$bench" workbench
rw_keys "$bench" ctrl+w
rw_window_gone 'Tactics Workbench$'
rw_keys "$editor" Escape
rw_keys "$(rw_window '^Confirm$')" alt+n
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# The design aids in the workbench on a 4-3-3 from the tool: the four corner
# zones pinned as anchors in the overview, the state filled from them (the
# status bar says so), the 32-unit grid and the mirror axis of symmetric
# editing.
VORN_TAC=$(realpath "$(dirname "$VORN_ED")/../cli/vorn-tac")
"$VORN_TAC" new --formation 4-3-3 "$RW_WORK/433.tac"
rw_launch "$RW_WORK" "$RW_WORK/433.tac"
editor=$(rw_window 'Tactics Editor - \[433\.tac\]$')
rw_keys "$editor" F6
bench=$(rw_window '433\.tac.*Tactics Workbench$')
xdotool windowsize --sync "$bench" 1280 900 || true
xdotool windowmove --sync "$bench" 40 40 || true
sleep 0.5
rw_keys "$bench" F8 ctrl+Up ctrl+Up ctrl+Up F8 ctrl+Left ctrl+Left F8 ctrl+Down ctrl+Down ctrl+Down F8
rw_keys "$bench" ctrl+Right shift+F8 ctrl+g ctrl+g F7
shoot "$bench" workbench-design
rw_keys "$bench" ctrl+w
rw_window_gone 'Tactics Workbench$'
rw_keys "$editor" Escape
rw_keys "$(rw_window '^Confirm$')" alt+n
rw_window_gone 'Tactics Editor - \['
rw_keys "$(rw_window '^VORN! Tactics Editor$')" Escape
rw_wait_exit

# The shape of a tactic in the workbench alone, on a 4-4-2 whose left back
# stands deep in the corner in zone 6 of No Possession: the Shape dock with
# its zones coloured by smoothness, and the hull, lines and biggest hole over
# the pitch; then the same frame matched up against a 4-3-3.
VORN_TAC=$(realpath "$(dirname "$VORN_ED")/../cli/vorn-tac")
"$VORN_TAC" new --formation 4-4-2 "$RW_WORK/shape.tac"
"$VORN_TAC" new --formation 4-3-3 "$RW_WORK/theirs.tac"
python3 - "$RW_WORK/shape.tac" <<'PY'
import struct, sys
# Player 1 (shirt 2) in frame 6: big-endian words, player-major.
with open(sys.argv[1], "r+b") as f:
    f.seek((0 * 152 + 5) * 4)
    f.write(struct.pack(">hh", 60, 1330))
PY
export XDG_CONFIG_HOME=$RW_WORK/config-shape XDG_STATE_HOME=$RW_WORK/state-shape
rw_launch "$RW_WORK" --workbench "$RW_WORK/shape.tac"
shape=$(rw_window 'shape\.tac')
# Narrow enough that the pointer shoot() parks stays off the window.
xdotool windowsize --sync "$shape" 1000 960 || true
xdotool windowmove --sync "$shape" 0 0 || true
sleep 1
# Zone 6; the overview hidden, so that the Shape dock has the column.
rw_keys "$shape" ctrl+Left ctrl+Up ctrl+shift+o
rw_keys "$shape" alt+v a
rw_keys "$shape" alt+v h
rw_keys "$shape" alt+v t
rw_keys "$shape" alt+v b
rw_keys "$shape" alt+z End
sleep 0.5
shoot "$shape" workbench-shape
rw_keys "$shape" alt+v h
rw_keys "$shape" alt+v t
rw_keys "$shape" alt+v b
rw_keys "$shape" alt+v u
picker=$(rw_window '^Match-up With$')
rw_keys "$picker" ctrl+a
xdotool type --delay 20 "$RW_WORK/theirs.tac"
xdotool key Return
rw_window_gone '^Match-up With$'
sleep 0.5
shoot "$shape" workbench-matchup
kill "$RW_APP"; wait "$RW_APP" 2>/dev/null || true

# The workbench alone, as the desktop starts it, on a 4-4-2; then its start page.
"$(dirname "$VORN_ED")/../cli/vorn-tac" new --formation 4-4-2 "$RW_WORK/442.tac" 2>/dev/null ||
  python3 "$here/fixtures.py" tactics "$RW_WORK/442.tac"
export XDG_CONFIG_HOME=$RW_WORK/config XDG_STATE_HOME=$RW_WORK/state
rw_launch "$RW_WORK" --workbench "$RW_WORK/442.tac"
alone=$(rw_window '442\.tac')
xdotool windowsize "$alone" 1400 960
sleep 1
shoot "$alone" workbench-alone
kill "$RW_APP"; wait "$RW_APP" 2>/dev/null || true
rw_launch "$RW_WORK" --workbench
start=$(rw_window '^VORN! Tactics Workbench$')
shoot "$start" start-page
kill "$RW_APP"; wait "$RW_APP" 2>/dev/null || true
