#!/usr/bin/env python3
"""Fuzz seeds from GIF pictures: the first image of each, cut out.

    first-gif-images.py frame|lzw OUT_DIR TOP_DIR...

frame: the frame target's input, five bytes of shape (width - 1 in nine bits, height - 1,
interlace bit, transparent index) then the image data; lzw: the image data alone (the
minimum code size and the sub-blocks up to the terminator).
"""
import os, sys

def first_image(data):
    if len(data) < 13 or data[:3] != b"GIF":
        return None
    pos = 13
    if data[10] & 0x80:
        pos += 3 << ((data[10] & 7) + 1)
    while pos < len(data):
        kind = data[pos]
        if kind == 0x21:
            pos += 2
            while pos < len(data) and data[pos]:
                pos += data[pos] + 1
            pos += 1
        elif kind == 0x2C and pos + 10 <= len(data):
            width = data[pos + 5] | data[pos + 6] << 8
            height = data[pos + 7] | data[pos + 8] << 8
            flags = data[pos + 9]
            pos += 10
            if flags & 0x80:
                pos += 3 << ((flags & 7) + 1)
            start = pos
            pos += 1
            while pos < len(data) and data[pos]:
                pos += data[pos] + 1
            if not 1 <= width <= 512 or not 1 <= height <= 256:
                return None
            shape = bytes([(width - 1) & 0xFF, (width - 1) >> 8, height - 1, 1 if flags & 0x40 else 0, 0])
            return (shape if kind_wanted == "frame" else b"") + data[start:pos + 1]
        else:
            return None
    return None

kind_wanted, out = sys.argv[1], sys.argv[2]
for top in sys.argv[3:]:
    for folder, _, names in os.walk(top):
        for name in names:
            if name.lower().endswith(".gif"):
                path = os.path.join(folder, name)
                with open(path, "rb") as f:
                    seed = first_image(f.read())
                if seed:
                    with open(os.path.join(out, os.path.relpath(path, top).replace("/", "_") + "." + kind_wanted), "wb") as f:
                        f.write(seed)
