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
written here (the GIF's LZW coder and palette maker are the logo script's), so their layout
is exactly what the readers are meant to meet. The checks read every file back with parsers
of their own and with ImageMagick, and compare the decoded pixels with the drawn ones.
"""
import math
import os
import random
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "shell", "tools"))
sys.dont_write_bytecode = True  # leave no cache folder beside the logo script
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
                    glint = max(0.0, -0.45 * dx - 0.55 * dy + 0.7 * nz) ** 24
                    c = mix(c, (255, 255, 255), glint)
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


# --- colours.bmp -------------------------------------------------------------------------

# 318 pixels of 3 bytes make 954-byte rows, so every row carries 2 bytes of padding.
BW, BH = 318, 240


def hue(h):
    h = (h % 1) * 6
    i, f = int(h), h - int(h)
    return [(1, f, 0), (1 - f, 1, 0), (0, 1, f), (0, 1 - f, 1), (f, 0, 1), (1, 0, 1 - f)][i]


def text_masks(width, height, texts):
    """Coverage (0..255) of white letters; texts are (x, baseline y, size, string)."""
    cmd = ["convert", "-size", f"{width}x{height}", "xc:black", "-font", FONT, "-fill", "white"]
    for x, y, size, text in texts:
        cmd += ["-pointsize", str(size), "-annotate", f"+{x}+{y}", text]
    return run(cmd + ["-depth", "8", "gray:-"])


SWATCHES = [("R", (255, 0, 0)), ("Y", (255, 255, 0)), ("G", (0, 255, 0)),
            ("C", (0, 255, 255)), ("B", (0, 0, 255)), ("M", (255, 0, 255))]


def colour_card():
    labels = [(10, 22, 14, "COLOURS"), (246, 22, 10, "318 x 240")]
    labels += [(12 + 50 * i + 16, 146, 12, name) for i, (name, _) in enumerate(SWATCHES)]
    labels += [(10, 194, 9, "R"), (10, 210, 9, "G"), (10, 226, 9, "B")]
    letters = text_masks(BW, BH, labels)
    rows = []
    for y in range(BH):
        row = []
        for x in range(BW):
            c = mix((22, 26, 36), (40, 44, 58), y / BH)
            if 10 <= x < 308 and 30 <= y < 72:
                # Hues left to right; pale at the top, full in the middle, dark at the bottom.
                t = (y - 30) / 41
                full = tuple(255 * v for v in hue((x - 10) / 298))
                c = mix((255, 255, 255), full, t * 2) if t < 0.5 else mix(full, (0, 0, 0), (t - 0.5) * 1.6)
            elif 12 <= x < 306 and 82 <= y < 130 and (x - 12) % 50 < 44:
                c = SWATCHES[(x - 12) // 50][1]
            elif 10 <= x < 308 and 154 <= y < 176:
                step = (x - 10) * 16 // 298
                c = (step * 17,) * 3
            elif 22 <= x < 230 and 186 <= y < 230 and (y - 186) % 15 < 13:
                channel = (y - 186) // 15
                v = 255 * (x - 22) / 207
                c = tuple(v if k == channel else 0 for k in range(3))
            else:
                # A disc of hues around a white centre, ringed, to show the pixels are square.
                d = math.hypot(x + 0.5 - 272, y + 0.5 - 208)
                if d < 23:
                    ang = math.atan2(y + 0.5 - 208, x + 0.5 - 272) / (2 * math.pi)
                    c = mix((255, 255, 255), tuple(255 * v for v in hue(ang)), d / 20)
                    c = mix(c, (240, 240, 240), smooth(20.5, 21.5, d))
                    c = mix(c, (22, 26, 36), smooth(22.5, 23, d))
                    if abs(x - 272) < 1 or abs(y - 208) < 1:
                        c = (0, 0, 0)
            a = letters[y * BW + x] / 255
            if a:
                c = mix(c, (236, 238, 244), a)
            row.append(c)
        rows.append(row)
    return rows


def bmp24(rows):
    width, height = len(rows[0]), len(rows)
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(rows):  # bottom row first
        line = b"".join(bytes(reversed(to_bytes(c))) for c in row)  # blue, green, red
        data += line + bytes(stride - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    return header + info + bytes(data)


# --- frame.ico ---------------------------------------------------------------------------

ICON_SIZES = (32, 64)


def icon_point(u, v):
    """The icon at (u, v) in 0..1: a rounded golden frame around a small landscape; None
    outside the rounded square, whose corners stay transparent."""
    m, radius = 0.04, 0.2
    dx = max(m + radius - u, 0, u - (1 - m - radius))
    dy = max(m + radius - v, 0, v - (1 - m - radius))
    if math.hypot(dx, dy) > radius:
        return None
    if not (0.15 < u < 0.85 and 0.15 < v < 0.85):
        shine = clamp(0.5 + (0.5 - (u + v) / 2) * 1.2)
        c = mix((150, 96, 30), (252, 214, 120), shine)
        bevel = min(u - m, v - m, 1 - m - u, 1 - m - v)
        if 0.09 < bevel < 0.11:
            c = mix(c, (90, 54, 16), 0.6)
        return c
    sky = mix((56, 120, 214), (196, 226, 250), (v - 0.15) / 0.45)
    if math.hypot(u - 0.62, v - 0.36) < 0.085:
        sky = (255, 236, 120)
    if v > 0.62 + 0.08 * math.sin(u * 9):
        sky = mix((84, 170, 72), (34, 100, 44), (v - 0.6) / 0.25)
    if v > 0.7 + 0.06 * math.cos(u * 7 + 1):
        sky = mix((46, 128, 58), (20, 70, 34), (v - 0.7) / 0.15)
    return sky


def icon_image(size):
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            acc, hits = [0.0, 0.0, 0.0], 0
            for j in range(4):
                for i in range(4):
                    c = icon_point((x + (i + 0.5) / 4) / size, (y + (j + 0.5) / 4) / size)
                    if c is not None:
                        acc = [a + b for a, b in zip(acc, c)]
                        hits += 1
            if hits:
                row.append(tuple(a / hits for a in acc) + (255 * hits / 16,))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return pixels


def ico(images):
    """An icon file: a directory of entries, each a 32-bit BGRA bitmap of double height
    followed by its one-bit AND mask (set where the icon is fully transparent)."""
    bodies = []
    for px in images:
        size = len(px)
        xor = b"".join(bytes(to_bytes((c[2], c[1], c[0], c[3]))) for row in reversed(px) for c in row)
        mask_stride = ((size + 31) // 32) * 4
        mask = bytearray()
        for row in reversed(px):
            bits = bytearray(mask_stride)
            for x, c in enumerate(row):
                if to_bytes(c[3:])[0] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        bodies.append(info + xor + bytes(mask))
    out = bytearray(struct.pack("<HHH", 0, 1, len(images)))
    offset = 6 + 16 * len(images)
    for px, body in zip(images, bodies):
        size = len(px)
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    return bytes(out + b"".join(bodies))


# --- sailboat.wmf ------------------------------------------------------------------------

MW, MH = 320, 200


class Objects:
    """The player's object table: a new object takes the lowest free slot."""

    def __init__(self):
        self.used = set()
        self.most = 0

    def take(self):
        slot = 0
        while slot in self.used:
            slot += 1
        self.used.add(slot)
        self.most = max(self.most, len(self.used))
        return slot

    def free(self, slot):
        self.used.remove(slot)


