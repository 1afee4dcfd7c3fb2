#!/usr/bin/env bash
# Builds the browser edition from SOURCE into BUILD with emscripten:
#   build-web.sh SOURCE BUILD
set -euo pipefail
src=$1
build=$2
# Debian's emscripten finds its JavaScript packages there; a node that is not
# Debian's does not look there on its own.
[[ -d /usr/share/nodejs ]] && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# The page's GIF encoder comes from the npm registry, at the version
# web/package-lock.json pins.
if [[ ! -f $src/web/node_modules/.package-lock.json || $src/web/package-lock.json -nt $src/web/node_modules/.package-lock.json ]]; then
  command -v npm >/dev/null || { echo "build-web.sh: npm is needed for the page's GIF encoder (Debian: npm)" >&2; exit 1; }
  (cd "$src/web" && npm ci --no-audit --no-fund --ignore-scripts) >&2
fi
if [[ ! -f $build/build.ninja ]]; then
  emcmake cmake -S "$src" -B "$build" -G Ninja -DVORN_WEB=ON -DCMAKE_BUILD_TYPE=Release >"$build.log" 2>&1 ||
    { cat "$build.log"; exit 1; }
fi
cmake --build "$build" -j 2
test -s "$build/vorn-tactics.html"
