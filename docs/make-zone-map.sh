#!/usr/bin/env bash
# Draws docs/zone-map.png, the README's map of the twelve zones: the pitch as
# the editor shows it ("No Possession", zone 1 lit), painted by vorn-tac, with
# the zone numbers and the direction of play written over it.
#   docs/make-zone-map.sh [PATH/TO/vorn-tac]     (needs rsvg-convert)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
tac=${1:-build-app/cli/vorn-tac}
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (Debian: librsvg2-bin)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A tactics set whose players all stand far off the view: the pitch alone.
"$tac" new "$tmp/a.tac"
"$tac" export "$tmp/a.tac" |
  sed -E 's/"x": -?[0-9]+/"x": -20000/; s/"y": -?[0-9]+/"y": -20000/' >"$tmp/empty.json"
"$tac" import "$tmp/empty.json" "$tmp/empty.tac"
"$tac" render "$tmp/empty.tac" -o "$tmp/pitch.png" --state "No Possession" --zone 1 --scale 2

# The view is 254 x 366 pixels, drawn twice as large: columns at 0, 84, 168,
# 254 and rows at 0, 91, 182, 273, 366; zone 1 at the bottom right, numbers
# going up each column, columns from right to left.
cols=(0 84 168 254) rows=(0 91 182 273 366)
labels=""
for ((k = 1; k <= 12; k++)); do
  c=$((3 - (k - 1) / 4)) r=$((4 - (k - 1) % 4))
  x=$(((cols[c - 1] + cols[c]))) y=$(((rows[r - 1] + rows[r]) + 18))
  labels+="<text x=\"$x\" y=\"$y\">$k</text>"
done
png=$(base64 -w0 "$tmp/pitch.png")
cat >"$tmp/map.svg" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="668" height="732">
  <rect width="668" height="732" fill="#fff"/>
  <image width="508" height="732" xlink:href="data:image/png;base64,$png"/>
  <g font-family="DejaVu Sans, sans-serif" font-weight="bold" font-size="52" text-anchor="middle"
     fill="#fff" stroke="#000" stroke-width="2">$labels</g>
  <g font-family="DejaVu Sans, sans-serif" font-size="17" text-anchor="middle" fill="#000">
    <path d="M588 560 V190" stroke="#000" stroke-width="6" fill="none"/>
    <path d="M588 160 l-20 36 h40 z"/>
    <text x="588" y="60">the team</text>
    <text x="588" y="82">attacks</text>
    <text x="588" y="104">upwards</text>
    <text x="588" y="610">own goal</text>
    <text x="588" y="632">at the</text>
    <text x="588" y="654">bottom</text>
  </g>
</svg>
SVG
rsvg-convert "$tmp/map.svg" -o docs/zone-map.png
echo "docs/zone-map.png"