def wmf_record(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)


def colorref(rgb):
    return struct.unpack("<hh", to_bytes(rgb) + b"\0")


def sailboat_wmf():
    table = Objects()
    records = [wmf_record(0x020B, 0, 0),          # META_SETWINDOWORG y, x
               wmf_record(0x020C, MH, MW)]        # META_SETWINDOWEXT y, x

    def pen(style, width, rgb):
        slot = table.take()
        records.append(wmf_record(0x02FA, style, width, 0, *colorref(rgb)))  # META_CREATEPENINDIRECT
        records.append(wmf_record(0x012D, slot))                             # META_SELECTOBJECT
        return slot

    def brush(rgb):
        slot = table.take()
        records.append(wmf_record(0x02FC, 0, *colorref(rgb), 0))  # META_CREATEBRUSHINDIRECT, solid
        records.append(wmf_record(0x012D, slot))
        return slot

    def delete(slot):
        records.append(wmf_record(0x01F0, slot))  # META_DELETEOBJECT
        table.free(slot)

    def rectangle(l, t, r, b):
        records.append(wmf_record(0x041B, b, r, t, l))  # META_RECTANGLE, the last corner first

    def ellipse(l, t, r, b):
        records.append(wmf_record(0x0418, b, r, t, l))  # META_ELLIPSE

    def polygon(*points):
        flat = [v for p in points for v in p]
        records.append(wmf_record(0x0324, len(points), *flat))  # META_POLYGON

    no_pen = pen(5, 0, (0, 0, 0))  # PS_NULL: shapes without outlines
    # The sky in bands from deep blue through pale blue to a warm haze. Every shape stays
    # inside the picture, as some players size the picture by what is drawn.
    for i in range(6):
        t = i / 5
        b = brush(mix((60, 118, 200), (150, 196, 236), t * 2) if t < 0.5 else mix((150, 196, 236), (248, 222, 184), t * 2 - 1))
        rectangle(0, i * 22, MW, i * 22 + 23)
        delete(b)
    b = brush((255, 222, 110))
    ellipse(226, 34, 272, 80)
    delete(b)
    b = brush((250, 250, 252))
    for l, t, r, bt in ((40, 30, 96, 52), (70, 22, 120, 50), (100, 32, 150, 54), (170, 60, 214, 78), (196, 54, 236, 76)):
        ellipse(l, t, r, bt)
    delete(b)
    # Sea and waves.
    b = brush((28, 86, 150))
    rectangle(0, 130, MW, MH)
    delete(b)
    b = brush((48, 118, 182))
    for y in (146, 166, 186):
        for x0 in range(0, MW, 40):
            polygon((x0, y), (x0 + 20, y - 6), (x0 + 40, y), (x0 + 20, y + 3))
    delete(b)
    # The boat: a hull, a mast and two sails, outlined.
    edge = pen(0, 2, (40, 26, 18))
    delete(no_pen)
    b = brush((150, 74, 40))
    polygon((96, 150), (226, 150), (206, 170), (114, 170))
    delete(b)
    b = brush((92, 60, 36))
    rectangle(158, 44, 164, 151)
    delete(b)
    b = brush((250, 248, 236))
    polygon((156, 50), (156, 142), (100, 142))
    delete(b)
    b = brush((214, 56, 48))
    polygon((166, 60), (166, 142), (214, 142))
    delete(b)
    b = brush((250, 210, 70))
    polygon((164, 30), (186, 36), (164, 42))
    delete(b)
    delete(edge)
    records.append(struct.pack("<IH", 3, 0))  # META_EOF

    body = b"".join(records)
    size_words = 9 + len(body) // 2
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, size_words, table.most, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, MW, MH, 96, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    return placeable + struct.pack("<H", checksum) + header + body


