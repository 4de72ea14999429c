#!/usr/bin/env python3
"""Draws the saver's Windows icon, a small dusk emblem in the logo's colours (a sky that
darkens upward, a sun, a dark ridge, a silver ring), at 16, 32 and 48 pixels.

Format: an ICO file with one 32-bit image per size: a BITMAPINFOHEADER of twice the height,
the pixels bottom-up as B, G, R, A, then an AND mask of 1 bit a pixel, rows padded to 4 bytes,
all zero (the alpha channel decides).

Run it again only to change the picture; the build takes the committed corvessa.ico.
"""
import math
import os
import struct

SIZES = (16, 32, 48)


def pixel(u, v):
    """Colour and alpha at (u, v), both 0..1 across the icon, v downward."""
    dx, dy = u - 0.5, v - 0.5
    r = math.hypot(dx, dy)
    if r > 0.5:
        return (0, 0, 0, 0)
    if r > 0.43:  # the ring
        shade = int(200 + 40 * (0.5 - dy))
        return (shade, shade, min(255, shade + 15), 255)
    ridge = 0.66 + 0.08 * math.sin(u * 7.0)
    if v > ridge:
        return (18, 22, 48, 255)
    if math.hypot(u - 0.5, v - 0.58) < 0.16:  # the sun
        return (255, 196, 90, 255)
    t = v / ridge
    return (int(40 + 200 * t), int(30 + 80 * t), int(110 - 40 * t), 255)


def image(size):
    rows = []
    for y in reversed(range(size)):
        row = b""
        for x in range(size):
            # four samples a pixel smooth the ring's edge
            samples = [pixel((x + a) / size, (y + b) / size) for a in (0.25, 0.75) for b in (0.25, 0.75)]
            alpha = sum(s[3] for s in samples) / 4
            if alpha == 0:
                row += b"\0\0\0\0"
                continue
            rgb = [sum(s[i] * s[3] for s in samples) / (4 * alpha) for i in range(3)]
            row += bytes((int(rgb[2]), int(rgb[1]), int(rgb[0]), int(alpha)))
        rows.append(row)
    mask_row = ((size + 31) // 32) * 4
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    return header + b"".join(rows) + b"\0" * (mask_row * size)


def main():
    images = [image(s) for s in SIZES]
    out = struct.pack("<HHH", 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for size, data in zip(SIZES, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "win32", "corvessa.ico"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
