#!/usr/bin/env python3
"""Fixture files for the real-window tests, written byte by byte.

  fixtures.py tactics FILE            a tactics file with known positions
  fixtures.py image FILE              a disk 1 image with two tactics entries
  fixtures.py entry-data IMAGE NAME   prints the hex of an entry's 6,080 bytes
  fixtures.py expect-drag FILE OUT PLAYER FRAME X Y
        writes to OUT the bytes FILE should hold after PLAYER's position in
        FRAME became (X, Y) in pitch units
  fixtures.py expect-entry-drag IMAGE OUT NAME PLAYER FRAME X Y
        the same for the data of the image's entry NAME: OUT is IMAGE with
        only those four bytes changed
"""
import struct
import sys

PLAYERS, FRAMES = 10, 152
TACTICS_SIZE = PLAYERS * FRAMES * 4
IMAGE_SIZE = 901120
FAT_OFFSET = 1024

# Player p (1-based) stands in every frame at a point of its own, far enough
# from the others that a press on its disc grabs it alone.
def known_position(player, frame):
    x = 120 + (player - 1) * 75
    y = 150 + (player - 1) * 110 + (frame % 7)
    return x, y


def tactics_bytes():
    out = bytearray()
    for p in range(1, PLAYERS + 1):
        for f in range(1, FRAMES + 1):
            out += struct.pack(">hh", *known_position(p, f))
    assert len(out) == TACTICS_SIZE
    return bytes(out)


def entry(name, start, size):
    raw = name.encode("ascii")[:12]
    return raw + b"\0" * (12 - len(raw)) + struct.pack(">HH", start, size)


# Two tactics entries; the first (listed first, so selected first) holds the
# fixture tactics, the second a pattern. References to both names sit in the
# image as the game's files hold them.
ENTRIES = [("test1.tac", 0x40, TACTICS_SIZE), ("rdme.txt", 0x300, 64), ("other.tac", 0x400, TACTICS_SIZE)]


def image_bytes():
    img = bytearray(IMAGE_SIZE)
    img[FAT_OFFSET:FAT_OFFSET + 16] = b"disk1.dsk\0\0\0" + struct.pack(">H", len(ENTRIES)) + b"\0\0"
    for i, (name, start, size) in enumerate(ENTRIES, 1):
        img[FAT_OFFSET + 16 * i:FAT_OFFSET + 16 * i + 16] = entry(name, start, size)
    data = tactics_bytes()
    img[0x40 * 32:0x40 * 32 + TACTICS_SIZE] = data
    img[0x300 * 32:0x300 * 32 + 64] = b"readme " * 9 + b"!"
    img[0x400 * 32:0x400 * 32 + TACTICS_SIZE] = bytes((i * 7 + 3) & 0xFF for i in range(TACTICS_SIZE))
    img[0x600 * 32:0x600 * 32 + 17] = b"[disk1]TEST1.TAC\0"
    assert len(img) == IMAGE_SIZE
    return bytes(img)


def entry_start(img, name):
    count = struct.unpack(">H", img[FAT_OFFSET + 12:FAT_OFFSET + 14])[0]
    for i in range(1, count + 1):
        rec = img[FAT_OFFSET + 16 * i:FAT_OFFSET + 16 * i + 16]
        if rec[:12].split(b"\0")[0].upper() == name.upper().encode():
            return struct.unpack(">HH", rec[12:])[0] * 32
    raise SystemExit("no entry " + name)


def entry_data(image, name):
    img = open(image, "rb").read()
    count = struct.unpack(">H", img[FAT_OFFSET + 12:FAT_OFFSET + 14])[0]
    for i in range(1, count + 1):
        rec = img[FAT_OFFSET + 16 * i:FAT_OFFSET + 16 * i + 16]
        if rec[:12].split(b"\0")[0].upper() == name.upper().encode():
            start, size = struct.unpack(">HH", rec[12:])
            return img[start * 32:start * 32 + size]
    raise SystemExit("no entry " + name)


def main(argv):
    if len(argv) == 3 and argv[1] == "tactics":
        open(argv[2], "wb").write(tactics_bytes())
    elif len(argv) == 3 and argv[1] == "image":
        open(argv[2], "wb").write(image_bytes())
    elif len(argv) == 4 and argv[1] == "entry-data":
        sys.stdout.write(entry_data(argv[2], argv[3]).hex() + "\n")
    elif len(argv) == 8 and argv[1] == "expect-drag":
        data = bytearray(open(argv[2], "rb").read())
        player, frame, x, y = map(int, argv[4:8])
        at = ((player - 1) * FRAMES + (frame - 1)) * 4
        data[at:at + 4] = struct.pack(">hh", x, y)
        open(argv[3], "wb").write(data)
    elif len(argv) == 9 and argv[1] == "expect-entry-drag":
        img = bytearray(open(argv[2], "rb").read())
        player, frame, x, y = map(int, argv[5:9])
        at = entry_start(img, argv[4]) + ((player - 1) * FRAMES + (frame - 1)) * 4
        img[at:at + 4] = struct.pack(">hh", x, y)
        open(argv[3], "wb").write(img)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
