#!/usr/bin/env python3
"""Reads play mode off screen dumps (XWD, as Xvfb -fbdir keeps its screen).

  playcheck.py where SCREEN.xwd X Y W H
      in the window's rectangle: the pitch's field box, the ball's centre (a
      white disc with a black rim) and the middle of the top-left twelfth of
      the field (inside zone 12), all in screen pixels:
      LEFT TOP WIDTH HEIGHT BALLX BALLY TARGETX TARGETY
  playcheck.py glide TACTICS LEFT TOP WIDTH HEIGHT START.xwd END.xwd MID.xwd...
      the players' discs (pure red) stand on frame 1's positions in START,
      on frame 12's in END, and in at least one MID each lies on the way
      between the two, clear of both ends. Exit 1 otherwise.
The pitch lies 8 pixels inside the field's box, as in the workbench."""
import array
import struct
import sys

from xwd2png import read_xwd, shift_of

FIELD = {(0, 128, 0), (0, 192, 0)}
RED, WHITE, BLACK = (255, 0, 0), (255, 255, 255), (0, 0, 0)


class Screen:
    def __init__(self, path):
        data, start, self.width, self.height, stride, byte_order, self.masks = read_xwd(path)
        self.shifts = [shift_of(m) for m in self.masks]
        words = array.array("I", data[start:start + stride * self.height])
        if (byte_order == 0) != (sys.byteorder == "little"):
            words.byteswap()
        self.words, self.per_row = words, stride // 4

    def rgb(self, x, y):
        p = self.words[y * self.per_row + x]
        return tuple((p & m) >> s for m, s in zip(self.masks, self.shifts))

    def value(self, rgb):
        return sum(c << s for c, s in zip(rgb, self.shifts))

    def find(self, rgb, x, y, w, h):
        """The points of one colour in a rectangle."""
        want, mask = self.value(rgb), self.masks[0] | self.masks[1] | self.masks[2]
        out = []
        for row in range(y, y + h):
            base = row * self.per_row
            line = self.words[base + x:base + x + w]
            out += [(x + i, row) for i, p in enumerate(line) if p & mask == want]
        return out


def field_box(s, x, y, w, h):
    columns = {}
    for rgb in FIELD:
        for px, py in s.find(rgb, x, y, w, h):
            columns.setdefault(px, []).append(py)
    left = right = min(columns)
    while right + 1 in columns:
        right += 1
    rows = [r for c in range(left, right + 1) for r in columns[c]]
    return left, min(rows), right - left + 1, max(rows) - min(rows) + 1


def ball(s, left, top, width, height):
    """A white pixel with black the first other colour 3 to 30 pixels away
    in all four directions: the ball's centre (markings are white on green;
    the ball grows with the pitch)."""
    hits = []
    for x, y in s.find(WHITE, left, top, width, height):
        ok = True
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            d = 1
            while d <= 30 and s.rgb(x + dx * d, y + dy * d) == WHITE:
                d += 1
            if d < 3 or d > 30 or s.rgb(x + dx * d, y + dy * d) != BLACK:
                ok = False
                break
        if ok:
            hits.append((x, y))
    if not hits:
        raise SystemExit("no ball on the screen")
    return (round(sum(p[0] for p in hits) / len(hits)), round(sum(p[1] for p in hits) / len(hits)))


def discs(s, left, top, width, height):
    """Centres of the red discs (connected pure-red areas of 100 pixels up)."""
    points = set(s.find(RED, left, top, width, height))
    out = []
    while points:
        stack = [points.pop()]
        area = []
        while stack:
            x, y = stack.pop()
            area.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in points:
                    points.remove(n)
                    stack.append(n)
        if len(area) >= 100:
            out.append((sum(p[0] for p in area) / len(area), sum(p[1] for p in area) / len(area)))
    return out


def positions(path, frame):
    data = open(path, "rb").read()
    return [struct.unpack_from(">hh", data, ((p - 1) * 152 + frame - 1) * 4) for p in range(1, 11)]


def on_screen(box, point):
    left, top, width, height = box
    return (left + 8 + point[0] * (width - 16) / 912, top + 8 + point[1] * (height - 16) / 1392)


