#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and window
# tests (as an unprivileged user, so that file permissions apply as users meet
# them), then the quality checks (sanitizers, fuzzing, real windows).
# VORN_QUICK=1 skips the quality checks.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tools/setup.sh
build=${VORN_BUILD_DIR:-build}

export QT_QPA_PLATFORM=offscreen
if [[ $(id -u) -eq 0 ]]; then
  # Root ignores file permissions: run the suite as a plain user instead.
  user=${VORN_TEST_USER:-vorntest}
  id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"
  # The user must be able to reach the build folder; give the folders above
  # it the search permission they lack (nothing is made readable).
  dir=$(pwd)
  while [[ $dir != / ]]; do
    if ! runuser -u "$user" -- test -x "$dir"; then
      echo "Allowing $user to pass through $dir"
      chmod o+x "$dir"
    fi
    dir=$(dirname "$dir")
  done
  chown -R "$user" "$build"
  runuser -u "$user" -- env HOME=/tmp TMPDIR=/tmp ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  export VORN_BUILD_USER=$user
else
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
fi

if [[ ${VORN_QUICK:-0} != 1 && -x tools/quality.sh ]]; then
  tools/quality.sh
fi
echo "All tests passed."
