#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets: make-corpus.py OUTDIR

OUTDIR/tactics  tactics files (fuzz_tactics)
OUTDIR/image    disk images with an entry choice (fuzz_image)
OUTDIR/insert   disk images with an entry choice, a short name and the bytes to
                insert (fuzz_insert)
OUTDIR/json     the command-line tool's text form of a tactics set (fuzz_json)

The image inputs use the layout described in FuzzImage.h: a shape byte, then
the image body from byte 1024 (the directory header) on; the rest of the
image is zero.
"""
import os
import struct
import sys

TAC = 6080
IMAGE = 901120


def tactics(seed=0):
    out = bytearray()
    for p in range(10):
        for f in range(152):
            out += struct.pack(">hh", (p * 101 + seed * f) % 913, (1376 - seed * f * 3) % 1393)
    return bytes(out)


STATES = [  # name, first frame, zones
    ("No Possession", 1, 12), ("Opposition has Possession", 13, 12)]


def tactics_json(seed=0, names=True):
    """The tool's text form; state names only for the first two states."""
    data = tactics(seed)
    frames = []
    for f in range(152):
        players = []
        for p in range(10):
            x, y = struct.unpack(">hh", data[(p * 152 + f) * 4:(p * 152 + f) * 4 + 4])
            players.append('{"shirt": %d, "x": %d, "y": %d}' % (p + 2, x, y))
        label = ""
        for name, first, zones in STATES:
            if names and first <= f + 1 < first + zones:
                label = ', "state": "%s", "zone": %d' % (name, f + 2 - first)
        frames.append('{"frame": %d%s, "players": [\n  %s]}' % (f + 1, label, ",\n  ".join(players)))
    return '{"format": "vorn-tactics", "version": 1, "frames": [\n' + ",\n".join(frames) + "]}\n"


def entry(name, start, size):
    raw = name[:12]
    return raw + b"\0" * (12 - len(raw)) + struct.pack(">HH", start, size)


def body(entries, count=None, header=b"disk1.dsk\0", extra=()):
    """The image from byte 1024 on: header, entries, then data at Start * 32
    and the extra (offset, bytes) pieces, offsets counted in the image."""
    count = len(entries) if count is None else count
    b = bytearray(header[:12].ljust(12, b"\0") + struct.pack(">H", count) + b"\0\0")
    for name, start, size, _ in entries:
        b += entry(name, start, size)
    pieces = [(start * 32, data) for _, start, _, data in entries if data] + list(extra)
    for at, data in pieces:
        at -= 1024
        if at < 0:
            continue
        if len(b) < at + len(data):
            b += b"\0" * (at + len(data) - len(b))
        b[at:at + len(data)] = data
    return bytes(b)


def shape(size_code=0, at_zero=False, tail_words=0):
    return bytes([size_code | (8 if at_zero else 0) | (tail_words << 4)])


GAME = [
    (b"team1.tac", 0x40, TAC, tactics(1)),
    (b"readme.txt", 0x100, 64, b"[disk1]team1.tac\0" + b"text" * 10),
    (b"TEAM2.TAC", 0x140, TAC, tactics(2)),
    (b"x.tac", 0x200, TAC, tactics(3)),              # shorter than nine: not replaceable
    (b"longname.tac", 0x240, TAC, tactics(4)),       # twelve characters, no zero
    (b"bad01.tac", 0x280, 6079, b"\1" * 16),          # wrong size
    (b"far01.tac", 27971, TAC, b""),                  # data past the end
    (b"team1.tac", 0x300, TAC, tactics(5)),           # a duplicate name
]
REFS = [
    (0x380 * 32, b"[disk1]TEAM1.TAC\0"),
    (0x381 * 32, b"[DISK1]team1.tac\0"),
    (0x382 * 32, b"[disk1]Team1.Tac!"),            # not followed by a zero
    (0x383 * 32, b"[disk1]LONGNAME.TAC\0"),
    (0x384 * 32, b"[disk1]team2.tac\0[disk1]team2.tac\0"),
]


