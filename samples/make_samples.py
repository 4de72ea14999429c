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
sys.path.insert(0, os.path.join(HERE, "..", "layouts", "tools"))
from make_logo import lzw, median_cut, sub_blocks  # noqa: E402  the GIF coder and palette maker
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


# --- bounce.gif --------------------------------------------------------------------------

GW, GH = 240, 160
GROUND = 130   # the ball's lowest point touches this row
BALL_X, BALL_R = 120, 13
FRAMES = 20
TRANSPARENT = 255
# How each frame leaves the screen for the next: 1 keeps it, 2 clears its rectangle to the
# background, 3 puts back what was under it. The ball flies over black sky and is cleared
# after each frame; the landing frame raises dust over the grass and gives the grass back.
DISPOSAL = [1] + [2] * 9 + [3] + [2] * 9
DELAY = [6] * FRAMES  # hundredths of a second


def night_base():
    rng = random.Random(7)
    img = [[(0, 0, 0)] * GW for _ in range(GH)]
    for _ in range(46):
        x, y = rng.randrange(GW), rng.randrange(GROUND - 12)
        if abs(x - BALL_X) < 2 * BALL_R:
            continue  # the ball's path stays black, so clearing behind the ball is enough
        v = rng.choice((90, 130, 170, 220, 255))
        img[y][x] = (v, v, min(255, v + 20))
        if v == 255 and 0 < x < GW - 1 and y > 0:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img[y + dy][x + dx] = (110, 110, 140)
    for y in range(GH):
        for x in range(GW):
            # A crescent moon: a disc with a second, shifted disc taken out, edges 4 x 4.
            if 186 <= x <= 222 and 8 <= y <= 44:
                hits = 0
                for j in range(4):
                    for i in range(4):
                        px, py = x + (i + 0.5) / 4, y + (j + 0.5) / 4
                        if math.hypot(px - 205, py - 26) < 15 and math.hypot(px - 211, py - 21) > 13:
                            hits += 1
                if hits:
                    img[y][x] = mix(img[y][x], (250, 236, 180), hits / 16)
            if y >= GROUND:
                t = (y - GROUND) / (GH - GROUND)
                grass = mix((84, 150, 70), (14, 40, 26), t ** 0.7)
                blade = fbm(x / 1.5, y / 5, 2)
                grass = mix(grass, (0, 0, 0), 0.35 * blade)
                if y == GROUND:
                    grass = mix(grass, (150, 200, 110), 0.6)
                img[y][x] = grass
    return img


SEGMENTS = [(230, 52, 46), (250, 250, 244), (250, 196, 40), (250, 250, 244), (40, 110, 220), (250, 250, 244)]


def ball_at(img, k):
    """Draws frame k's beach ball over img: a shaded sphere of six segments turning, squashed
    where it lands."""
    u = (k - 10) / 10
    height = 92 * u * u
    squash = {9: (0.9, 1.12), 10: (1.22, 0.8), 11: (0.9, 1.12)}.get(k, (1.0, 1.0))
    rx, ry = BALL_R * squash[0], BALL_R * squash[1]
    cx, cy = BALL_X, GROUND - height - ry
    spin = math.radians(18 * k)
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            acc, hits = [0.0, 0.0, 0.0], 0
            for j in range(4):
                for i in range(4):
                    dx = (x + (i + 0.5) / 4 - cx) / rx
                    dy = (y + (j + 0.5) / 4 - cy) / ry
                    r2 = dx * dx + dy * dy
                    if r2 >= 1:
                        continue
                    nz = math.sqrt(1 - r2)
                    seg = int(((math.atan2(dy, dx) + spin) % (2 * math.pi)) / (math.pi / 3)) % 6
                    light = clamp(0.25 + 0.75 * (-0.45 * dx - 0.55 * dy + 0.7 * nz))
                    c = mix((0, 0, 0), SEGMENTS[seg], 0.2 + 0.8 * light)
                    spec = max(0.0, -0.45 * dx - 0.55 * dy + 0.7 * nz) ** 24
                    c = mix(c, (255, 255, 255), spec)
                    acc = [a + b for a, b in zip(acc, c)]
                    hits += 1
            if hits and 0 <= y < GH:
                img[y][x] = mix(img[y][x], tuple(a / hits for a in acc), hits / 16)


