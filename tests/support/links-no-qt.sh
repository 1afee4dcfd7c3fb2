#!/bin/sh
# Fails when the program named by $1 loads a Qt library: the core's tests
# must run on the core alone.
libs=$(ldd "$1") || { echo "ldd failed on $1" >&2; exit 1; }
if printf '%s\n' "$libs" | grep -E 'libQt[0-9]*'; then
  echo "$1 loads Qt" >&2
  exit 1
fi
exit 0
