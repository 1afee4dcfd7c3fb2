#!/usr/bin/env bash
# Installs what building and running the programs needs (only what is
# missing), builds vorn-ed and vorn-tac in build-app/ (no tests), and starts
# the editor with the given arguments (a tactics file or a disk image, or none).
# VORN_BUILD_DIR changes the build folder.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build=${VORN_BUILD_DIR:-build-app}
[[ $build == /* ]] || build=$here/$build
"$here/tools/setup.sh" editor "$build"
exec "$build/app/vorn-ed" "$@"