# --- shapes.emf --------------------------------------------------------------------------

# 288 x 192 pixels at 96 dpi is exactly 76.2 x 50.8 mm.
EW, EH = 288, 192
NULL_PEN = 0x80000008  # a stock object


def emf_record(kind, payload):
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def shapes_emf():
    table = Objects()
    table.take()  # handle 0 means the metafile itself
    records = []

    def brush(rgb):
        slot = table.take()
        records.append(emf_record(39, struct.pack("<II4sI", slot, 0, to_bytes(rgb) + b"\0", 0)))  # EMR_CREATEBRUSHINDIRECT
        records.append(emf_record(37, struct.pack("<I", slot)))                                 # EMR_SELECTOBJECT
        return slot

    def pen(width, rgb):
        slot = table.take()
        records.append(emf_record(38, struct.pack("<IIii4s", slot, 0, width, 0, to_bytes(rgb) + b"\0")))  # EMR_CREATEPEN
        records.append(emf_record(37, struct.pack("<I", slot)))
        return slot

    def delete(slot):
        records.append(emf_record(40, struct.pack("<I", slot)))  # EMR_DELETEOBJECT
        table.free(slot)

    def rectangle(l, t, r, b):
        records.append(emf_record(43, struct.pack("<iiii", l, t, r, b)))  # EMR_RECTANGLE

    def ellipse(l, t, r, b):
        records.append(emf_record(42, struct.pack("<iiii", l, t, r, b)))  # EMR_ELLIPSE

    def polygon(*points):
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        flat = [v for p in points for v in p]
        records.append(emf_record(86, struct.pack("<iiiiI", min(xs), min(ys), max(xs), max(ys), len(points))
                                  + struct.pack("<%dh" % len(flat), *flat)))  # EMR_POLYGON16

    records.append(emf_record(37, struct.pack("<I", NULL_PEN)))
    b = brush((238, 230, 212))
    rectangle(0, 0, EW + 1, EH + 1)
    delete(b)
    b = brush((28, 60, 150))
    rectangle(18, 18, 118, 174)
    delete(b)
    b = brush((222, 52, 40))
    ellipse(84, 30, 204, 150)
    delete(b)
    b = brush((246, 196, 34))
    polygon((170, 174), (270, 174), (220, 88))
    delete(b)
    b = brush((24, 24, 28))
    rectangle(18, 180, 270, 186)
    rectangle(224, 18, 230, 80)
    rectangle(236, 18, 270, 24)
    ellipse(240, 34, 266, 60)
    delete(b)
    edge = pen(3, (24, 24, 28))
    b = brush((238, 230, 212))
    ellipse(126, 72, 162, 108)
    polygon((34, 150), (70, 150), (52, 118))
    delete(b)
    delete(edge)
    records.append(emf_record(14, struct.pack("<III", 0, 16, 20)))  # EMR_EOF: no palette

    def header(total, count):
        frame = (0, 0, round(EW * 2540 / 96), round(EH * 2540 / 96))
        device, millimetres = (1920, 1080), (508, 286)  # a 96 dpi reference screen
        payload = struct.pack("<iiii", 0, 0, EW - 1, EH - 1)          # bounds, in pixels
        payload += struct.pack("<iiii", *frame)                       # frame, in 0.01 mm
        payload += struct.pack("<IIIIHHIIIii", 0x464D4520, 0x10000, total, count, table.most,
                               0, 0, 0, 0, *device)
        payload += struct.pack("<iiIII", *millimetres, 0, 0, 0)     # no pixel format, no OpenGL
        payload += struct.pack("<ii", millimetres[0] * 1000, millimetres[1] * 1000)
        return emf_record(1, payload)

    body = b"".join(records)
    size = len(header(0, 0))
    return header(size + len(body), len(records) + 1) + body


