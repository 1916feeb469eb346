# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The Generatore Cartelle Tombola authors
"""Reads the X screenshots that xwd writes and saves them as PNG files.

xwd_png.py SHOT.xwd SHOT.png converts one file. Only what a 24-bit TrueColor
X server (Xvfb) writes is read: a ZPixmap of 32 bits per pixel.
"""
import struct
import sys
import zlib


def read_xwd(path):
    """(width, height, rows of (r, g, b) tuples) of the screenshot at path."""
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, pixmap_format = fields[0], fields[1], fields[2]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    colormap_entries = fields[19]
    size = bits_per_pixel // 8
    if (version != 7 or pixmap_format != 2 or bits_per_pixel not in (24, 32) or
            bytes_per_line < size * width):
        raise ValueError("%s: not a 24- or 32-bit ZPixmap xwd file" % path)
    offset = header_size + 12 * colormap_entries
    order = "<" if byte_order == 0 else ">"

    def shift(mask):
        return (mask & -mask).bit_length() - 1

    shifts = [shift(m) for m in (red_mask, green_mask, blue_mask)]
    rows = []
    for y in range(height):
        start = offset + y * bytes_per_line
        line = data[start:start + size * width]
        words = [int.from_bytes(line[i:i + size], "little" if order == "<"
                                else "big") for i in range(0, len(line), size)]
        rows.append([tuple((w >> s) & 0xFF for s in shifts) for w in words])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel)
                   for row in rows)

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0,
                                           0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png(sys.argv[2], *read_xwd(sys.argv[1]))
