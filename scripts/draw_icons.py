#!/usr/bin/env python3
"""Draws the tool-bar icons (32 x 32 RGBA PNG) into images/. Run once; the PNGs are committed."""
import math
import os
import struct
import zlib

SIZE = 32
SS = 4  # supersampling per axis


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(sum(row, ())) for row in pixels)
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(shapes):
    """shapes: list of (inside(x, y) -> bool, (r, g, b)); later shapes paint over earlier ones."""
    rows = []
    for py in range(SIZE):
        row = []
        for px in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = None
                    for inside, rgb in shapes:
                        if inside(x, y):
                            colour = rgb
                    if colour:
                        acc[0] += colour[0]; acc[1] += colour[1]; acc[2] += colour[2]; acc[3] += 1
            n = acc[3]
            if n:
                row.append((int(acc[0] / n), int(acc[1] / n), int(acc[2] / n), int(255 * n / (SS * SS))))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r1, r2):
    return lambda x, y: r1 * r1 <= (x - cx) ** 2 + (y - cy) ** 2 <= r2 * r2


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, w):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) <= w / 2
    return inside


def triangle(p, q, r):
    def side(a, b, x, y):
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])
    def inside(x, y):
        s1, s2, s3 = side(p, q, x, y), side(q, r, x, y), side(r, p, x, y)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


BLUE = (38, 110, 200)
DARK = (40, 50, 70)
GREEN = (40, 160, 70)
RED = (210, 45, 40)
PAPER = (250, 250, 245)
GREY = (150, 155, 165)

ICONS = {
    # A registration card with a person on it.
    "regist.png": [
        (rect(3, 5, 29, 27), DARK), (rect(4.5, 6.5, 27.5, 25.5), PAPER),
        (circle(11, 13, 3.5), BLUE), (circle(11, 23, 6), BLUE), (rect(3, 24, 29, 27), DARK),
        (rect(18, 10, 25, 11.5), GREY), (rect(18, 14, 25, 15.5), GREY), (rect(18, 18, 23, 19.5), GREY),
    ],
    # An arrow going down into a tray.
    "download.png": [
        (rect(13, 3, 19, 16), GREEN), (triangle((6, 15), (26, 15), (16, 25)), GREEN),
        (rect(4, 22, 7, 29), DARK), (rect(25, 22, 28, 29), DARK), (rect(4, 26.5, 28, 29), DARK),
    ],
    # A magnifying glass over a table.
    "dataexporter.png": [
        (rect(2, 4, 22, 24), GREY), (rect(3.5, 5.5, 20.5, 22.5), PAPER),
        (rect(3.5, 10, 20.5, 11), GREY), (rect(3.5, 16, 20.5, 17), GREY), (rect(11, 5.5, 12, 22.5), GREY),
        (circle(19, 19, 6), (225, 240, 255)), (ring(19, 19, 5, 7), BLUE), (segment(24, 24, 29.5, 29.5, 3.5), DARK),
    ],
    # A red cross over a sheet.
    "DeleteItem.png": [
        (rect(5, 3, 23, 27), GREY), (rect(6.5, 4.5, 21.5, 25.5), PAPER),
        (rect(9, 9, 19, 10.5), GREY), (rect(9, 13, 19, 14.5), GREY),
        (segment(14, 15, 28, 29, 4.5), RED), (segment(28, 15, 14, 29, 4.5), RED),
    ],
    # A printer with a printed page coming out of it.
    "report.png": [
        (rect(8, 3, 24, 12), GREY), (rect(9.5, 4.5, 22.5, 12), PAPER),
        (rect(3, 11, 29, 23), DARK), (rect(5, 13, 27, 15), GREY), (circle(25, 18, 1.3), GREEN),
        (rect(8, 19, 24, 30), GREY), (rect(9.5, 20, 22.5, 28.5), PAPER),
        (rect(11.5, 22, 20.5, 23), BLUE), (rect(11.5, 25, 18, 26), BLUE),
    ],
    # An "i" in a blue disc.
    "about.png": [
        (circle(16, 16, 14), BLUE), (circle(16, 9.5, 2.3), PAPER), (rect(14, 13.5, 18, 24), PAPER),
        (rect(12, 22, 20, 24.5), PAPER),
    ],
}

if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images")
    for name, shapes in ICONS.items():
        png(os.path.join(here, name), render(shapes))