def image_seeds():
    good = body(GAME, extra=REFS)
    end_ref = b"[disk1]TEAM1.TAC"          # ends in the image's last byte: no zero after it
    end_ref0 = b"\0\0\0[disk1]TEAM1.TAC\0"  # ends with its zero in the last byte
    return {
        "game": shape() + good,
        "upper-header": shape() + body(GAME[:3], header=b"DISK1.DSK\0"),
        "no-zero-header": shape() + body(GAME[:3], header=b"disk1.dsk1"),
        "no-files": shape() + body([], count=0),
        "past-end": shape() + body(GAME[:2], count=0xFFFF),
        "last-fits": shape() + body(GAME[:2], count=56255),
        "no-tactics": shape() + body([GAME[1]]),
        "short": shape(2) + good,
        "long": shape(2 | 4) + good,
        "raw": shape(3) + b"disk1.dsk",
        "from-zero": shape(at_zero=True) + b"\0" * 1024 + good,
        "ref-at-end": shape(tail_words=4) + good + end_ref,
        "ref0-at-end": shape(tail_words=5) + good + end_ref0,
    }


def choice(index=0, lower=False):
    return bytes([index | (0x40 if lower else 0)])


def raw_choice(name):
    return bytes([0x80 | len(name)]) + name


def insert_params(short, patch_at=0, patch=b""):
    return bytes([len(short)]) + short + struct.pack(">H", patch_at) + bytes([len(patch)]) + patch


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    for sub in ("tactics", "image", "insert", "json"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)

    def put(sub, name, data):
        with open(os.path.join(out, sub, name), "wb") as f:
            f.write(data)

    put("tactics", "default", tactics(0))
    put("tactics", "varied", tactics(7))
    put("tactics", "short", tactics(0)[:-1])
    put("tactics", "long", tactics(0) + b"\0")
    put("tactics", "empty", b"")

    images = image_seeds()
    for name, data in images.items():
        put("image", name, choice(0) + data)
    put("image", "game-lower-2", choice(2, lower=True) + images["game"])
    put("image", "game-wrong-size", choice(5) + images["game"])
    put("image", "game-far", choice(6) + images["game"])
    put("image", "game-missing", raw_choice(b"NONE.TAC") + images["game"])

    ref_patch = b"[disk1]team1.tac\0"   # the inserted data refer to the old name
    cases = {
        "game": choice(0) + insert_params(b"new") + images["game"],
        "game-five": choice(0, lower=True) + insert_params(b"abcde", 100, ref_patch) + images["game"],
        "game-blank": choice(0) + insert_params(b" a b ") + images["game"],
        "game-long-name": choice(4) + insert_params(b"zz") + images["game"],
        "game-short-name": choice(3) + insert_params(b"zz") + images["game"],
        "game-empty-short": choice(0) + insert_params(b"  ") + images["game"],
        "game-six": choice(0) + insert_params(b"sixsix") + images["game"],
        "game-wrong-size": choice(5) + insert_params(b"ok") + images["game"],
        "game-far": choice(6) + insert_params(b"ok") + images["game"],
        "game-missing": raw_choice(b"NONE.TAC") + insert_params(b"ok") + images["game"],
        "ref-at-end": choice(0) + insert_params(b"end") + images["ref-at-end"],
        "ref0-at-end": choice(0) + insert_params(b"end") + images["ref0-at-end"],
        "short-image": choice(0) + insert_params(b"ok") + images["short"],
        "no-zero-header": choice(0) + insert_params(b"ok") + images["no-zero-header"],
    }
    for name, data in cases.items():
        put("insert", name, data)

    put("json", "default", tactics_json(0).encode())
    put("json", "varied", tactics_json(7).encode())
    put("json", "no-names", tactics_json(3, names=False).encode())
    put("json", "truncated", tactics_json(0).encode()[:3000])
    put("json", "out-of-range", tactics_json(0).replace('"x": 0,', '"x": 40000,', 1).encode())
    put("json", "fraction", tactics_json(0).replace('"x": 0,', '"x": 0.5,', 1).encode())
    put("json", "empty", b"{}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
