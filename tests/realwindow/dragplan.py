#!/usr/bin/env python3
"""Plans a drag of a player on the workbench's pitch as a screen dump shows
it: the field's box (as pitcharea.py prints it; the pitch lies 8 pixels
inside it), the player's position in pitch units (0..912, 0..1392) and the
pointer's movement in screen pixels. Prints where to press and where to let
go on the screen, and the position the workbench must store (the movement
converted at the view's scale, rounded half away from zero, then clamped).
  dragplan.py LEFT TOP WIDTH HEIGHT X Y DX DY   ->   PX PY TX TY WANT_X WANT_Y"""
import math
import sys


def lround(v):
    return int(math.copysign(math.floor(abs(v) + 0.5), v))


def main(argv):
    if len(argv) != 9:
        sys.stderr.write(__doc__ + "\n")
        return 2
    left, top, width, height, x, y, dx, dy = map(int, argv[1:])
    pw, ph = width - 16, height - 16
    px = lround(left + 8 + x * pw / 912)
    py = lround(top + 8 + y * ph / 1392)
    want_x = min(max(x + lround(dx * 912 / pw), 0), 912)
    want_y = min(max(y + lround(dy * 1392 / ph), 0), 1392)
    print(px, py, px + dx, py + dy, want_x, want_y)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