def dust(img):
    rng = random.Random(3)
    for _ in range(14):
        side = rng.choice((-1, 1))
        px = BALL_X + side * rng.uniform(BALL_R * 1.1, BALL_R * 2.4)
        py = GROUND - rng.uniform(-1, 7)
        r = rng.uniform(1.5, 3.5)
        for y in range(int(py - r) - 1, int(py + r) + 2):
            for x in range(int(px - r) - 1, int(px + r) + 2):
                cover = clamp(r + 0.5 - math.hypot(x + 0.5 - px, y + 0.5 - py))
                if cover:
                    img[y][x] = mix(img[y][x], (196, 180, 150), cover * 0.85)


def bounce_frames():
    base = night_base()
    frames = []
    for k in range(FRAMES):
        img = [row[:] for row in base]
        ball_at(img, k)
        if k == 10:
            dust(img)
        frames.append(img)
    return frames


def nearest_index(palette, cache, c):
    i = cache.get(c)
    if i is None:
        i = cache[c] = min(range(len(palette)), key=lambda n: sum((a - b) ** 2 for a, b in zip(palette[n], c)))
    return i


def gif_encode(frames):
    """Makes one palette for all frames, then lets each frame carry only what changed on the
    screen a reader shows at that moment, the rest transparent."""
    histogram = {}
    for img in frames:
        for row in img:
            for c in row:
                c = to_bytes(c)
                histogram[c] = histogram.get(c, 0) + 1
    palette = median_cut({tuple(c): n for c, n in histogram.items()}, 255)
    palette += [(0, 0, 0)] * (256 - len(palette))
    black = nearest_index(palette, {}, (0, 0, 0))
    assert palette[black] == (0, 0, 0)
    cache = {}
    wanted = [[nearest_index(palette, cache, tuple(to_bytes(c))) for row in img for c in row] for img in frames]

    screen = [black] * (GW * GH)
    images = []
    for k, want in enumerate(wanted):
        changed = [i for i in range(GW * GH) if want[i] != screen[i]] or [0]
        if k == 0:
            left, top, right, bottom = 0, 0, GW - 1, GH - 1
        else:
            xs = [i % GW for i in changed]
            ys = [i // GW for i in changed]
            left, top, right, bottom = min(xs), min(ys), max(xs), max(ys)
        before = screen[:]
        pixels = []
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                i = y * GW + x
                keep = k > 0 and want[i] == screen[i]
                pixels.append(TRANSPARENT if keep else want[i])
                screen[i] = want[i]
        assert screen == want
        images.append((left, top, right - left + 1, bottom - top + 1, bytes(pixels)))
        if DISPOSAL[k] == 2:
            for y in range(top, bottom + 1):
                screen[y * GW + left:y * GW + right + 1] = [black] * (right - left + 1)
        elif DISPOSAL[k] == 3:
            screen = before
    return palette, black, wanted, images


def gif89a(palette, background, images):
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", GW, GH, 0xF7, background, 0))
    out += b"".join(bytes(c) for c in palette)
    # Loop for ever: the application extension's sub-block 1 with a count of 0.
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    for k, (left, top, w, h, pixels) in enumerate(images):
        flags = (DISPOSAL[k] << 2) | (1 if k > 0 else 0)
        out += struct.pack("<BBBBHBB", 0x21, 0xF9, 4, flags, DELAY[k], TRANSPARENT, 0)
        out += struct.pack("<BHHHHB", 0x2C, left, top, w, h, 0)
        out += b"\x08" + sub_blocks(lzw(pixels, 8))
    return bytes(out + b"\x3B")


# --- main --------------------------------------------------------------------------------

def make_all():
    write_jpeg(os.path.join(HERE, "valley.jpg"), valley_picture())
    palette, background, wanted, images = gif_encode(bounce_frames())
    with open(os.path.join(HERE, "bounce.gif"), "wb") as f:
        f.write(gif89a(palette, background, images))


if __name__ == "__main__":
    make_all()
