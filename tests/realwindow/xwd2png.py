#!/usr/bin/env python3
"""Cuts a rectangle out of an X window dump (XWD, as Xvfb -fbdir keeps its
screen) and writes it as a PNG: xwd2png.py SCREEN.xwd OUT.png X Y W H"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    (header_size, version, fmt, depth, width, height, _xoff, byte_order, _unit, _bit_order, _pad,
     bpp, bytes_per_line, _vclass, red_mask, green_mask, blue_mask, _bits_rgb, _cmap, ncolors) = fields[:20]
    if version != 7 or fmt != 2 or bpp != 32:
        raise SystemExit("%s: not a 32-bit ZPixmap dump" % path)
    start = header_size + 12 * ncolors
    return data, start, width, height, bytes_per_line, byte_order, (red_mask, green_mask, blue_mask)


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__ + "\n")
        return 2
    src, out = argv[1], argv[2]
    x, y, w, h = map(int, argv[3:])
    data, start, width, height, stride, byte_order, masks = read_xwd(src)
    x, y = max(0, x), max(0, y)
    w, h = min(w, width - x), min(h, height - y)
    shifts = [shift_of(m) for m in masks]
    unpack = "<I" if byte_order == 0 else ">I"
    rows = bytearray()
    for row in range(y, y + h):
        rows.append(0)
        base = start + row * stride
        for col in range(x, x + w):
            (pixel,) = struct.unpack_from(unpack, data, base + 4 * col)
            rows += bytes((pixel & m) >> s for m, s in zip(masks, shifts))
    png = b"\x89PNG\r\n\x1a\n"
    png += png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += png_chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += png_chunk(b"IEND", b"")
    open(out, "wb").write(png)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
