#!/usr/bin/env python3
"""Writes a copy of a JPEG whose EXIF data says it lies on its side (orientation 6).

    with-side-orientation.py IN.jpg OUT.jpg
"""
import struct
import sys

jpeg = open(sys.argv[1], "rb").read()
# IFD0 with one entry: orientation (0x0112), SHORT, 1 value, 6.
tiff = b"II*\0" + struct.pack("<IHHHIII", 8, 1, 0x0112, 3, 1, 6, 0)
app1 = b"Exif\0\0" + tiff
with open(sys.argv[2], "wb") as out:
    out.write(jpeg[:2] + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 + jpeg[2:])
