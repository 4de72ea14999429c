#!/usr/bin/env python3
"""Draws the demo slideshow's pictures and writes its slide list, one file of each kind the
saver shows:

  valley.jpg    800 x 500  a mountain lake in the morning, baseline JPEG
  bounce.gif    240 x 160  a beach ball bouncing under the night sky, animated GIF89a
  colours.bmp   318 x 240  a colour and orientation card, 24-bit uncompressed BMP
  frame.ico     32 and 64  a framed picture with soft transparent edges, 32-bit icon
  sailboat.wmf  320 x 200  a boat at sea, placeable WMF at 96 units per inch
  shapes.emf    288 x 192  circles, bars and a triangle, EMF at 96 dpi
  list.dat      the interval (4 seconds) and the pictures in show order, CR LF lines

Every picture fits in 800 x 500, so it is shown whole on an 800 x 600 screen too.

    python3 samples/make_samples.py          draws everything again, then checks it
    python3 samples/make_samples.py --check  only checks the files that are there

The pictures are computed here; ImageMagick's `convert` renders the card's letters and
compresses the JPEG (from a PPM made here). The GIF, BMP, ICO, WMF and EMF bytes are all
written by this script, so their layout is exactly what is asked of the readers.
"""
import math
import os
import random
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SHOW = ["valley.jpg", "bounce.gif", "colours.bmp", "frame.ico", "sailboat.wmf", "shapes.emf"]
INTERVAL = 4


# --- shared helpers ----------------------------------------------------------------------

