#!/usr/bin/env python3
"""Finds the pitch view in a rectangle of an X window dump (XWD, as Xvfb
-fbdir keeps its screen): the pixels of the field's two greens, (0, 128, 0)
and (0, 192, 0), in the leftmost run of columns that hold any (the zone
overview's pictures lie apart, to the right). Prints their count and the box
that holds them:
  pitcharea.py SCREEN.xwd X Y W H   ->   COUNT LEFT TOP WIDTH HEIGHT"""
import struct
import sys

from xwd2png import read_xwd, shift_of

FIELD = {(0, 128, 0), (0, 192, 0)}


def main(argv):
    if len(argv) != 6:
        sys.stderr.write(__doc__ + "\n")
        return 2
    x, y, w, h = map(int, argv[2:])
    data, start, width, height, stride, byte_order, masks = read_xwd(argv[1])
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    shifts = [shift_of(m) for m in masks]
    unpack = "<I" if byte_order == 0 else ">I"
    columns = {}
    for row in range(y, y + h):
        base = start + row * stride
        for col in range(x, x + w):
            (pixel,) = struct.unpack_from(unpack, data, base + 4 * col)
            if tuple((pixel & m) >> s for m, s in zip(masks, shifts)) in FIELD:
                columns.setdefault(col, []).append(row)
    if not columns:
        print(0, 0, 0, 0, 0)
        return 0
    left = right = min(columns)
    while right + 1 in columns:
        right += 1
    rows = [r for col in range(left, right + 1) for r in columns[col]]
    print(len(rows), left, min(rows), right - left + 1, max(rows) - min(rows) + 1)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
