#!/usr/bin/env python3
"""Draws the saver's logo: a round dusk emblem (sky, sun, two ridges, a silver ring) beside
the name "Corvessa" in a pale silver-to-blue serif with a thin rule and a small tagline,
all on pure black so the logo melts into the black screen it is drawn on.

Format: a GIF87a file, 258 x 83, one global colour table of 256 entries made for this
picture (black is entry 0), one image at (0,0) of 258 x 83, not interlaced, LZW with
minimum code size 8, no extensions.

Run it again only to change the picture; the build takes the committed logo.gif.
ImageMagick's `convert` renders the letters and decodes the result as a check.
"""
import math
import os
import subprocess
import sys

W, H = 258, 83
FONTS = "/usr/share/fonts/truetype"
NAME_FONT = FONTS + "/dejavu/DejaVuSerif.ttf"
TAG_FONT = FONTS + "/dejavu/DejaVuSans.ttf"


# --- drawing -----------------------------------------------------------------------------

def text_mask(text, font, size, x, y, kerning=0):
    """Coverage (0..255) of text drawn at baseline (x, y) on a W x H canvas."""
    cmd = ["convert", "-size", f"{W}x{H}", "xc:black", "-font", font, "-pointsize", str(size),
           "-kerning", str(kerning), "-fill", "white", "-annotate", f"+{x}+{y}", text,
           "-depth", "8", "gray:-"]
    data = subprocess.run(cmd, check=True, capture_output=True).stdout
    assert len(data) == W * H, len(data)
    return data


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(x + (y - x) * t for x, y in zip(a, b))


CX, CY, R = 38.5, 41.5, 31.0  # the emblem's centre and outer radius


def emblem_colour(x, y):
    """Colour and coverage (0..1) of the emblem at a point; None outside it."""
    d = math.hypot(x - CX, y - CY)
    if d > R:
        return None
    if d > R - 2.2:  # the ring, lit from the top left
        light = 0.55 + 0.45 * max(0.0, -((x - CX) + (y - CY)) / (R * 1.42))
        return tuple(c * light for c in (225, 230, 245))
    if d > R - 3.4:  # a hairline of black between ring and picture
        return (0, 0, 0)
    horizon = CY + 9
    if y < horizon:
        sky = mix((28, 24, 84), (248, 150, 92), ((y - (CY - R)) / (horizon - (CY - R))) ** 1.4)
        sun = math.hypot(x - (CX + 6), y - (CY - 4))
        if sun < 6.5:
            sky = (255, 226, 150)
        elif sun < 16:
            sky = mix((255, 200, 122), sky, ((sun - 6.5) / 9.5) ** 0.7)
        # Two ridges, the far one opening a valley under the sun.
        u = x - CX
        far = CY + 1 - 9 * math.exp(-((u + 14) / 7) ** 2) - 6 * math.exp(-((u - 20) / 6) ** 2) \
            + 1.2 * math.sin(u / 1.9)
        near = CY + 6 - 7 * math.exp(-((u + 4) / 6) ** 2) - 3 * math.exp(-((u - 17) / 5) ** 2) \
            + 0.8 * math.sin(u / 1.3 + 1)
        if y > near:
            return mix((52, 34, 70), (26, 18, 44), (y - near) / 8)
        if y > far:
            return mix((104, 66, 118), (70, 48, 98), (y - far) / 10)
        return sky
    # Water below the horizon: the sky's colours darkened, with bands of sunlight.
    t = (y - horizon) / (CY + R - horizon)
    water = mix((176, 96, 92), (14, 14, 46), t)
    if abs(x - (CX + 6)) < 8 - 5 * t and (y - horizon) % 2.5 < 0.9:
        water = mix(water, (255, 212, 140), 0.55)
    return water


def draw():
    name = text_mask("Corvessa", NAME_FONT, 37, 78, 48, kerning=0.5)
    tag = text_mask("PICTURE  SHOW", TAG_FONT, 8.5, 121, 68, kerning=2.2)
    pixels = []
    for y in range(H):
        for x in range(W):
            # The emblem, supersampled 4 x 4 so its edges are smooth.
            acc = [0.0, 0.0, 0.0]
            hits = 0
            if abs(x + 0.5 - CX) <= R + 1 and abs(y + 0.5 - CY) <= R + 1:
                for sy in range(4):
                    for sx in range(4):
                        c = emblem_colour(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4)
                        if c is not None:
                            hits += 1
                            acc = [a + b for a, b in zip(acc, c)]
            if hits:
                pixels.append(tuple(round(a / 16) for a in acc))
                continue
            i = y * W + x
            # Letters: a vertical gradient from silver to a cool pale blue, scaled by coverage.
            a = name[i] / 255
            if a:
                colour = mix((246, 246, 250), (150, 176, 228), (y - 18) / 32)
                pixels.append(tuple(round(c * a) for c in colour))
                continue
            a = tag[i] / 255
            if a:
                pixels.append(tuple(round(c * a) for c in (150, 156, 176)))
                continue
            # A thin rule under the name that fades out towards both ends.
            if y == 56 and 78 <= x < 250:
                t = (x - 78) / 171
                fade = math.sin(math.pi * t) ** 0.8
                pixels.append(tuple(round(c * fade) for c in mix((248, 160, 100), (120, 150, 220), t)))
                continue
            pixels.append((0, 0, 0))
    return pixels


# --- palette -----------------------------------------------------------------------------

