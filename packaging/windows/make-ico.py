#!/usr/bin/env python3
"""Writes a Windows icon file holding the given PNG pictures as they are (PNG-in-ICO)."""
import struct
import sys


def png_size(data):
    width, height = struct.unpack(">II", data[16:24])
    return width, height


def main(out_path, png_paths):
    pictures = [open(path, "rb").read() for path in png_paths]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for data in pictures:
        width, height = png_size(data)
        # 256 is written as 0 in the one-byte fields.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(out_path, "wb") as out:
        out.write(header + entries + b"".join(pictures))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
