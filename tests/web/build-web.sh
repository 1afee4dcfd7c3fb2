#!/usr/bin/env bash
# Builds the browser edition from SOURCE into BUILD with emscripten:
#   build-web.sh SOURCE BUILD
set -euo pipefail
src=$1
build=$2
# Debian's emscripten finds its JavaScript packages there; a node that is not
# Debian's does not look there on its own.
[[ -d /usr/share/nodejs ]] && export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
if [[ ! -f $build/build.ninja ]]; then
  emcmake cmake -S "$src" -B "$build" -G Ninja -DVORN_WEB=ON -DCMAKE_BUILD_TYPE=Release >"$build.log" 2>&1 ||
    { cat "$build.log"; exit 1; }
fi
cmake --build "$build" -j 2
test -s "$build/vorn-tactics.html"
