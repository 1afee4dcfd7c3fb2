#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit, window and
# package tests, then the quality checks (sanitizers, fuzzing, real windows).
# VORN_QUICK=1 skips the quality checks.
#
# As root, the tests run as the unprivileged user vorntest (VORN_TEST_USER;
# made if missing), so that file permissions apply as users meet them. That
# user may not be able to reach the checkout (under /root, say), and nothing
# outside the checkout has its permissions changed for it: the sources are
# copied into a fresh folder under /var/tmp that belongs to the user, and
# everything is built and run there. The folder is removed at the end
# (VORN_KEEP_WORK=1 keeps it for a look after a failure).
#
# Where CI=true, the Debian package is also installed for real, started, and
# removed again (a developer's own installation is never touched otherwise).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
checkout=$(pwd)
export QT_QPA_PLATFORM=offscreen

# The package test installs and removes the package built by the test run.
install_package() {
  local build=$1 deb
  [[ ${CI:-} == true ]] || return 0
  deb=$(ls "$build"/vorn-tactics-editor_*.deb 2>/dev/null | head -n1)
  [[ -n $deb ]] || { echo "no package in $build: the package test did not build one" >&2; return 1; }
  if [[ $(id -u) -eq 0 ]]; then
    # The installed programs are run by the test user.
    VORN_TEST_USER=${user:-} RUN_HOME=${work:+$work/home} RUN_TMPDIR=${work:+$work/tmp} \
      tests/package/check-package.sh installed "$deb"
  else
    sudo tests/package/check-package.sh installed "$deb"
  fi
}

if [[ $(id -u) -ne 0 ]]; then
  tools/setup.sh tests
  build=${VORN_BUILD_DIR:-build}
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  if [[ ${VORN_QUICK:-0} != 1 ]]; then
    tools/quality.sh
  fi
  install_package "$build"
  echo "All tests passed."
  exit 0
fi

tools/setup.sh tests --no-build
user=${VORN_TEST_USER:-vorntest}
id -u "$user" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$user"

# The user's own folder, in a place every user can reach (/var/tmp is 1777).
work=$(mktemp -d /var/tmp/vorn-tests-XXXXXX)
fs_prepared=0
made_x11=0
finish() {
  local status=$?
  if ((made_x11)); then rmdir /tmp/.X11-unix 2>/dev/null || true; fi
  if ((fs_prepared)) && [[ -x $work/src/tests/fs/cleanup-root.sh ]]; then
    VORN_TEST_USER=$user "$work/src/tests/fs/cleanup-root.sh" || status=1
  fi
  if [[ ${VORN_KEEP_WORK:-0} == 1 ]]; then
    echo "The test folder stays: $work"
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap finish EXIT

# The sources only: the files git knows (and new ones it does not ignore), or
# the whole tree less the build folders where there is no git.
mkdir "$work/src" "$work/home" "$work/tmp"
if git -C "$checkout" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$checkout" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do if [[ -e $f || -L $f ]]; then printf '%s\0' "$f"; fi; done |
    tar -C "$checkout" --null -T - -cf - | tar -C "$work/src" -xf -
else
  tar -C "$checkout" --exclude='./build*' --exclude=./fuzz/corpus-run -cf - . | tar -C "$work/src" -xf -
fi
chown -R "$user": "$work"
chmod 700 "$work"
echo "Building and testing as $user in $work/src"

as_user() {
  runuser -u "$user" -- env HOME="$work/home" TMPDIR="$work/tmp" "$@"
}

cd "$work/src"
as_user tools/setup.sh driver
as_user cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
as_user cmake --build build -j "$(nproc)"

# The package test's X server, run by the user, needs the socket folder.
if [[ ! -d /tmp/.X11-unix ]]; then
  mkdir -m 1777 /tmp/.X11-unix && chmod 1777 /tmp/.X11-unix && made_x11=1
fi
# What only root can make for the file-system tests (mounts, other users'
# files); undone right after the suite, and on failure by finish.
if [[ -x tests/fs/prepare-root.sh ]]; then
  fs_prepared=1
  VORN_TEST_USER=$user tests/fs/prepare-root.sh
fi
as_user ctest --test-dir build --output-on-failure -j "$(nproc)"
if ((fs_prepared)); then
  fs_prepared=0
  VORN_TEST_USER=$user tests/fs/cleanup-root.sh
fi

if [[ ${VORN_QUICK:-0} != 1 ]]; then
  VORN_BUILD_USER=$user RUN_HOME="$work/home" RUN_TMPDIR="$work/tmp" tools/quality.sh
fi
install_package build
echo "All tests passed."
