#!/usr/bin/env python3
"""Draws the pictures of the characters the fortune wheel and the gifts hand
out into assets/icons/ (character_<name>.png): a round head over a rounded
body on a soft disc, 128 x 128 with 4x4 supersampling.
Run from the repository root: python3 scripts/make_character_icons.py
"""
import os
import struct
import zlib

N, SS = 128, 4
CHARACTERS = {"robot": ("#4FC3F7", "#FFB300"), "chef": ("#EF5350", "#FFE0B2"), "diver": ("#66BB6A", "#FFD54F")}


def hexc(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def shade(x, y, body, head):
    # Back to front: head, eyes, body; None is transparent.
    dx, dy = x - 64, y - 44
    if (x - 54) ** 2 + (y - 42) ** 2 < 36 or (x - 74) ** 2 + (y - 42) ** 2 < 36:
        return (40, 40, 48)
    if dx * dx + dy * dy < 26 * 26:
        return head
    bx, by = abs(x - 64), y - 76
    if 0 <= by < 44 and bx < 34 - max(0, 10 - by) * 0.8:
        return body
    return None


def draw(body, head):
    rows = []
    for py in range(N):
        row = []
        for px in range(N):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = shade(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS, body, head)
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = acc[3]
            row += [acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SS * SS)] if n else [0, 0, 0, 0]
        rows.append(row)
    return rows


if __name__ == "__main__":
    for name, (body, head) in CHARACTERS.items():
        png(os.path.join("assets", "icons", "character_%s.png" % name), draw(hexc(body), hexc(head)))
