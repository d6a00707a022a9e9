#!/usr/bin/env python3
"""Draws the album's item pictures into assets/icons/album/: knives (blade,
guard, handle in the item's colours) and tables (top, legs, cloth).

Uses the shapes and the supersampled PNG writer of make_icons.py.
Run from the repository root: python3 scripts/make_album_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_icons import arc, circle, draw, hexc, rect, segment  # noqa: E402


def blade_shape(ax, ay, bx, by, spine, belly):
    # A blade from (ax, ay) to its point (bx, by): a straight spine on one
    # side, a belly that curves into the point on the other.
    dx, dy = bx - ax, by - ay
    length = (dx * dx + dy * dy) ** .5
    ux, uy = dx / length, dy / length

    def f(x, y):
        t = ((x - ax) * ux + (y - ay) * uy) / length
        if not 0 <= t <= 1:
            return False
        s = (x - ax) * -uy + (y - ay) * ux
        top = spine * (1 - max(0.0, (t - .8) / .2))
        return -top <= s <= belly * (1 - t ** 2.2)
    return f


def knife(blade, handle, accent):
    # Diagonal: handle bottom left, point top right.
    return [
        (blade_shape(.32, .68, .88, .12, .05, .11), hexc(blade)),
        (blade_shape(.34, .64, .84, .14, .02, .0), hexc("#FFFFFF", .45)),
        (segment(.24, .60, .40, .76, .08), hexc(accent)),
        (segment(.12, .88, .30, .70, .14), hexc(handle)),
        (circle(.20, .80, .022), hexc(accent)),
        (circle(.15, .85, .022), hexc(accent)),
    ]


def table(top, legs, cloth):
    return [
        (rect(.20, .52, .28, .90, .02), hexc(legs)),
        (rect(.72, .52, .80, .90, .02), hexc(legs)),
        (rect(.30, .50, .36, .82, .02), hexc(legs, .7)),
        (rect(.64, .50, .70, .82, .02), hexc(legs, .7)),
        (rect(.08, .36, .92, .52, .04), hexc(top)),
        (rect(.08, .36, .92, .41, .03), hexc("#FFFFFF", .30)),
        (rect(.34, .30, .66, .40, .03), hexc(cloth)),
    ]


KNIVES = [
    ("#C9D1DA", "#7A4A2A", "#D9A441"), ("#B8C2CC", "#2B2F36", "#E8413A"), ("#E3C35B", "#5A2E82", "#F6C232"),
    ("#9EE0F0", "#1F6F8B", "#FFFFFF"), ("#F2A0B8", "#7A1E4A", "#FFD1DC"), ("#8BE08B", "#2D6B2D", "#C8F0C8"),
    ("#FF9B54", "#7A3300", "#FFE0C2"), ("#D0D0FF", "#3A3A9A", "#A0A0FF"), ("#E8E8E8", "#B22222", "#FFFFFF"),
    ("#444A52", "#111111", "#E8413A"), ("#FFD700", "#8B6508", "#FFF3A0"), ("#C0FFEE", "#006D5B", "#FFFFFF"),
]
TABLES = [
    ("#B9824A", "#8C5D31", "#E8413A"), ("#6B4A2E", "#4A321F", "#F6C232"), ("#D9D2C5", "#8A8276", "#3A7BE8"),
    ("#2B2F36", "#15171B", "#2FB457"), ("#E3A86B", "#A86E38", "#FFFFFF"), ("#7FA7C9", "#4D6F8C", "#F2A0B8"),
    ("#C94A4A", "#7A2A2A", "#F6C232"),
]

if __name__ == "__main__":
    os.makedirs(os.path.join("assets", "icons", "album"), exist_ok=True)
    draw(os.path.join("album", "lock"), [
        (arc(.5, .42, .19, .09, 0, 180), hexc("#9AA3AE")), (rect(.31, .40, .37, .52), hexc("#9AA3AE")),
        (rect(.63, .40, .69, .52), hexc("#9AA3AE")), (rect(.22, .46, .78, .88, .08), hexc("#F6C232")),
        (rect(.22, .46, .78, .56, .06), hexc("#FFE38A")), (circle(.5, .64, .06), hexc("#7A5A10")),
        (rect(.47, .64, .53, .78, .02), hexc("#7A5A10"))])
    for i, colours in enumerate(KNIVES):
        draw(os.path.join("album", "knife_%02d" % (i + 1)), knife(*colours))
    for i, colours in enumerate(TABLES):
        draw(os.path.join("album", "table_%02d" % (i + 1)), table(*colours))
