#!/usr/bin/env bash
# Run as root before the unprivileged test suite: makes what only root can make
# for the file-system tests of the write routine, and records it in
# $base/ready for the tests to read. Idempotent; where something cannot be
# made (mounting refused) it is left out and the tests that need it skip,
# saying why. Changes no setting of the machine.
set -uo pipefail
base=${VORN_FS_BASE:-/tmp/vorn-fs}
user=${VORN_TEST_USER:-vorntest}
other=4242 # a user id without an account: "another user"

here=$(dirname "${BASH_SOURCE[0]}")
"$here/cleanup-root.sh" >/dev/null 2>&1 || true
id -u "$user" >/dev/null 2>&1 || { echo "prepare-root: no user $user, nothing prepared"; exit 0; }
uid=$(id -u "$user"); gid=$(id -g "$user")

mkdir -p "$base" && chmod 755 "$base"
ready=$base/ready.tmp
: >"$ready"

# A small file system: full, sparse files, the copy that does not fit.
mkdir -p "$base/small"
if mount -t tmpfs -o size=1m,mode=0755,uid=$uid,gid=$gid vorn-small "$base/small" 2>/dev/null; then
  echo "small=$base/small" >>"$ready"
  echo "prepare-root: 1 MB tmpfs at $base/small"
else
  echo "prepare-root: mounting a tmpfs was refused; the tests on a small file system skip"
fi
# One with almost no free inodes.
mkdir -p "$base/inodes"
if mount -t tmpfs -o size=4m,nr_inodes=6,mode=0755,uid=$uid,gid=$gid vorn-inodes "$base/inodes" 2>/dev/null; then
  echo "inodes=$base/inodes" >>"$ready"
  echo "prepare-root: tmpfs with 6 inodes at $base/inodes"
fi

# A sticky shared folder holding a 666 file of another user.
mkdir -p "$base/sticky" && chmod 1777 "$base/sticky"
head -c 6080 /dev/zero >"$base/sticky/other.tac"
chown $other:$other "$base/sticky/other.tac" && chmod 666 "$base/sticky/other.tac"
echo "sticky=$base/sticky" >>"$ready"
# A group-writable file of another member of the test user's group, in a
# folder the test user owns.
mkdir -p "$base/group" && chown "$uid:$gid" "$base/group" && chmod 755 "$base/group"
head -c 6080 /dev/zero >"$base/group/shared.tac"
chown "$other:$gid" "$base/group/shared.tac" && chmod 664 "$base/group/shared.tac"
echo "group=$base/group" >>"$ready"
echo "other=$other" >>"$ready"
echo "prepare-root: sticky folder $base/sticky, group-writable file of uid $other in $base/group"

# A file that is a bind mount.
mkdir -p "$base/bind" && chown "$uid:$gid" "$base/bind"
head -c 6080 /dev/zero >"$base/bind-source.tac" && chown "$uid:$gid" "$base/bind-source.tac"
touch "$base/bind/mounted.tac" && chown "$uid:$gid" "$base/bind/mounted.tac"
if mount --bind "$base/bind-source.tac" "$base/bind/mounted.tac" 2>/dev/null; then
  echo "bind=$base/bind/mounted.tac" >>"$ready"
  echo "prepare-root: bind-mounted file $base/bind/mounted.tac"
fi

# A link planted by another user in a sticky folder, pointing at a file of
# the test user.
mkdir -p "$base/victim" && chown "$uid:$gid" "$base/victim"
head -c 6080 /dev/zero >"$base/victim/own.tac" && chown "$uid:$gid" "$base/victim/own.tac"
ln -sfn "$base/victim/own.tac" "$base/sticky/planted.tac"
chown -h $other:$other "$base/sticky/planted.tac"
echo "planted=$base/sticky/planted.tac" >>"$ready"
echo "victim=$base/victim/own.tac" >>"$ready"
echo "prepare-root: link of uid $other in $base/sticky to $base/victim/own.tac"

mv "$ready" "$base/ready"
chmod 644 "$base/ready"
