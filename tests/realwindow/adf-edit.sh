#!/usr/bin/env bash
# Editing a tactics entry inside the disk image, in real windows: open the
# image from the command line, double-click the first entry of the list,
# drag player 3 (shirt 4) in the editor, save with Alt+S, close the editor
# and the dialog, and check that the image differs from the old one in
# exactly the four bytes of that position in the entry's data.
#   adf-edit.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: adf-edit.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
rw_start

image=$RW_WORK/DISK1.ADF
python3 "$here/fixtures.py" image "$image"
cp "$image" "$RW_WORK/original.adf"

rw_launch "$RW_WORK" "$image"
dialog=$(rw_window '^ADF Maintenance - \[disk1\.adf\]$')
sleep 0.5

# The list's first row (TEST1.TAC) lies at about (44, 47) of the dialog's
# client area: panel at (8, 8), list at (16, 32) in it, rows 13 pixels high.
xdotool mousemove --window "$dialog" --sync 44 47
sleep 0.2
xdotool click --repeat 2 --delay 80 1
editor=$(rw_window 'Tactics Editor - \[test1\.tac in disk1\.adf\]$')
sleep 0.5

# As in editor-drag.sh: player 3 of frame 1 at (78, 101) of the view, dropped
# on the centre of the centre circle, (127, 183), which stores (456, 696).
rw_drag "$editor" $((202 + 78)) $((33 + 101)) $((202 + 127)) $((33 + 183))
cmp -s "$image" "$RW_WORK/original.adf" || rw_fail "the image changed before it was saved"

rw_keys "$editor" alt+s
python3 "$here/fixtures.py" expect-entry-drag "$RW_WORK/original.adf" "$RW_WORK/expected.adf" TEST1.TAC 3 1 456 696
rw_expect_file "$image" "$RW_WORK/expected.adf" "the image does not hold exactly the dragged position"

# Closing the editor returns to the dialog, still listing the image; Esc
# there and in the main window ends the program.
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
dialog=$(rw_window '^ADF Maintenance - \[disk1\.adf\]$')
rw_keys "$dialog" Escape
rw_window_gone '^ADF Maintenance'
main=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$main" Escape
rw_wait_exit

cmp "$image" "$RW_WORK/expected.adf" || rw_fail "the image changed after the save"
[[ $(ls -A "$RW_WORK" | grep -v -e '^xvfb.log$' -e '^app.log$' -e '^display$' | sort | tr '\n' ' ') == \
  "DISK1.ADF expected.adf original.adf " ]] || rw_fail "stray files: $(ls -A "$RW_WORK")"
echo "PASS: edit an entry inside the image"
