#!/usr/bin/env python3
"""Draws the game's logo for the boot splash into assets/icons/logo.png.

The logo is made of flat vector shapes with soft edges: a toothed workshop
gear behind a round bomb with a highlight, its cap, a curled fuse and a
bright spark. Drawn at 256 x 256 with 3x3 supersampling.
Run from the repository root: python3 scripts/make_logo.py [--check]
(--check changes nothing and exits 1 when the file is not what this draws).
"""
import math
import os
import struct
import sys
import zlib

# The icons' colour and shape helpers (coordinates in 0..1, y down).
from make_icons import circle, hexc, rect, ring

N = 256
SS = 3
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons", "logo.png")


def png_bytes(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    return data + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


# More shapes: (x, y) -> inside?
def gear(cx, cy, r_in, r_out, teeth):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d > r_out:
            return False
        if d <= r_in:
            return True
        a = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
        return a < 0.5
    return inside


def capsule_path(points, r):
    """A thick polyline: every point within r of one of its segments."""
    segs = list(zip(points, points[1:]))

    def inside(x, y):
        for (ax, ay), (bx, by) in segs:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
            if (x - ax - t * vx) ** 2 + (y - ay - t * vy) ** 2 <= r * r:
                return True
        return False
    return inside


def star(cx, cy, r_out, r_in, points):
    verts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / points - math.pi / 2
        verts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def inside(x, y):
        hit = False
        j = len(verts) - 1
        for i in range(len(verts)):
            xi, yi = verts[i]
            xj, yj = verts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def fuse_points():
    pts = []
    for i in range(13):
        t = i / 12
        x = 0.67 + 0.13 * t
        y = 0.27 - 0.12 * t - 0.04 * math.sin(t * math.pi)
        pts.append((x, y))
    return pts


def cap(cx, cy, w, h, angle):
    """A rectangle turned by `angle` radians about its centre."""
    ca, sa = math.cos(angle), math.sin(angle)

    def inside(x, y):
        dx, dy = x - cx, y - cy
        u, v = dx * ca + dy * sa, -dx * sa + dy * ca
        return abs(u) <= w / 2 and abs(v) <= h / 2
    return inside


TILT = math.radians(45)
LAYERS = [
    (gear(0.5, 0.54, 0.39, 0.46, 14), hexc("#F2A93B")),
    (cap(0.655, 0.335, 0.17, 0.12, TILT), hexc("#10151F")),
    (cap(0.655, 0.335, 0.14, 0.09, TILT), hexc("#6B7B96")),
    (circle(0.47, 0.57, 0.30), hexc("#10151F")),
    (circle(0.47, 0.57, 0.285), hexc("#2B3A55")),
    (circle(0.45, 0.59, 0.22), hexc("#1B2233")),
    (circle(0.37, 0.49, 0.065), hexc("#4C6185")),
    (circle(0.355, 0.475, 0.03), hexc("#8FA7CF")),
    (capsule_path(fuse_points(), 0.02), hexc("#D8B078")),
    (star(0.81, 0.14, 0.11, 0.045, 8), hexc("#FF9A2E")),
    (star(0.81, 0.14, 0.075, 0.032, 8), hexc("#FFD23C")),
    (circle(0.81, 0.14, 0.025), hexc("#FFF6C8")),
]


def draw():
    pixels = []
    for py in range(N):
        row = []
        for px in range(N):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / N
                    y = (py + (sy + 0.5) / SS) / N
                    c = (0.0, 0.0, 0.0, 0.0)
                    for shape, col in LAYERS:
                        if shape(x, y):
                            c = col
                    # Premultiplied sum, so edges blend to transparent cleanly.
                    acc[0] += c[0] * c[3]
                    acc[1] += c[1] * c[3]
                    acc[2] += c[2] * c[3]
                    acc[3] += c[3]
            n = SS * SS
            a = acc[3] / n
            if a > 0:
                rgb = [acc[i] / acc[3] for i in range(3)]
            else:
                rgb = [0.0, 0.0, 0.0]
            row += [round(v * 255) for v in rgb] + [round(a * 255)]
        pixels.append(row)
    return png_bytes(pixels)


def main():
    check = "--check" in sys.argv[1:]
    want = draw()
    have = open(OUT, "rb").read() if os.path.exists(OUT) else None
    if have == want:
        return 0
    if check:
        print("assets/icons/logo.png differs from scripts/make_logo.py; run it and commit the result")
        return 1
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(want)
    print("wrote assets/icons/logo.png")
    return 0


if __name__ == "__main__":
    sys.exit(main())
