#!/usr/bin/env python3
"""Draws the about window's picture: a framed dusk landscape, 200 x 172 pixels, 8 bits per
pixel with a 256-colour palette, written as an uncompressed BMP (35,478 bytes).

Run it again only to change the picture; the build takes the committed about.bmp.
"""
import math
import struct
import sys

W, H = 200, 172


def palette():
    cube = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    greys = [(v, v, v) for v in (round(i * 255 / 39) for i in range(40))]
    return cube + greys


def nearest(pal, rgb, cache={}):
    if rgb not in cache:
        cache[rgb] = min(range(len(pal)), key=lambda i: sum((a - b) ** 2 for a, b in zip(pal[i], rgb)))
    return cache[rgb]


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def scene(x, y):
    # A black frame with a thin light border, then sky, sun, two mountain ridges and a lake.
    if x < 6 or y < 6 or x >= W - 6 or y >= H - 6:
        return (0, 0, 0)
    if x < 8 or y < 8 or x >= W - 8 or y >= H - 8:
        return (210, 210, 220)
    horizon = 118
    if y < horizon:
        sky = mix((25, 20, 70), (240, 140, 90), y / horizon)
        dx, dy = x - 130, y - 92
        d = math.hypot(dx, dy)
        if d < 16:
            return (255, 215, 120)
        if d < 30:
            sky = mix((255, 190, 110), sky, (d - 16) / 14)
        far = 80 + 14 * math.sin(x / 19.0) + 8 * math.sin(x / 7.0 + 1)
        near = 100 + 10 * math.sin(x / 13.0 + 2) + 5 * math.sin(x / 5.0)
        if y > near:
            return mix((40, 30, 60), (20, 15, 35), (y - near) / 20)
        if y > far:
            return mix((90, 60, 110), (60, 45, 90), (y - far) / 30)
        return sky
    # The lake mirrors the sky, darker, with light ripples under the sun.
    t = (y - horizon) / (H - 8 - horizon)
    water = mix((200, 110, 90), (15, 15, 50), t)
    if abs(x - 130) < 18 - 10 * t and (y // 3) % 2 == 0:
        water = mix(water, (255, 210, 130), 0.6)
    return water


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def dithered(rgb, x, y):
    # Ordered dithering spreads the colour cube's steps into a fine pattern instead of bands.
    t = (BAYER[y % 4][x % 4] + 0.5) / 16 - 0.5
    return tuple(max(0, min(255, round(c + t * 51))) for c in rgb)


def main(path):
    pal = palette()
    stride = (W + 3) & ~3
    rows = []
    for y in range(H - 1, -1, -1):  # bottom-up
        row = bytes(nearest(pal, dithered(scene(x, y), x, y)) for x in range(W))
        rows.append(row + b"\0" * (stride - W))
    pixels = b"".join(rows)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal) + b"\0" * 4 * (256 - len(pal))
    offset = 14 + 40 + len(colours)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(pixels), 3780, 3780, 256, 0)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    data = header + info + colours + pixels
    assert len(data) == 35478, len(data)
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "about.bmp")
