#!/usr/bin/env bash
# Saving in the editor over a file that another program saved meanwhile, in
# real windows: open a tactics file, let vorn-tac mirror rewrite it, drag
# player 3 (shirt 4), press Alt+S. A question comes: No leaves the other
# program's bytes and the editor open; Alt+S again and Yes writes the
# editor's tactics.
#   editor-changed.sh PATH/TO/vorn-ed [PATH/TO/vorn-tac]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: editor-changed.sh PATH/TO/vorn-ed [PATH/TO/vorn-tac]}")
VORN_TAC=$(realpath -m "${2:-$(dirname "$VORN_ED")/../cli/vorn-tac}")
source "$here/lib.sh"
rw_start
[[ -x $VORN_TAC ]] || rw_fail "no program at $VORN_TAC"

tac=$RW_WORK/My.TAC
python3 "$here/fixtures.py" tactics "$tac"
cp "$tac" "$RW_WORK/original.tac"

rw_launch "$RW_WORK" "$tac"
editor=$(rw_window 'Tactics Editor - \[my\.tac\]$')
sleep 0.5

# Another program saves over the file the editor has open.
"$VORN_TAC" mirror "$tac"
cp "$tac" "$RW_WORK/mirrored.tac"
! cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "vorn-tac mirror did not change the file"

# As in editor-drag.sh: player 3 of frame 1 at (78, 101) of the view, dropped
# on the centre of the centre circle, (127, 183), which stores (456, 696).
rw_drag "$editor" $((202 + 78)) $((33 + 101)) $((202 + 127)) $((33 + 183))

# One question, with the error box's caption nowhere: the main window is the
# only other window of that name.
only_main() {
  local n
  n=$(xdotool search --onlyvisible --name '^VORN! Tactics Editor$' 2>/dev/null | wc -l)
  [[ $n -eq 1 ]] || rw_fail "$n windows titled \"VORN! Tactics Editor\": an error box?"
}

rw_keys "$editor" alt+s
rw_keys "$(rw_window '^Confirm$')" alt+n
rw_window_gone '^Confirm$'
sleep 0.3
only_main
cmp "$tac" "$RW_WORK/mirrored.tac" || rw_fail "No did not leave the other program's save"
editor=$(rw_window 'Tactics Editor - \[my\.tac\]$')

rw_keys "$editor" alt+s
rw_keys "$(rw_window '^Confirm$')" alt+y
rw_window_gone '^Confirm$'
python3 "$here/fixtures.py" expect-drag "$RW_WORK/original.tac" "$RW_WORK/expected.tac" 3 1 456 696
rw_expect_file "$tac" "$RW_WORK/expected.tac" "Yes did not write the editor's tactics"
only_main

# Saved: Esc closes the editor without a question, and the main window's Esc
# ends the program.
rw_keys "$editor" Escape
rw_window_gone 'Tactics Editor - \['
main=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$main" Escape
rw_wait_exit

cmp "$tac" "$RW_WORK/expected.tac" || rw_fail "the file changed after the save"
[[ $(ls -A "$RW_WORK" | grep -v -e '^xvfb.log$' -e '^app.log$' -e '^display$' | sort | tr '\n' ' ') == \
  "My.TAC expected.tac mirrored.tac original.tac " ]] || rw_fail "stray files: $(ls -A "$RW_WORK")"
echo "PASS: the editor asks before saving over another program's save"
