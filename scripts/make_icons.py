#!/usr/bin/env python3
"""Draws the module pictures of the instruction list into assets/icons/.

Each picture is a few flat shapes with soft edges, drawn at 128 x 128 with
4x4 supersampling. Pictures meant to be tinted by the game (a wire's colour,
a coloured button) are drawn in white and greys.
Run from the repository root: python3 scripts/make_icons.py
"""
import math
import os
import struct
import zlib

N = 128
SS = 4


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


# Shapes: functions (x, y) -> inside?, coordinates in 0..1, y down.
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1, rad=0.0):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if rad <= 0:
            return True
        cx = min(max(x, x0 + rad), x1 - rad)
        cy = min(max(y, y0 + rad), y1 - rad)
        return (x - cx) ** 2 + (y - cy) ** 2 <= rad * rad
    return f


def segment(ax, ay, bx, by, w):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2
    return f


def polyline(points, w):
    segs = [segment(*points[i], *points[i + 1], w) for i in range(len(points) - 1)]
    return lambda x, y: any(s(x, y) for s in segs)


def arc(cx, cy, r, w, a0, a1):
    def f(x, y):
        d = math.hypot(x - cx, y - cy)
        if abs(d - r) > w / 2:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return f


def draw(name, layers):
    pixels = []
    for py in range(N):
        row = []
        for px in range(N):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / N
                    y = (py + (sy + 0.5) / SS) / N
                    col = (0, 0, 0, 0)
                    for shape, c in layers:
                        if shape(x, y):
                            a = c[3]
                            col = tuple(c[i] * a + col[i] * (1 - a) for i in range(3)) + (a + col[3] * (1 - a),)
                    for i in range(3):
                        acc[i] += col[i] * col[3]
                    acc[3] += col[3]
            a = acc[3] / (SS * SS)
            rgb = [acc[i] / acc[3] if acc[3] > 0 else 0 for i in range(3)]
            row += [round(v * 255) for v in rgb] + [round(a * 255)]
        pixels.append(row)
    png(os.path.join("assets", "icons", name + ".png"), pixels)


DARK = hexc("#2B2F36")
STEEL = hexc("#9AA3AE")
WHITE = hexc("#FFFFFF")
SHINE = hexc("#FFFFFF", 0.35)


def button(color):
    return [(circle(.5, .52, .44), DARK), (circle(.5, .5, .34), hexc(color)),
            (circle(.42, .4, .12), SHINE)]


BUTTONS = {"button": "#E8413A", "button_red": "#E8413A", "button_green": "#00897B", "button_blue": "#3A7BE8",
           "button_yellow": "#F4C531", "button_white": "#F2F2F2", "button_black": "#2A2A2E"}

