#!/usr/bin/env bash
# The editor in a real window: open a tactics file from the command line, drag
# player 3 (shirt 4) with the pointer, save with Alt+S,
# leave with Esc twice, and check every byte of the file.
#   editor-drag.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: editor-drag.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
rw_start

tac=$RW_WORK/drag.tac
python3 "$here/fixtures.py" tactics "$tac"
cp "$tac" "$RW_WORK/original.tac"

rw_launch "$RW_WORK" "$tac"
editor=$(rw_window 'Tactics Editor - \[drag\.tac\]$')
sleep 0.5

# The pitch view's top-left corner lies at (202, 33) of the editor's client
# area. The fixture puts player 3 (shirt 4) of frame 1 at (270, 371) in pitch
# units, which the view shows at (78, 101). Pressing on its centre and
# releasing at (127, 183), the centre of the centre circle, stores (456, 696).
rw_drag "$editor" $((202 + 78)) $((33 + 101)) $((202 + 127)) $((33 + 183))

cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "the file changed before it was saved"

rw_keys "$editor" alt+s
python3 "$here/fixtures.py" expect-drag "$RW_WORK/original.tac" "$RW_WORK/expected.tac" 3 1 456 696
rw_expect_file "$tac" "$RW_WORK/expected.tac" "the saved file does not hold the dragged position"

# Nothing is left unsaved, so Esc closes the editor without a question; the
# main window stays, and Esc there ends the program.
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
main=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$main" Escape
rw_wait_exit

cmp "$tac" "$RW_WORK/expected.tac" || rw_fail "the file changed after the save"
leftover=("$RW_WORK"/.drag*)
[[ ! -e ${leftover[0]} ]] || rw_fail "a temporary file was left behind: ${leftover[*]}"
echo "PASS: editor drag and save"