def median_cut(histogram, count):
    """Splits the colours into `count` boxes, each time the box whose colours spread the
    most (weighted by how many pixels it holds), at its weighted median."""
    boxes = [list(histogram.items())]

    def spread(box):
        ranges = [max(c[k] for c, _ in box) - min(c[k] for c, _ in box) for k in range(3)]
        axis = max(range(3), key=lambda k: ranges[k])
        weight = sum(n for _, n in box)
        return ranges[axis] ** 2 * math.sqrt(weight), axis

    while len(boxes) < count:
        scored = [(spread(b), i) for i, b in enumerate(boxes) if len(b) > 1]
        if not scored:
            break
        (score, axis), i = max(scored)
        if score == 0:
            break
        box = sorted(boxes.pop(i), key=lambda e: e[0][axis])
        half = sum(n for _, n in box) / 2
        run = 0
        for cut, (_, n) in enumerate(box):
            run += n
            if run >= half:
                break
        cut = max(1, min(len(box) - 1, cut + 1))
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        weight = sum(n for _, n in box)
        palette.append(tuple(round(sum(c[k] * n for c, n in box) / weight) for k in range(3)))
    return palette


def quantize(pixels):
    histogram = {}
    for p in pixels:
        if p != (0, 0, 0):
            histogram[p] = histogram.get(p, 0) + 1
    # Entry 0 is pure black: the background must stay exactly the screen's colour.
    palette = [(0, 0, 0)] + median_cut(histogram, 255)
    palette += [(0, 0, 0)] * (256 - len(palette))

    def nearest():
        return {c: min(range(1, 256), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], c)))
                for c in histogram}

    # A few rounds of moving each entry to the mean of the colours mapped to it tighten the
    # boxes' first guess.
    for _ in range(4):
        index = nearest()
        sums = {}
        for c, n in histogram.items():
            s = sums.setdefault(index[c], [0, 0, 0, 0])
            for k in range(3):
                s[k] += c[k] * n
            s[3] += n
        for i, s in sums.items():
            palette[i] = tuple(round(s[k] / s[3]) for k in range(3))
    index = nearest()
    index[(0, 0, 0)] = 0
    return palette, bytes(index[p] for p in pixels)


# --- GIF87a ------------------------------------------------------------------------------

def lzw(indices, min_size):
    """The GIF variant of LZW: variable-width codes packed from the low bit up, a clear code
    first, and a fresh table (announced by a clear code) whenever all 4096 codes are taken."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    bits = nbits = 0

    def put(code, size):
        nonlocal bits, nbits
        bits |= code << nbits
        nbits += size
        while nbits >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            nbits -= 8

    def reset():
        return {}, end + 1, min_size + 1

    table, free, size = reset()
    put(clear, size)
    prefix = None
    for k in indices:
        if prefix is None:
            prefix = k
            continue
        code = table.get((prefix, k))
        if code is not None:
            prefix = code
            continue
        put(prefix, size)
        # The reader adds an entry for each code after the first and widens its codes once
        # the next free entry no longer fits; growing here at the same count keeps in step.
        if free >= (1 << size) and size < 12:
            size += 1
        if free < 4096:
            table[(prefix, k)] = free
            free += 1
        else:
            put(clear, size)
            table, free, size = reset()
        prefix = k
    if prefix is not None:
        put(prefix, size)
        if free >= (1 << size) and size < 12:
            size += 1
    put(end, size)
    if nbits:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    return bytes(out + b"\0")


def gif87a(palette, indices):
    screen = W.to_bytes(2, "little") + H.to_bytes(2, "little")
    # Global table present, 8 bits of colour resolution, not sorted, 2^(7+1) entries.
    header = b"GIF87a" + screen + bytes([0x80 | (7 << 4) | 7, 0, 0])
    table = b"".join(bytes(c) for c in palette)
    descriptor = b"\x2C" + bytes(4) + screen + b"\0"
    return header + table + descriptor + b"\x08" + sub_blocks(lzw(indices, 8)) + b"\x3B"


# --- check -------------------------------------------------------------------------------

def check(path, palette, indices):
    """Walks the file's blocks, then has ImageMagick decode it and compares every pixel."""
    data = open(path, "rb").read()
    assert data[:6] == b"GIF87a"
    assert int.from_bytes(data[6:8], "little") == W and int.from_bytes(data[8:10], "little") == H
    assert data[10] == 0xF7
    pos = 13 + 768
    assert data[pos] == 0x2C and data[pos + 1:pos + 5] == bytes(4) and data[pos + 9] == 0
    pos += 10
    assert data[pos] == 8
    pos += 1
    while data[pos]:
        pos += 1 + data[pos]
    assert data[pos + 1:] == b"\x3B", "one image, then the trailer"
    decoded = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
    expected = b"".join(bytes(palette[i]) for i in indices)
    assert decoded == expected, "ImageMagick reads other pixels than were written"


def main(path):
    pixels = draw()
    palette, indices = quantize(pixels)
    data = gif87a(palette, indices)
    with open(path, "wb") as f:
        f.write(data)
    check(path, palette, indices)
    worst = max(max(abs(a - b) for a, b in zip(p, palette[i])) for p, i in zip(pixels, indices))
    print(f"{path}: {len(data)} bytes, {len(set(indices))} colours used, "
          f"largest channel error {worst}")


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.normpath(os.path.join(here, "..", "logo.gif")))