ICONS = {
    # Tinted by the game: white and light greys.
    "colored_button": [(circle(.5, .52, .44), hexc("#B8B8B8")), (circle(.5, .5, .34), WHITE),
                       (circle(.42, .4, .12), hexc("#FFFFFF", .5))],
    "wire": [(rect(.04, .40, .20, .60, .03), hexc("#C8C8C8")), (rect(.80, .40, .96, .60, .03), hexc("#C8C8C8")),
             (polyline([(.18, .5), (.32, .26), (.5, .5), (.68, .74), (.82, .5)], .11), WHITE)],
    "battery": [(rect(.40, .06, .60, .16, .02), STEEL), (rect(.26, .14, .74, .94, .08), hexc("#2E9E4F")),
                (rect(.26, .14, .74, .36, .08), hexc("#1F1F22")), (rect(.44, .52, .56, .80), hexc("#FFFFFF", .8)),
                (rect(.36, .60, .64, .72), hexc("#FFFFFF", .8))],
    "cap": [(rect(.14, .62, .86, .82, .05), DARK), (circle(.5, .62, .32), hexc("#E8413A")),
            (rect(.14, .62, .86, .95), (0, 0, 0, 0)), (circle(.4, .48, .08), SHINE)],
    "fuse": [(rect(.10, .36, .90, .64, .12), hexc("#D9D2C2")), (rect(.10, .36, .26, .64, .06), STEEL),
             (rect(.74, .36, .90, .64, .06), STEEL), (segment(.30, .5, .70, .5, .05), hexc("#F08A24"))],
    "toy_duck": [(circle(.46, .64, .30), hexc("#F4C531")), (circle(.62, .34, .18), hexc("#F4C531")),
                 (rect(.74, .34, .94, .44, .05), hexc("#F08A24")), (circle(.66, .30, .04), DARK)],
    "toy_rings": [(rect(.46, .10, .54, .90, .04), hexc("#C79A5A")), (rect(.12, .84, .88, .94, .04), hexc("#C79A5A")),
                  (rect(.18, .68, .82, .82, .07), hexc("#E8413A")), (rect(.24, .52, .76, .66, .07), hexc("#3DBA5A")),
                  (rect(.30, .36, .70, .50, .07), hexc("#3A7BE8"))],
    "clock": [(circle(.5, .5, .44), DARK), (circle(.5, .5, .38), hexc("#F5F1E6")),
              (segment(.5, .5, .5, .22, .06), DARK), (segment(.5, .5, .70, .56, .06), DARK),
              (circle(.5, .5, .05), hexc("#E8413A"))],
    "covered_button": button("#E8413A")[:2] + [(rect(.10, .10, .90, .90, .10), hexc("#BFE3FF", .45)),
                                               (rect(.10, .10, .90, .22, .06), hexc("#9FCBEA", .9))],
    # As on the bomb: a square cap in its dark ring under the hold bar, part
    # filled. The caption names the colour: the picture stays neutral.
    "hold_button": [(rect(.12, .06, .88, .20, .04), DARK), (rect(.16, .10, .60, .16, .02), hexc("#76FF03")),
                    (rect(.18, .28, .82, .92, .12), DARK), (rect(.26, .36, .74, .84, .09), hexc("#E6E8EC")),
                    (circle(.40, .50, .08), SHINE)],
    "key_button": [(rect(.14, .14, .86, .86, .12), DARK), (rect(.22, .20, .78, .76, .10), hexc("#E0E4EA")),
                   (circle(.5, .42, .08), DARK), (rect(.47, .42, .53, .62), DARK)],
    "keypad": [(rect(.10, .06, .90, .94, .08), DARK)] + [
        (rect(.18 + c * .23, .14 + r * .20, .36 + c * .23, .30 + r * .20, .03), hexc("#E0E4EA"))
        for r in range(4) for c in range(3)],
    "pressure_meter": [(circle(.5, .6, .42), DARK), (circle(.5, .6, .36), hexc("#F5F1E6")),
                       (arc(.5, .6, .30, .07, 0, 60), hexc("#E8413A")), (arc(.5, .6, .30, .07, 60, 180), hexc("#3DBA5A")),
                       (rect(.06, .62, .94, .98), (0, 0, 0, 0)), (segment(.5, .6, .72, .34, .05), DARK),
                       (circle(.5, .6, .06), DARK)],
    "pull_pin": [(ring(.30, .34, .12, .20), hexc("#E0B040")), (segment(.42, .44, .86, .86, .09), STEEL),
                 (circle(.86, .86, .05), STEEL)],
    "screws": [(circle(.5, .5, .40), STEEL), (circle(.5, .5, .32), hexc("#C3CAD3")),
               (segment(.30, .5, .70, .5, .09), DARK), (segment(.5, .30, .5, .70, .09), DARK)],
    "switch": [(rect(.22, .08, .78, .92, .08), DARK), (rect(.30, .16, .70, .54, .05), hexc("#E8413A")),
               (rect(.30, .54, .70, .84, .05), hexc("#7A1E1A"))],
    "toggle": [(rect(.16, .54, .84, .90, .08), DARK), (segment(.5, .66, .70, .16, .11), STEEL),
               (circle(.70, .16, .09), hexc("#E0E4EA")), (circle(.5, .68, .10), hexc("#C3CAD3"))],
    "check": [(circle(.5, .5, .46), hexc("#2FB457")), (polyline([(.27, .52), (.43, .68), (.74, .34)], .11), WHITE)],
    "crate": [(rect(.10, .18, .90, .88, .04), hexc("#B9824A")), (rect(.10, .18, .90, .32), hexc("#8C5D31")),
              (segment(.14, .36, .86, .84, .07), hexc("#8C5D31")), (segment(.86, .36, .14, .84, .07), hexc("#8C5D31")),
              (rect(.44, .26, .56, .40, .02), STEEL)],
    # Rewards: the coin the counter and flying rewards show, the gift box, the video badge.
    "coin": [(circle(.5, .52, .44), hexc("#C98A12")), (circle(.5, .5, .44), hexc("#F6C232")),
             (ring(.5, .5, .30, .35), hexc("#D99A1A")), (rect(.44, .30, .56, .70, .04), hexc("#D99A1A")),
             (circle(.38, .34, .08), hexc("#FFFFFF", .55))],
    "gift": [(rect(.12, .40, .88, .90, .06), hexc("#E8413A")), (rect(.08, .30, .92, .44, .05), hexc("#F25B4C")),
             (rect(.44, .30, .56, .90), hexc("#F6C232")), (circle(.38, .24, .10), hexc("#F6C232")),
             (circle(.62, .24, .10), hexc("#F6C232"))],
    "bomb": [(circle(.46, .58, .34), hexc("#2B2F36")), (rect(.56, .18, .74, .32, .03), STEEL),
             (polyline([(.66, .20), (.74, .10), (.86, .10)], .05), hexc("#C79A5A")),
             (circle(.88, .10, .07), hexc("#F6C232")), (circle(.36, .48, .08), SHINE)],
    "video": [(rect(.10, .22, .90, .78, .12), WHITE),
              (lambda x, y: .40 <= x <= .66 and abs(y - .5) <= (.66 - x) * .62, hexc("#2FB457"))],
}

if __name__ == "__main__":
    os.makedirs(os.path.join("assets", "icons"), exist_ok=True)
    for name, color in BUTTONS.items():
        draw(name, button(color))
    for name, layers in ICONS.items():
        draw(name, layers)
