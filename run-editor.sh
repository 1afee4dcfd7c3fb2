#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor with the given
# arguments (a tactics file or a disk image, or none).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/setup.sh"
exec "$here/${VORN_BUILD_DIR:-build}/app/vorn-ed" "$@"