# --- checks ------------------------------------------------------------------------------

def identify(path):
    """What ImageMagick reads: (width, height) of each image in the file."""
    out = run(["identify", "-format", "%w %h\n", path]).decode()
    return [tuple(int(v) for v in line.split()) for line in out.split("\n") if line]


def decoded(path, *options, fmt="rgb"):
    return run(["convert", path, *options, "-depth", "8", fmt + ":-"])


def check_jpeg(path):
    data = open(path, "rb").read()
    assert data[:2] == b"\xFF\xD8", "starts with SOI"
    pos, frame = 2, None
    while data[pos + 1] != 0xDA:  # up to the first scan
        marker, length = data[pos + 1], struct.unpack_from(">H", data, pos + 2)[0]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            frame = marker
            height, width, parts = struct.unpack_from(">HHB", data, pos + 5)
        pos += 2 + length
    assert frame == 0xC0, "baseline DCT frame (SOF0)"
    assert (width, height, parts) == (JW, JH, 3)
    assert identify(path) == [(JW, JH)]
    assert data[-2:] == b"\xFF\xD9", "ends with EOI"
    return width, height, "baseline JPEG, 3 components"


def check_gif(path, wanted=None):
    data = open(path, "rb").read()
    assert data[:6] == b"GIF89a"
    width, height, flags, background, _ = struct.unpack_from("<HHBBB", data, 6)
    assert flags & 0x80 and (flags & 7) == 7, "global table of 256 entries"
    palette = [tuple(data[13 + 3 * i:16 + 3 * i]) for i in range(256)]
    pos, frames, loop, control = 13 + 768, [], None, None

    def skip_blocks(p):
        while data[p]:
            p += 1 + data[p]
        return p + 1

    while data[pos] != 0x3B:
        if data[pos] == 0x21 and data[pos + 1] == 0xFF:
            assert data[pos + 2] == 11 and data[pos + 3:pos + 14] == b"NETSCAPE2.0"
            assert data[pos + 14] == 3 and data[pos + 15] == 1
            loop = struct.unpack_from("<H", data, pos + 16)[0]
            pos = skip_blocks(pos + 14)
        elif data[pos] == 0x21 and data[pos + 1] == 0xF9:
            assert data[pos + 2] == 4 and data[pos + 7] == 0
            control = ((data[pos + 3] >> 2) & 7, struct.unpack_from("<H", data, pos + 4)[0],
                       data[pos + 6] if data[pos + 3] & 1 else None)
            pos += 8
        elif data[pos] == 0x2C:
            left, top, w, h, fl = struct.unpack_from("<HHHHB", data, pos + 1)
            assert fl == 0, "no local table, not interlaced"
            assert left + w <= width and top + h <= height, "frame inside the screen"
            assert control is not None, "each frame has its control extension"
            frames.append((left, top, w, h) + control)
            control = None
            assert data[pos + 10] == 8
            pos = skip_blocks(pos + 11)
        else:
            raise AssertionError("unexpected block 0x%02X at %d" % (data[pos], pos))
    assert pos == len(data) - 1, "nothing after the trailer"
    assert loop == 0, "loops for ever"
    assert [f[4] for f in frames] == DISPOSAL and [f[5] for f in frames] == DELAY
    assert identify(path) == [(w, h) for _, _, w, h, *_ in frames]
    if wanted is not None:
        # Composed by ImageMagick, every frame must show exactly what was meant.
        shown = decoded(path, "-coalesce", "-background", "black", "-alpha", "remove")
        size = width * height * 3
        assert len(shown) == size * len(wanted)
        for k, want in enumerate(wanted):
            assert shown[k * size:(k + 1) * size] == b"".join(bytes(palette[i]) for i in want), f"frame {k}"
    transparent = sum(1 for f in frames if f[6] is not None)
    return width, height, f"GIF89a, {len(frames)} frames, disposals {sorted(set(DISPOSAL))}, " \
                          f"{transparent} with a transparent colour, loop count 0"


