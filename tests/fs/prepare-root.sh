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

# A small btrfs in a loop file: its overwrites are copy-on-write and need new
# room, so a nearly full one is where rewriting in place would tear a file.
mkdir -p "$base/btrfs"
if ! command -v mkfs.btrfs >/dev/null; then
  echo "prepare-root: no mkfs.btrfs (btrfs-progs); the btrfs tests skip"
elif ! grep -qw btrfs /proc/filesystems && ! modprobe btrfs 2>/dev/null; then
  echo "prepare-root: the kernel offers no btrfs; the btrfs tests skip"
elif ! truncate -s 128M "$base/btrfs.img" || ! mkfs.btrfs -q -f "$base/btrfs.img" >/dev/null 2>&1; then
  echo "prepare-root: mkfs.btrfs failed; the btrfs tests skip"
elif ! mount -o loop "$base/btrfs.img" "$base/btrfs" 2>/dev/null; then
  echo "prepare-root: no loop device could be had for a btrfs image; the btrfs tests skip"
else
  chown "$uid:$gid" "$base/btrfs" && chmod 755 "$base/btrfs"
  echo "btrfs=$base/btrfs" >>"$ready"
  echo "prepare-root: 128 MB btrfs at $base/btrfs"
fi

# Roomy file systems of each kind, where writers race and the load run works:
# a tmpfs, and an XFS and an ext4 in loop files (the folder of the tests
# themselves is whatever /tmp is).
mkdir -p "$base/tmpfs"
if mount -t tmpfs -o size=64m,mode=0755,uid=$uid,gid=$gid vorn-tmpfs "$base/tmpfs" 2>/dev/null; then
  echo "tmpfs=$base/tmpfs" >>"$ready"
  echo "prepare-root: 64 MB tmpfs at $base/tmpfs"
fi
loop_fs() { # kind, size, mkfs command...
  local kind=$1 size=$2; shift 2
  mkdir -p "$base/$kind"
  if ! command -v "$1" >/dev/null; then
    echo "prepare-root: no $1; the tests on $kind skip"
  elif ! truncate -s "$size" "$base/$kind.img" || ! "$@" "$base/$kind.img" >/dev/null 2>&1; then
    echo "prepare-root: $1 failed; the tests on $kind skip"
  elif ! mount -o loop "$base/$kind.img" "$base/$kind" 2>/dev/null; then
    echo "prepare-root: no loop device for $kind; the tests on $kind skip"
  else
    chown "$uid:$gid" "$base/$kind" && chmod 755 "$base/$kind"
    echo "$kind=$base/$kind" >>"$ready"
    echo "prepare-root: $size $kind at $base/$kind"
  fi
}
loop_fs xfs 320M mkfs.xfs -q -f
loop_fs ext4 64M mkfs.ext4 -q -F

# A read-only bind mount of a folder holding a file of the test user.
mkdir -p "$base/ro-source" "$base/ro" && chown "$uid:$gid" "$base/ro-source"
head -c 6080 /dev/zero >"$base/ro-source/t.tac" && chown "$uid:$gid" "$base/ro-source/t.tac"
if mount --bind "$base/ro-source" "$base/ro" 2>/dev/null && mount -o remount,bind,ro "$base/ro" 2>/dev/null; then
  echo "ro=$base/ro" >>"$ready"
  echo "prepare-root: read-only bind mount at $base/ro"
else
  mountpoint -q "$base/ro" && umount "$base/ro"
  echo "prepare-root: a read-only bind mount was refused; its test skips"
fi

# An append-only folder of the test user (only root may make one): names can
# be added there, never removed.
mkdir -p "$base/append" && chown "$uid:$gid" "$base/append"
head -c 6080 /dev/zero >"$base/append/t.tac" && chown "$uid:$gid" "$base/append/t.tac"
if chattr +a "$base/append" 2>/dev/null; then
  echo "append=$base/append" >>"$ready"
  echo "prepare-root: append-only folder $base/append"
else
  echo "prepare-root: this file system has no append-only folders; their test skips"
fi

mv "$ready" "$base/ready"
chmod 644 "$base/ready"
