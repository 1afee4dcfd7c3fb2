#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds it. Safe to run again: it does only what is left to do.
#   tools/setup.sh editor [BUILD]   what building and running the programs
#                                   needs; builds vorn-ed and vorn-tac only,
#                                   without tests (BUILD: build-app)
#   tools/setup.sh tests [BUILD]    every package list; builds everything,
#                                   tests included (BUILD: build)
#   tools/setup.sh tests --no-build only the packages
#   tools/setup.sh web [BUILD]      the browser edition with emscripten: one
#                                   HTML file, BUILD/vorn-tactics.html
#                                   (BUILD: build-web); no Qt needed
#   tools/setup.sh driver           only the page tests' driver for Firefox
#                                   (npm ci in tests/web: puppeteer-core, as
#                                   package-lock.json pins it)
# VORN_BUILD_DIR, when set, is the build folder. Used by run-editor.sh and
# run-tests.sh.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# The page tests' one npm package, exactly as the lock file has it. Without
# the network it is missing, and the Firefox test is not run (CMake says so).
install_driver() {
  command -v npm >/dev/null 2>&1 || { echo "npm is missing: the Firefox test will not run" >&2; return 0; }
  if [[ ! -d tests/web/node_modules/puppeteer-core || tests/web/package-lock.json -nt tests/web/node_modules ]]; then
    (cd tests/web && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error) ||
      echo "npm ci failed in tests/web: the Firefox test will not run" >&2
  fi
}

mode=${1:-tests}
if [[ $mode == driver ]]; then
  install_driver
  exit 0
fi
case $mode in
  editor)
    lists=(tools/packages.txt)
    build=${2:-${VORN_BUILD_DIR:-build-app}}
    ;;
  tests)
    lists=(tools/packages*.txt tools/quality-packages.txt)
    build=${2:-${VORN_BUILD_DIR:-build}}
    ;;
  web)
    lists=(tools/packages-web.txt)
    build=${2:-${VORN_BUILD_DIR:-build-web}}
    ;;
  *)
    echo "usage: tools/setup.sh editor|tests|web [BUILD | --no-build]" >&2
    exit 2
    ;;
esac

want=()
for list in "${lists[@]}"; do
  [[ -f $list ]] || continue
  while read -r pkg; do
    pkg=${pkg%%#*}
    pkg=${pkg//[[:space:]]/}
    [[ -n $pkg ]] && want+=("$pkg")
  done <"$list"
done

missing=()
for pkg in "${want[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ $status == "install ok installed" || " ${missing[*]} " == *" $pkg "* ]] || missing+=("$pkg")
done
# npm comes with some builds of node; Debian has it as a package of its own.
if [[ $mode != editor ]] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  if [[ $(id -u) -eq 0 ]]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

[[ $build == --no-build ]] && exit 0
[[ $mode == tests ]] && install_driver

if [[ $mode == web ]]; then
  exec tests/web/build-web.sh . "$build"
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ $mode == editor ]]; then
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_TESTS=OFF "${launcher[@]}"
  fi
  cmake --build "$build" -j "$(nproc)" --target vorn-ed vorn-tac
else
  if [[ ! -f $build/build.ninja ]]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
  fi
  cmake --build "$build" -j "$(nproc)"
fi
