#!/usr/bin/env bash
# The Debian package: what it holds, and that the programs in it work.
#   check-package.sh unpacked BUILD [CPACK]  makes the package in BUILD (cpack), checks
#                                     its control data and files, unpacks it
#                                     into a temporary root and runs both
#                                     programs from there
#   check-package.sh installed DEB    installs DEB for real (apt-get, as root),
#                                     runs the installed programs, removes it
# The installed form changes the machine: run-tests.sh uses it only where
# CI=true, and it refuses to replace a copy of the package already installed.
# Exit status 77: a tool needed here is missing (the test is skipped).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../realwindow/lib.sh"
pkg=vorn-tactics-editor
PKG_ROOT=
PKG_INSTALLED=0

# Whatever happens: the X server and the program stopped, the unpacked root
# removed, a package this script installed removed again.
pkg_cleanup() {
  rw_cleanup || true
  [[ -n $PKG_ROOT ]] && rm -rf "$PKG_ROOT"
  if ((PKG_INSTALLED)); then
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$pkg" >/dev/null 2>&1 || true
  fi
}
trap pkg_cleanup EXIT

# The programs: the tool writes a tactics file, the editor opens its main
# window under a private X server and closes on Esc.
check_programs() {
  local bin=$1 out
  out=$(mktemp -d "${TMPDIR:-/tmp}/vorn-pkg-run-XXXXXX")
  "$bin/vorn-tac" --version | grep -q '^vorn-tac [0-9]' || rw_fail "vorn-tac --version"
  "$bin/vorn-tac" new "$out/new.tac" || rw_fail "vorn-tac new failed"
  [[ $(stat -c %s "$out/new.tac") -eq 6080 ]] || rw_fail "vorn-tac new wrote $(stat -c %s "$out/new.tac") bytes, not 6080"
  # render runs the painting helper from the package's libexec folder.
  "$bin/vorn-tac" render "$out/new.tac" -o "$out/new.png" || rw_fail "vorn-tac render failed"
  [[ -s $out/new.png ]] || rw_fail "vorn-tac render wrote no picture"
  rm -rf "$out"

  VORN_ED=$bin/vorn-ed
  rw_start
  trap pkg_cleanup EXIT
  rw_launch "$RW_WORK"
  local main
  main=$(rw_window '^VORN! Tactics Editor$')
  sleep 0.3
  rw_keys "$main" Escape
  rw_wait_exit
  rw_cleanup || true
  RW_PIDS=() RW_WORK=
  echo "PASS: vorn-tac new and the vorn-ed main window from $bin"
}

