#!/usr/bin/env python3
"""Measures a player's disc in an X window dump (XWD, as Xvfb -fbdir keeps its
screen): from the disc's centre (X, Y) it walks left, right, up and down until
the first pixel of the field's greens, and prints the smaller of the two
spans, horizontal and vertical, in screen pixels: the disc's diameter, with
its outline, whatever number or mark is drawn inside it.
  discsize.py SCREEN.xwd X Y   ->   DIAMETER"""
import struct
import sys

from pitcharea import FIELD
from xwd2png import read_xwd, shift_of


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__ + "\n")
        return 2
    cx, cy = int(argv[2]), int(argv[3])
    data, start, width, height, stride, byte_order, masks = read_xwd(argv[1])
    shifts = [shift_of(m) for m in masks]
    unpack = "<I" if byte_order == 0 else ">I"

    def field(x, y):
        if not (0 <= x < width and 0 <= y < height):
            return True
        (pixel,) = struct.unpack_from(unpack, data, start + y * stride + 4 * x)
        return tuple((pixel & m) >> s for m, s in zip(masks, shifts)) in FIELD

    if field(cx, cy):
        print(0)
        return 0

    def reach(dx, dy):
        n = 0
        while not field(cx + (n + 1) * dx, cy + (n + 1) * dy) and n < 400:
            n += 1
        return n

    across = reach(-1, 0) + reach(1, 0) + 1
    down = reach(0, -1) + reach(0, 1) + 1
    print(min(across, down))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