def check_bmp(path, rows=None):
    data = open(path, "rb").read()
    magic, size, _, _, offset = struct.unpack_from("<2sIHHI", data)
    hs, width, height, planes, bpp, comp, image = struct.unpack_from("<IiiHHII", data, 14)
    assert magic == b"BM" and size == len(data) and offset == 54 and hs == 40
    assert (planes, bpp, comp) == (1, 24, 0) and height > 0, "bottom-up, 24 bits, uncompressed"
    stride = (width * 3 + 3) & ~3
    assert image == stride * height == len(data) - offset
    assert identify(path) == [(width, height)]
    if rows is not None:
        assert decoded(path) == b"".join(to_bytes(c) for row in rows for c in row)
    return width, height, f"BMP, 24 bits, rows of {stride} bytes ({stride - 3 * width} padding)"


def check_ico(path, images=None):
    data = open(path, "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind, count) == (0, 1, len(ICON_SIZES))
    end = 6 + 16 * count
    sizes = []
    for n in range(count):
        w, h, colours, _, planes, bpp, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * n)
        assert offset == end and (planes, bpp, colours) == (1, 32, 0)
        hs, bw, bh, _, bits, comp, image = struct.unpack_from("<IiiHHII", data, offset)
        assert (hs, bw, bh, bits, comp) == (40, w, 2 * h, 32, 0)
        xor, stride = w * h * 4, ((w + 31) // 32) * 4
        assert length == 40 + xor + stride * h == 40 + image
        pixels, mask = data[offset + 40:offset + 40 + xor], data[offset + 40 + xor:offset + length]
        for i in range(w * h):
            x, y = i % w, i // w
            clear = (mask[y * stride + x // 8] >> (7 - x % 8)) & 1
            assert clear == (pixels[4 * i + 3] == 0), "mask set exactly where alpha is 0"
        for corner in (0, w - 1, w * (h - 1), w * h - 1):
            assert pixels[4 * corner + 3] == 0, "transparent corners"
        sizes.append((w, h))
        end = offset + length
    assert end == len(data)
    assert identify(path) == sizes
    if images is not None:
        for n, px in enumerate(images):
            got = decoded(path + "[%d]" % n, fmt="rgba")
            want = b"".join(to_bytes(c) if c[3] else b"\0\0\0\0" for row in px for c in row)
            assert all(got[i + 3] == want[i + 3] and (got[i + 3] == 0 or got[i:i + 3] == want[i:i + 3])
                       for i in range(0, len(want), 4)), f"icon {n}"
    return max(sizes)[0], max(sizes)[1], "icon, entries " + ", ".join("%dx%d" % s for s in sizes) + \
        ", 32-bit BGRA with AND masks"


WMF_NAMES = {0x020B: "SETWINDOWORG", 0x020C: "SETWINDOWEXT", 0x02FC: "CREATEBRUSHINDIRECT",
             0x02FA: "CREATEPENINDIRECT", 0x012D: "SELECTOBJECT", 0x041B: "RECTANGLE",
             0x0418: "ELLIPSE", 0x0324: "POLYGON", 0x01F0: "DELETEOBJECT", 0x0000: "EOF"}


def check_wmf(path):
    data = open(path, "rb").read()
    key, _, left, top, right, bottom, inch, _ = struct.unpack_from("<IHhhhhHI", data)
    assert key == 0x9AC6CDD7 and inch == 96
    checksum = 0
    for (w,) in struct.iter_unpack("<H", data[:20]):
        checksum ^= w
    assert struct.unpack_from("<H", data, 20)[0] == checksum
    kind, header_words, version, size, objects, largest, members = struct.unpack_from("<HHHIHIH", data, 22)
    assert (kind, header_words, version, members) == (1, 9, 0x0300, 0)
    assert size * 2 == len(data) - 22
    pos, seen, biggest, slots = 22 + 18, {}, 0, set()
    while True:
        words, function = struct.unpack_from("<IH", data, pos)
        params = struct.unpack_from("<%dh" % (words - 3), data, pos + 6)
        assert function in WMF_NAMES, hex(function)
        seen[WMF_NAMES[function]] = seen.get(WMF_NAMES[function], 0) + 1
        biggest = max(biggest, words)
        if function in (0x02FC, 0x02FA):
            slot = min(set(range(objects + 1)) - slots)
            assert slot < objects, "object table large enough"
            slots.add(slot)
        elif function in (0x012D, 0x01F0):
            assert params[0] in slots, "only live objects are used"
            if function == 0x01F0:
                slots.remove(params[0])
        elif function == 0x0324:
            assert words == 4 + 2 * params[0]
            points = params[1:]
        elif function in (0x041B, 0x0418):
            points = (params[3], params[2], params[1], params[0])  # stored bottom, right, top, left
        if function in (0x0324, 0x041B, 0x0418):
            assert all(left <= x <= right for x in points[0::2]) and all(top <= y <= bottom for y in points[1::2]), \
                "drawing stays inside the bounding box"
        pos += 2 * words
        if function == 0:
            break
    assert pos == len(data) and words == 3 and largest == biggest and not slots
    assert set(seen) == set(WMF_NAMES.values())
    return right - left, bottom - top, "placeable WMF, %d records: %s" % (
        sum(seen.values()), ", ".join("%s %d" % kv for kv in seen.items()))


EMF_NAMES = {1: "HEADER", 37: "SELECTOBJECT", 38: "CREATEPEN", 39: "CREATEBRUSHINDIRECT",
             40: "DELETEOBJECT", 42: "ELLIPSE", 43: "RECTANGLE", 86: "POLYGON16", 14: "EOF"}


def check_emf(path):
    data = open(path, "rb").read()
    kind, size = struct.unpack_from("<II", data)
    bounds, frame = struct.unpack_from("<4i", data, 8), struct.unpack_from("<4i", data, 24)
    sig, version, total, count, handles, reserved = struct.unpack_from("<IIIIHH", data, 40)
    device, mm = struct.unpack_from("<2i", data, 72), struct.unpack_from("<2i", data, 80)
    assert kind == 1 and size == 108 and sig == 0x464D4520 and version == 0x10000 and reserved == 0
    assert total == len(data)
    assert bounds == (0, 0, EW - 1, EH - 1)
    # The frame is the same picture measured in hundredths of a millimetre at 96 dpi.
    assert frame[0] == frame[1] == 0 and abs(frame[2] * 96 / 2540 - EW) < 0.5 and abs(frame[3] * 96 / 2540 - EH) < 0.5
    assert abs(device[0] / mm[0] * 25.4 - 96) < 1 and abs(device[1] / mm[1] * 25.4 - 96) < 1
    pos, records, seen = 0, 0, {}
    while pos < len(data):
        kind, size = struct.unpack_from("<II", data, pos)
        assert size % 4 == 0 and size >= 8 and pos + size <= len(data)
        assert kind in EMF_NAMES, kind
        seen[EMF_NAMES[kind]] = seen.get(EMF_NAMES[kind], 0) + 1
        if kind in (37, 38, 39, 40):
            slot = struct.unpack_from("<I", data, pos + 8)[0]
            assert slot & 0x80000000 or 0 < slot < handles
        if kind == 86:
            n = struct.unpack_from("<I", data, pos + 24)[0]
            assert size == 28 + 4 * n
        records += 1
        pos += size
        if kind == 14:
            break
    assert pos == len(data) and records == count and seen.get("EOF") == 1
    return EW, EH, "EMF, %d records: %s" % (records, ", ".join("%s %d" % kv for kv in seen.items()))


def check_list():
    data = open(os.path.join(HERE, "list.dat"), "rb").read()
    assert data.endswith(b"\r\n") and data.count(b"\r") == data.count(b"\r\n") == data.count(b"\n")
    lines = data.decode("ascii").split("\r\n")[:-1]
    assert lines[0] == str(INTERVAL) and lines[1:] == SHOW
    for name in lines[1:]:
        assert os.path.isfile(os.path.join(HERE, name)), name


def rendered(path):
    """Where the metafile converters are installed, the size they draw the picture at."""
    import shutil
    import tempfile
    tool = {"wmf": ["wmf2svg", "-o"], "emf": ["emf2svg-conv", "-i", path, "-o"]}[path[-3:]]
    if not (shutil.which(tool[0]) and shutil.which("rsvg-convert")):
        return None
    with tempfile.TemporaryDirectory() as tmp:
        svg = os.path.join(tmp, "p.svg")
        run(tool + [svg] + ([path] if tool[0] == "wmf2svg" else []))
        run(["rsvg-convert", svg, "-o", os.path.join(tmp, "p.png")])
        return identify(os.path.join(tmp, "p.png"))[0]


def check_all(made=None):
    made = made or {}
    checks = {"valley.jpg": check_jpeg, "bounce.gif": check_gif, "colours.bmp": check_bmp,
              "frame.ico": check_ico, "sailboat.wmf": check_wmf, "shapes.emf": check_emf}
    total = 0
    for name in SHOW:
        path = os.path.join(HERE, name)
        args = (made[name],) if name in made else ()
        width, height, what = checks[name](path, *args)
        assert width <= 800 and height <= 500, "shown whole on an 800 x 600 screen"
        size = os.path.getsize(path)
        total += size
        drawn = rendered(path) if name[-3:] in ("wmf", "emf") else None
        print(f"{name:13} {size:7} bytes  {width} x {height}  {what}"
              + (f"; converted to SVG it draws at {drawn[0]} x {drawn[1]}" if drawn else ""))
    check_list()
    print(f"list.dat      interval {INTERVAL} s, {len(SHOW)} pictures, CR LF lines; "
          f"{total} bytes of pictures")


# --- main --------------------------------------------------------------------------------

def make_all():
    """Writes every file and returns what each picture should decode to."""
    write_jpeg(os.path.join(HERE, "valley.jpg"), valley_picture())
    palette, background, wanted, images = gif_encode(bounce_frames())
    with open(os.path.join(HERE, "bounce.gif"), "wb") as f:
        f.write(gif89a(palette, background, images))
    card = colour_card()
    with open(os.path.join(HERE, "colours.bmp"), "wb") as f:
        f.write(bmp24(card))
    icons = [icon_image(size) for size in ICON_SIZES]
    with open(os.path.join(HERE, "frame.ico"), "wb") as f:
        f.write(ico(icons))
    with open(os.path.join(HERE, "sailboat.wmf"), "wb") as f:
        f.write(sailboat_wmf())
    with open(os.path.join(HERE, "shapes.emf"), "wb") as f:
        f.write(shapes_emf())
    with open(os.path.join(HERE, "list.dat"), "wb") as f:
        f.write(b"".join(line.encode() + b"\r\n" for line in [str(INTERVAL)] + SHOW))
    return {"bounce.gif": wanted, "colours.bmp": card, "frame.ico": icons}


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        check_all()
    elif sys.argv[1:]:
        sys.exit(__doc__)
    else:
        check_all(make_all())
