#!/usr/bin/env bash
# Run as root after the unprivileged test suite: undoes prepare-root.sh.
set -uo pipefail
base=${VORN_FS_BASE:-/tmp/vorn-fs}
[[ -d $base ]] || exit 0
[[ -d $base/append ]] && chattr -a "$base/append" 2>/dev/null
for m in "$base/bind/mounted.tac" "$base/small" "$base/inodes" "$base/btrfs" "$base/ro" \
         "$base/tmpfs" "$base/xfs" "$base/ext4"; do
  mountpoint -q "$m" 2>/dev/null && umount "$m" && echo "cleanup-root: unmounted $m"
done
rm -rf --one-file-system "$base"
echo "cleanup-root: removed $base"