def dist(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def to_segment(p, a, b):
    """Distance of p from the segment a-b, and how far along it lies (0..1)."""
    vx, vy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((p[0] - a[0]) * vx + (p[1] - a[1]) * vy) / (vx * vx + vy * vy)))
    return dist(p, (a[0] + t * vx, a[1] + t * vy)), t


def ball_centres(s, left, top, width, height):
    """Every ball on the screen: the centres of groups of ball() hits."""
    hits = []
    for x, y in s.find(WHITE, left, top, width, height):
        ok = True
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            d = 1
            while d <= 40 and s.rgb(x + dx * d, y + dy * d) == WHITE:
                d += 1
            if d < 3 or s.rgb(x + dx * d, y + dy * d) != BLACK:
                ok = False
                break
        if ok:
            hits.append((x, y))
    groups = []
    for h in hits:
        for g in groups:
            if abs(g[0] - h[0]) <= 40 and abs(g[1] - h[1]) <= 40:
                break
        else:
            groups.append(h)
    return groups


def disc_radius(s, left, top, width, height):
    """The smallest radius of the red discs: half the width of each."""
    points = set(s.find(RED, left, top, width, height))
    radii = []
    while points:
        stack = [points.pop()]
        xs = []
        while stack:
            x, y = stack.pop()
            xs.append(x)
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in points:
                    points.remove(q)
                    stack.append(q)
        if len(xs) >= 100:
            radii.append((max(xs) - min(xs) + 1) / 2)
    return min(radii) if radii else 0


def main(argv):
    if len(argv) == 8 and argv[1] == "discs-at-least":
        s = Screen(argv[2])
        box = field_box(s, *map(int, argv[3:7]))
        r = disc_radius(s, *box)
        print("disc radius about %.1f" % r)
        return 0 if r >= float(argv[7]) else 1
    if len(argv) >= 7 and argv[1] == "balls":
        box = tuple(map(int, argv[2:6]))
        ok = True
        for name in argv[6:]:
            found = ball_centres(Screen(name), *box)
            if len(found) != 1:
                print("%s: %d balls at %s" % (name, len(found), found))
                ok = False
        return 0 if ok else 1
    if len(argv) == 8 and argv[1] == "same":
        left, top, width, height = map(int, argv[2:6])
        a, b = Screen(argv[6]), Screen(argv[7])
        differ = [(x, y) for y in range(top, top + height) for x in range(left, left + width)
                  if a.rgb(x, y) != b.rgb(x, y)]
        if differ:
            print("%d pixels differ, first at %s" % (len(differ), differ[:5]))
            return 1
        return 0
    if len(argv) == 7 and argv[1] == "where":
        s = Screen(argv[2])
        box = field_box(s, *map(int, argv[3:7]))
        bx, by = ball(s, *box)
        print(*box, bx, by, box[0] + box[2] // 6, box[1] + box[3] // 8)
        return 0
    if len(argv) >= 10 and argv[1] == "glide":
        box = tuple(map(int, argv[3:7]))
        start = [on_screen(box, p) for p in positions(argv[2], 1)]
        end = [on_screen(box, p) for p in positions(argv[2], 12)]
        ok = True
        for name, want in ((argv[7], start), (argv[8], end)):
            found = discs(Screen(name), *box)
            for p, w in enumerate(want, 1):
                near = min((dist(w, d) for d in found), default=1e9)
                if near > 3:
                    print("%s: shirt %d not at (%.0f, %.0f): nearest disc %.1f px away" % (name, p + 1, *w, near))
                    ok = False
        on_way = 0
        for name in argv[9:]:
            found = discs(Screen(name), *box)
            along = []
            for a, b in zip(start, end):
                best = min(found, key=lambda d: to_segment(d, a, b)[0], default=None)
                if best is None:
                    break
                off, t = to_segment(best, a, b)
                if off > 10 or dist(best, a) < 12 or dist(best, b) < 12:
                    break
                along.append(t)
            if len(along) == 10:
                on_way += 1
                print("%s: every player on his way, %.0f%% to %.0f%% along" % (name, 100 * min(along), 100 * max(along)))
            else:
                print("%s: not every player between his two positions" % name)
        if on_way == 0:
            print("no screenshot shows the players on their way")
            ok = False
        return 0 if ok else 1
    sys.stderr.write(__doc__ + "\n")
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