def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    t = clamp(t)
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def smooth(e0, e1, v):
    t = clamp((v - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def to_bytes(rgb):
    return bytes(max(0, min(255, int(c + 0.5))) for c in rgb)


_rng = random.Random(20240611)
_LATTICE = [_rng.random() for _ in range(256 * 256)]


def noise(x, y):
    """Value noise: smoothly interpolated random values on a 256 x 256 wrapping grid."""
    xi, yi = math.floor(x), math.floor(y)
    fx, fy = x - xi, y - yi
    x0, y0 = xi & 255, (yi & 255) << 8
    x1, y1 = (xi + 1) & 255, ((yi + 1) & 255) << 8
    a, b = _LATTICE[y0 + x0], _LATTICE[y0 + x1]
    c, d = _LATTICE[y1 + x0], _LATTICE[y1 + x1]
    u, v = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v


def fbm(x, y, octaves):
    total, amp = 0.0, 0.5
    for _ in range(octaves):
        total += amp * noise(x, y)
        x, y, amp = x * 2.03 + 17.1, y * 2.03 + 5.3, amp * 0.5
    return total / (1 - 0.5 ** octaves)


def run(args, data=None):
    return subprocess.run(args, input=data, check=True, capture_output=True).stdout


# --- valley.jpg --------------------------------------------------------------------------

JW, JH = 800, 500
WATER = 318  # the lake's far shore line


def ridge(x, scale, seed, octaves=5):
    """A mountain profile between 0 and 1: folded noise gives sharp crests."""
    total, amp, norm = 0.0, 0.5, 0.0
    u = x / scale + seed
    for _ in range(octaves):
        total += amp * (1 - abs(2 * noise(u, seed) - 1))
        norm += amp
        u, amp = u * 2.1 + 3.7, amp * 0.48
    return total / norm


def valley_profiles():
    far = [222 - 120 * ridge(x, 300, 11.3) ** 2.6 for x in range(JW + 1)]
    mid = [268 - 150 * ridge(x, 240, 41.7) ** 2.2 for x in range(JW + 1)]
    near = [300 - 30 * fbm(x / 140 + 20, 3.3, 4) - 5 * abs(math.sin(x / 4.3)) * fbm(x / 9, 7.1, 2)
            for x in range(JW + 1)]
    return far, mid, near


def facets(x, y, scale):
    """Light on a rock face: how the noise surface leans towards the sun on the right."""
    h = lambda u, v: fbm(u / scale, v / (scale * 0.7), 4)
    return clamp(0.5 + (h(x + 1.5, y) - h(x - 1.5, y)) * scale * 0.35 + (h(x, y - 1.5) - h(x, y + 1.5)) * scale * 0.1)


SUN = (600, 92)


def sky(x, y):
    t = y / WATER
    c = mix((34, 72, 148), (118, 164, 218), t ** 0.8)
    c = mix(c, (240, 218, 196), smooth(0.55, 1.0, t))
    d = math.hypot(x - SUN[0], y - SUN[1])
    glow = math.exp(-d / 70) * 0.75 + math.exp(-d / 220) * 0.25
    c = mix(c, (255, 244, 214), glow)
    if d < 21:
        c = mix((255, 252, 240), c, smooth(19, 21, d))
    # Clouds: stretched noise, thicker high up, lit from the sun's side.
    dens = fbm(x / 210, y / 55, 5)
    cover = smooth(0.52, 0.78, dens) * (1 - smooth(0.5, 0.85, t))
    if cover > 0:
        below = fbm(x / 210, (y + 7) / 55, 5)
        lit = clamp(0.55 + (dens - below) * 6 + 0.25 * glow)
        cloud = mix((150, 160, 188), (252, 250, 246), lit)
        c = mix(c, cloud, cover)
    return c


def valley_picture():
    far, mid, near = valley_profiles()
    rows = []
    for y in range(WATER):
        row = []
        for x in range(JW):
            c = sky(x, y)
            haze = mix((160, 176, 206), (228, 214, 200), y / WATER)
            # Far range: pale and hazy, snow on the highest crests.
            a = clamp(y + 1 - far[x])
            if a > 0:
                light = facets(x, y, 40)
                m = mix((66, 80, 128), (146, 158, 200), light)
                snow = smooth(far[x] + 16, far[x] + 6, y + 8 * (fbm(x / 14, y / 14, 3) - 0.5) - 10 * light) * smooth(175, 140, far[x])
                m = mix(m, mix((196, 204, 230), (244, 244, 250), light), snow)
                c = mix(c, mix(m, haze, 0.3), a)
            # Middle range: rock with snow fields, the faces towards the sun lighter.
            a = clamp(y + 1 - mid[x])
            if a > 0:
                slope = mid[min(x + 3, JW)] - mid[max(x - 3, 0)]
                light = clamp(facets(x, y, 30) - slope * 0.02)
                grain = fbm(x / 3, y / 3, 2)
                rock = mix((44, 48, 62), (150, 144, 146), light * 0.9 + grain * 0.12)
                snowline = 172 + 36 * fbm(x / 60, 2.2, 3) + 40 * (light - 0.5)
                snow = mix((150, 166, 204), (250, 250, 252), light * 1.2)
                m = mix(snow, rock, smooth(snowline - 4, snowline + 4, y))
                m = mix(m, haze, 0.1 + 0.35 * smooth(mid[x] + 40, 300, y))
                c = mix(c, m, a)
            # Near hills: dark forest, tree tops as fine vertical texture.
            a = clamp(y + 1 - near[x])
            if a > 0:
                tex = fbm(x / 2.2, y / 6, 3)
                m = mix((20, 44, 34), (58, 92, 58), tex * 0.9 + 0.3 * smooth(near[x] + 25, near[x], y))
                c = mix(c, m, a)
            row.append(c)
        rows.append(row)
    shore = [452 + 16 * fbm(x / 110, 9.9, 4) for x in range(JW)]
    for y in range(WATER, JH):
        row = []
        for x in range(JW):
            a = clamp(y + 1 - shore[x])
            if a < 1:
                depth = (y - WATER) / (JH - WATER)
                wobble = math.sin(y * 0.55 + 3 * noise(x / 40, y / 5)) * (1 + 6 * depth)
                sy = min(WATER - 1, max(0, int(2 * WATER - y - 1 + 2 * noise(x / 30, y / 3))))
                sx = min(JW - 1, max(0, int(x + wobble)))
                c = mix(rows[sy][sx], (22, 52, 78), 0.28 + 0.5 * depth)
                ripple = fbm(x / 60, y / 2.5, 3)
                c = mix(c, (190, 208, 226), smooth(0.62, 0.8, ripple) * 0.35)
                sparkle = math.exp(-abs(x - SUN[0] - 8 * noise(y / 3, 1.5)) / 26) * smooth(0.5, 0.7, ripple)
                c = mix(c, (255, 246, 222), sparkle * (1 - depth) * 0.9)
                if a > 0:
                    c = mix(c, (0, 0, 0), a)
            else:
                c = (0, 0, 0)
            if a > 0:
                tex = fbm(x / 5, y / 3, 4)
                ground = mix((26, 32, 20), (92, 100, 52), tex * 0.8 + 0.4 * smooth(shore[x] + 30, shore[x], y))
                c = mix(c, ground, a) if a < 1 else ground
            row.append(c)
        rows.append(row)
    draw_pines(rows)
    return rows


def draw_pines(rows):
    """Dark spruces on the left shore, each a stack of triangles, edges smoothed 3 x 3."""
    trees = [(46, 470, 210), (92, 474, 170), (128, 466, 236), (170, 478, 150), (205, 472, 118),
             (20, 482, 128), (232, 480, 92), (752, 476, 150), (780, 470, 196)]
    for tx, base, height in trees:
        top = base - height
        half = height * 0.2

        def inside(px, py):
            if py < top or py > base:
                return False
            if abs(px - tx) < 2.2 and py > base - height * 0.12:
                return True  # the trunk
            f = (py - top) / height
            tier = (f * 6) % 1
            width = half * (0.25 + 0.75 * f) * (0.45 + 0.55 * tier)
            return abs(px - tx) < width

        for y in range(max(0, int(top)), min(JH, base + 1)):
            for x in range(max(0, int(tx - half - 2)), min(JW, int(tx + half + 3))):
                hits = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
                if hits:
                    shade = mix((14, 30, 24), (40, 66, 44), 0.5 * fbm(x / 3, y / 3, 2) + 0.5 * (x > tx))
                    rows[y][x] = mix(rows[y][x], shade, hits / 9)


def write_jpeg(path, rows):
    ppm = b"P6\n%d %d\n255\n" % (len(rows[0]), len(rows)) + b"".join(to_bytes(c) for row in rows for c in row)
    run(["convert", "ppm:-", "-strip", "-interlace", "none", "-sampling-factor", "2x2,1x1,1x1",
         "-quality", "88", "jpeg:" + path], ppm)


# --- main --------------------------------------------------------------------------------

def make_all():
    write_jpeg(os.path.join(HERE, "valley.jpg"), valley_picture())


if __name__ == "__main__":
    make_all()