# Control data and file list of the .deb.
check_contents() {
  local deb=$1 root=$2 field depends files
  rw_need dpkg-deb readelf
  for field in Package Version Architecture Maintainer Description Section; do
    [[ -n $(dpkg-deb -f "$deb" "$field") ]] || rw_fail "no $field in the control data"
  done
  [[ $(dpkg-deb -f "$deb" Package) == "$pkg" ]] || rw_fail "package name $(dpkg-deb -f "$deb" Package)"
  depends=$(dpkg-deb -f "$deb" Depends)
  # Computed from the binaries: the C library and Qt's widgets come from the
  # shared-library data of the system, not from a list kept by hand.
  local names
  names=" $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/[[:space:]]//g' | tr '\n' ' ') "
  for field in libc6 libstdc++6 libqt6widgets6 libqt6gui6 libqt6core6 fonts-liberation2; do
    [[ $names == *" $field "* ]] || rw_fail "Depends lacks $field: $depends"
  done

  files=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $6}')
  # Nothing outside /usr, everything owned by root, no writable-by-others file.
  awk '$3 !~ /^\.\/(usr\/.*)?$/ {print "outside /usr: " $3; bad=1}
       $2 != "root/root" {print "owner " $2 ": " $3; bad=1}
       $1 ~ /^.......w/ {print "writable by others: " $3; bad=1}
       END {exit bad}' <<<"$files" || rw_fail "bad entries in the package"

  dpkg-deb -x "$deb" "$root"
  local want=(usr/bin/vorn-ed usr/bin/vorn-tac
    usr/share/applications/vorn-ed.desktop
    usr/share/mime/packages/vorn-ed.xml
    usr/share/metainfo/org.vorn_tactics.editor.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/vorn-ed.svg
    usr/share/man/man1/vorn-ed.1.gz usr/share/man/man1/vorn-tac.1.gz
    usr/share/doc/$pkg/copyright usr/share/doc/$pkg/changelog.Debian.gz)
  local size f
  for size in 16 22 24 32 48 64 128 256; do
    want+=("usr/share/icons/hicolor/${size}x${size}/apps/vorn-ed.png")
  done
  for f in data/vorn-tac.bash-completion data/vorn-tac.bash data/bash-completion/vorn-tac; do
    if [[ -f $here/../../$f ]]; then
      want+=(usr/share/bash-completion/completions/vorn-tac)
      break
    fi
  done
  # The browser edition goes in when it was built before the package.
  if [[ -n ${VORN_WEB_PAGE_BUILT:-} && -f $VORN_WEB_PAGE_BUILT ]]; then
    want+=(usr/share/vorn-tactics-editor/vorn-tactics.html)
  fi
  for f in "${want[@]}"; do
    [[ -f $root/$f ]] || rw_fail "the package lacks $f"
  done
  local programs=(usr/bin/vorn-ed usr/bin/vorn-tac)
  programs+=($(cd "$root" && find usr/lib* -type f -name 'vorn-tac-paint' 2>/dev/null))
  ((${#programs[@]} == 3)) || rw_fail "the package lacks the painting helper vorn-tac-paint"
  for f in "${programs[@]}"; do
    [[ -x $root/$f ]] || rw_fail "$f is not executable"
    if readelf -S --wide "$root/$f" | grep -Eq '\.(symtab|debug_[a-z]+)\b'; then
      rw_fail "$f is not stripped"
    fi
  done
  grep -q 'License: MIT' "$root/usr/share/doc/$pkg/copyright" || rw_fail "the copyright file names no MIT licence"
  grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/org.vorn_tactics.editor.metainfo.xml" ||
    rw_fail "the AppStream data names no MIT licence"

  # The MIME data declares the tactics type with its glob, and leaves the
  # disk image's type to the system; the desktop entry opens both.
  local mime=$root/usr/share/mime/packages/vorn-ed.xml
  grep -q '<mime-type type="application/x-vorn-tactics">' "$mime" || rw_fail "no tactics MIME type"
  grep -q '<glob pattern="\*\.tac"/>' "$mime" || rw_fail "no *.tac glob"
  ! grep -q 'type="application/x-amiga-disk-format"' "$mime" || rw_fail "the disk image's type is declared again"
  grep -qx 'MimeType=application/x-vorn-tactics;application/x-amiga-disk-format;' \
    "$root/usr/share/applications/vorn-ed.desktop" || rw_fail "the desktop entry's MIME types"
  echo "PASS: the package's control data and files"
}

unpacked() {
  local build=$1 cpack=$2 deb
  VORN_WEB_PAGE_BUILT=$build/web-build/vorn-tactics.html
  rw_need dpkg-deb dpkg-shlibdeps Xvfb xdotool python3
  rm -f "$build/${pkg}"_*.deb
  (cd "$build" && "$cpack" -G DEB --config CPackConfig.cmake >cpack.log 2>&1) ||
    { cat "$build/cpack.log"; rw_fail "cpack failed"; }
  deb=$(ls "$build/${pkg}"_*.deb)
  echo "Made $deb"
  PKG_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/vorn-pkg-root-XXXXXX")
  check_contents "$deb" "$PKG_ROOT"
  check_programs "$PKG_ROOT/usr/bin"
}

installed() {
  local deb
  deb=$(realpath "$1")
  [[ $(id -u) -eq 0 ]] || rw_fail "installing the package needs root"
  if dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed'; then
    rw_fail "$pkg is installed already: this check does not replace it"
  fi
  PKG_INSTALLED=1
  env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb"
  [[ $(dpkg-query -W -f='${Status}' "$pkg") == "install ok installed" ]] || rw_fail "not installed"
  # The system's MIME database learned the tactics type (dpkg's trigger).
  if [[ -f /usr/share/mime/globs2 ]]; then
    grep -q ':application/x-vorn-tactics:\*\.tac$' /usr/share/mime/globs2 || rw_fail "the MIME database lacks *.tac"
  fi
  # The installed programs run as a plain user would run them.
  local user=${VORN_TEST_USER:-}
  if [[ -n $user ]] && id -u "$user" >/dev/null 2>&1; then
    runuser -u "$user" -- env HOME="${RUN_HOME:-/tmp}" TMPDIR="${RUN_TMPDIR:-/tmp}" \
      bash "$here/check-package.sh" run /usr/bin
  else
    check_programs /usr/bin
  fi
  PKG_INSTALLED=0
  env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq "$pkg"
  [[ ! -e /usr/bin/vorn-ed && ! -e /usr/share/mime/packages/vorn-ed.xml ]] || rw_fail "files stay after removal"
  if [[ -f /usr/share/mime/globs2 ]] && grep -q 'application/x-vorn-tactics' /usr/share/mime/globs2; then
    rw_fail "the MIME database still knows the tactics type after removal"
  fi
  echo "PASS: installed, started and removed $deb"
}

case ${1:-} in
  unpacked) unpacked "${2:?usage: check-package.sh unpacked BUILD CPACK}" "${3:-cpack}" ;;
  installed) installed "${2:?usage: check-package.sh installed DEB}" ;;
  run) check_programs "${2:?}" ;;
  *)
    echo "usage: check-package.sh unpacked BUILD | installed DEB" >&2
    exit 2
    ;;
esac
