#!/usr/bin/env bash
# The maintenance dialog in a real window: open a disk image from the command
# line (extract mode), press Enter to extract the first tactics entry into the
# current folder, confirm the notice with Enter, leave with Esc, and check the
# extracted bytes and that the image is unchanged.
#   adf-extract.sh PATH/TO/vorn-ed
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
VORN_ED=$(realpath "${1:?usage: adf-extract.sh PATH/TO/vorn-ed}")
source "$here/lib.sh"
rw_start

image=$RW_WORK/DISK1.ADF
python3 "$here/fixtures.py" image "$image"
cp "$image" "$RW_WORK/original.adf"
mkdir "$RW_WORK/out"

# The file name field starts as the current folder and the first entry's
# name in lower case: out/test1.tac.
rw_launch "$RW_WORK/out" "$image"
dialog=$(rw_window '^ADF Maintenance - \[disk1\.adf\]$')
sleep 0.5
rw_keys "$dialog" Return
notice=$(rw_window '^Information$')
rw_keys "$notice" Return
rw_window_gone '^ADF Maintenance'
main=$(rw_window '^VORN! Tactics Editor$')
rw_keys "$main" Escape
rw_wait_exit

out=$RW_WORK/out/test1.tac
[[ -f $out ]] || rw_fail "nothing was extracted (folder holds: $(ls -A "$RW_WORK/out"))"
[[ $(od -An -v -tx1 "$out" | tr -d ' \n') == $(python3 "$here/fixtures.py" entry-data "$image" TEST1.TAC) ]] ||
  rw_fail "the extracted bytes differ from the entry's"
cmp -s "$out" <(python3 "$here/fixtures.py" tactics /dev/stdout) || rw_fail "the extracted file is not the fixture's tactics"
cmp "$image" "$RW_WORK/original.adf" || rw_fail "the image changed"
[[ $(ls -A "$RW_WORK/out") == test1.tac ]] || rw_fail "stray files: $(ls -A "$RW_WORK/out")"
echo "PASS: extract through the maintenance dialog"
