#!/usr/bin/env bash
# Unsaved work in real windows: the workbench alone (vorn-ed --workbench) on
# a 4-4-2, a player moved with the keys. Killed with SIGKILL after the work
# was kept, and ended with SIGTERM at once after a change, the file is
# untouched both times; the next start offers the work back (Enter takes
# Restore), Ctrl+S writes it, and nothing is left in the recovery folder.
#   recovery.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: recovery.sh PATH/TO/vorn-ed}")
VORN_TAC=$(realpath "$(dirname "$VORN_ED")/../cli/vorn-tac")
source "$here/lib.sh"
RW_SCREEN=1400x1000x24 rw_start

work=$RW_WORK/files
mkdir -p "$work" "$RW_WORK/config" "$RW_WORK/state" "$RW_WORK/home"
export XDG_CONFIG_HOME=$RW_WORK/config XDG_STATE_HOME=$RW_WORK/state HOME=$RW_WORK/home
recovery=$XDG_STATE_HOME/vorn-ed/recovery
tac=$work/attack.tac
"$VORN_TAC" new --formation 4-4-2 "$tac"
cp "$tac" "$RW_WORK/original.tac"

kept() { ls "$recovery"/*.vrec 2>/dev/null | wc -l; }
untouched() { cmp -s "$tac" "$RW_WORK/original.tac" || rw_fail "$1: the file was written"; }

# Chooses shirt 2 and moves him three steps right: the window's title then
# marks unsaved work.
change() {
  local id=$1
  rw_keys "$id" 2 Right Right Right
  local i
  for ((i = 0; i < 50; i++)); do
    [[ $(xdotool getwindowname "$id") == 'attack.tac*'* ]] && return 0
    sleep 0.1
  done
  rw_fail "the keys changed nothing: $(xdotool getwindowname "$id")"
}

# 1. Kept within a few seconds of the change, then killed outright.
rw_launch "$work" --workbench "$tac"
bench=$(rw_window '^attack\.tac')
change "$bench"
for ((i = 0; i < 100; i++)); do
  [[ $(kept) -eq 1 ]] && break
  sleep 0.1
done
[[ $(kept) -eq 1 ]] || rw_fail "no recovery file 10 s after the change"
kill -KILL "$RW_APP"
wait "$RW_APP" 2>/dev/null || true
untouched "after kill -9"

# The next start offers it back: Discard this time, and it is gone.
rw_launch "$work" --workbench "$tac"
question=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$question" alt+d
bench=$(rw_window '^attack\.tac')
# The workbench's window is up before the question: wait for the answer to
# be taken.
for ((i = 0; i < 100; i++)); do
  [[ $(kept) -eq 0 ]] && break
  sleep 0.1
done
[[ $(kept) -eq 0 ]] || rw_fail "a discarded recovery is still there"

# 2. SIGTERM at once after a change: the work is kept before the end.
change "$bench"
kill -TERM "$RW_APP"
status=0
wait "$RW_APP" || status=$?
[[ $status -eq 143 ]] || rw_fail "SIGTERM ended the program with status $status, not as the signal does"
untouched "after SIGTERM"
[[ $(kept) -eq 1 ]] || rw_fail "SIGTERM kept no work"

# Restored (Enter), saved with Ctrl+S: shirt 2 is three steps right of where
# the template has him, and the recovery folder is empty.
rw_launch "$work" --workbench "$tac"
question=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$question" Return
bench=$(rw_window '^attack\.tac\*')
rw_keys "$bench" ctrl+s
for ((i = 0; i < 50; i++)); do
  [[ $(xdotool getwindowname "$bench") == 'attack.tac —'* ]] && break
  sleep 0.1
done
cmp -s "$tac" "$RW_WORK/original.tac" && rw_fail "Ctrl+S after Restore wrote nothing"
[[ $(kept) -eq 0 ]] || rw_fail "the recovery file outlived the save"
"$VORN_TAC" diff "$RW_WORK/original.tac" "$tac" >"$RW_WORK/diff.txt" || true
grep -q "shirt 2" "$RW_WORK/diff.txt" || { cat "$RW_WORK/diff.txt" >&2; rw_fail "the saved change is not shirt 2's"; }
kill "$RW_APP"
wait "$RW_APP" 2>/dev/null || true
echo "recovery: kill -9 and SIGTERM kept the work and left the file alone; restored and saved"
