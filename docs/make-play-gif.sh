#!/usr/bin/env bash
# Makes docs/play-4-4-2.gif, the README's animation: the 4-4-2 template played
# with the ball running from the right back up the right wing, then across to
# the left wing, painted by vorn-tac animate.
#   docs/make-play-gif.sh [PATH/TO/vorn-tac]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tac=${1:-build-app/cli/vorn-tac}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$tac" new --formation 4-4-2 "$tmp/4-4-2.tac"
"$tac" animate "$tmp/4-4-2.tac" -f -o docs/play-4-4-2.gif --path 1,2,3,7,11 --fps 20
echo "docs/play-4-4-2.gif"
