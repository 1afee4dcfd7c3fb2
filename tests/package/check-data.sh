#!/usr/bin/env bash
# The files that describe the programs to the desktop, to man and to software
# centres, checked by their own validators:
#   check-data.sh SOURCE-FOLDER
# Exit status 77: a validator is missing (tools/quality-packages.txt lists
# them); 1: a file has a finding.
set -uo pipefail
src=${1:?usage: check-data.sh SOURCE-FOLDER}
data=$src/data
for tool in desktop-file-validate mandoc appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done
status=0
fail() { echo "FAIL: $*"; status=1; }

# desktop-file-validate prints hints too: any output is a finding.
out=$(desktop-file-validate "$data/vorn-ed.desktop" 2>&1)
[[ -z $out ]] || fail "desktop-file-validate: $out"

# mandoc's lint mode: any message, down to style, is a finding.
out=$(mandoc -Tlint "$data"/*.1 2>&1)
[[ -z $out ]] || fail "mandoc -Tlint: $out"

appstreamcli validate --no-net --pedantic "$data"/*.metainfo.xml || fail "appstreamcli validate"

# The MIME data compiles into a database of its own, without a complaint,
# and the database maps *.tac to the tactics type.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/vorn-mime-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/mime/packages"
cp "$data/vorn-ed.xml" "$tmp/mime/packages/"
out=$(XDG_DATA_HOME=$tmp XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime" 2>&1)
[[ -z $out ]] || fail "update-mime-database: $out"
grep -qx 'application/x-vorn-tactics:\*\.tac' "$tmp/mime/globs" || fail "the MIME database lacks *.tac"

for completion in "$data"/vorn-tac.bash-completion "$data"/vorn-tac.bash "$data"/bash-completion/vorn-tac; do
  [[ -f $completion ]] && { bash -n "$completion" || fail "bash -n $completion"; }
done

((status == 0)) && echo "PASS: desktop entry, manual pages, AppStream and MIME data"
exit "$status"
