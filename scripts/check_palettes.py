#!/usr/bin/env python3
"""Checks that the colours which decide a step stay apart for players with the
common red-green deficiencies.

For every shipped bomb template it takes the deciding colours of its modules
(wire colours, coloured parts, coloured and hold buttons), simulates them as
seen with protanopia and deuteranopia (Machado, Oliveira and Fernandes 2009,
severity 1.0, applied in linear sRGB) and measures the CIEDE2000 colour
difference of every pair used on one bomb. Exit 1, naming the bomb and the
pair, when any difference is below MIN_DELTA_E.

    scripts/check_palettes.py            check; print the smallest pair per deficiency
    scripts/check_palettes.py --table    also print every pair of the palette
"""
import itertools
import json
import math
import os
import sys

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
MIN_DELTA_E = 10.0

MACHADO = {
    "protanopia": [[0.152286, 1.052583, -0.204868],
                   [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]],
    "deuteranopia": [[0.367322, 0.860646, -0.227968],
                     [0.280085, 0.672501, 0.047413],
                     [-0.011820, 0.042940, 0.968881]],
}


def hex_rgb(value):
    if isinstance(value, list):
        return tuple(float(x) for x in value[:3])
    h = value.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def simulate(rgb, deficiency):
    lin = [to_linear(c) for c in rgb]
    m = MACHADO[deficiency]
    return tuple(min(1.0, max(0.0, sum(m[r][k] * lin[k] for k in range(3)))) for r in range(3))


def lab_of_linear(lin):
    r, g, b = lin
    x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b
    y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b
    z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b
    xn, yn, zn = 0.95047, 1.0, 1.08883

    def f(t):
        return t ** (1 / 3) if t > (6 / 29) ** 3 else t / (3 * (6 / 29) ** 2) + 4 / 29
    fx, fy, fz = f(x / xn), f(y / yn), f(z / zn)
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def ciede2000(lab1, lab2):
    l1, a1, b1 = lab1
    l2, a2, b2 = lab2
    c1, c2 = math.hypot(a1, b1), math.hypot(a2, b2)
    cm = (c1 + c2) / 2
    g = 0.5 * (1 - math.sqrt(cm ** 7 / (cm ** 7 + 25 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = math.hypot(a1p, b1), math.hypot(a2p, b2)
    h1p = math.degrees(math.atan2(b1, a1p)) % 360 if c1p else 0.0
    h2p = math.degrees(math.atan2(b2, a2p)) % 360 if c2p else 0.0
    dlp, dcp = l2 - l1, c2p - c1p
    if c1p * c2p == 0:
        dhp = 0.0
    elif abs(h2p - h1p) <= 180:
        dhp = h2p - h1p
    elif h2p - h1p > 180:
        dhp = h2p - h1p - 360
    else:
        dhp = h2p - h1p + 360
    dhp_big = 2 * math.sqrt(c1p * c2p) * math.sin(math.radians(dhp / 2))
    lpm, cpm = (l1 + l2) / 2, (c1p + c2p) / 2
    if c1p * c2p == 0:
        hpm = h1p + h2p
    elif abs(h1p - h2p) <= 180:
        hpm = (h1p + h2p) / 2
    elif h1p + h2p < 360:
        hpm = (h1p + h2p + 360) / 2
    else:
        hpm = (h1p + h2p - 360) / 2
    t = (1 - 0.17 * math.cos(math.radians(hpm - 30)) + 0.24 * math.cos(math.radians(2 * hpm))
         + 0.32 * math.cos(math.radians(3 * hpm + 6)) - 0.20 * math.cos(math.radians(4 * hpm - 63)))
    dtheta = 30 * math.exp(-(((hpm - 275) / 25) ** 2))
    rc = 2 * math.sqrt(cpm ** 7 / (cpm ** 7 + 25 ** 7))
    sl = 1 + 0.015 * (lpm - 50) ** 2 / math.sqrt(20 + (lpm - 50) ** 2)
    sc = 1 + 0.045 * cpm
    sh = 1 + 0.015 * cpm * t
    rt = -math.sin(math.radians(2 * dtheta)) * rc
    return math.sqrt((dlp / sl) ** 2 + (dcp / sc) ** 2 + (dhp_big / sh) ** 2 + rt * (dcp / sc) * (dhp_big / sh))


def delta_e(c1, c2, deficiency):
    return ciede2000(lab_of_linear(simulate(c1, deficiency)), lab_of_linear(simulate(c2, deficiency)))


# ---- what decides a step on a bomb ----------------------------------------------------


def load(rel):
    with open(os.path.join(ASSETS, rel), encoding="utf-8") as f:
        return json.load(f)


def find_id(tree, wanted):
    if tree.get("id") == wanted:
        return tree
    for child in tree.get("children", []):
        hit = find_id(child, wanted)
        if hit:
            return hit
    return None


def deciding_colour(tree):
    """(colour name, rgb) of the colour that singles out this module's step, or None."""
    for c in tree.get("components", []):
        t = c.get("type")
        if t == "WireScript":
            return c.get("colorName", "?"), hex_rgb(c["color"])
        if t == "RemovablePartsScripts" and not c.get("toyPart", False):
            return c.get("colorName", "?"), hex_rgb(c["imageColor"])
        if t == "ButtonModuleScript":
            looks = c.get("materialsToChangeColor") or []
            if looks and "ref" in looks[0]:
                part = find_id(tree, looks[0]["ref"])
                for pc in (part or {}).get("components", []):
                    if pc.get("type") == "MeshRenderer":
                        name = c.get("colorName") or c.get("label", "?").split()[2]
                        return name.lower(), hex_rgb(pc["color"])
    return None


def module_trees(bomb):
    for child in bomb.get("children", []):
        if "template" in child:
            yield child["id"], load(f"templates/{child['template']}.json")
        elif any(c.get("type", "").endswith(("Script", "Module")) for c in child.get("components", [])):
            yield child.get("id", child.get("name")), child


def bomb_palettes():
    """{bomb file: {colour name: rgb}} of every shipped bomb."""
    out = {}
    folder = os.path.join(ASSETS, "templates", "bombs")
    for name in sorted(os.listdir(folder)):
        bomb = load(f"templates/bombs/{name}")
        colours = {}
        for _, tree in module_trees(bomb):
            found = deciding_colour(tree)
            if found:
                colours[found[0]] = found[1]
        out[f"templates/bombs/{name}"] = colours
    return out


def main(argv):
    palettes = bomb_palettes()
    worst = {d: (math.inf, None, None) for d in MACHADO}
    faults = []
    seen_pairs = {}
    for file, colours in palettes.items():
        for (n1, c1), (n2, c2) in itertools.combinations(sorted(colours.items()), 2):
            if c1 == c2:
                faults.append(f"{file}: {n1} and {n2} are the same colour")
                continue
            for d in MACHADO:
                de = delta_e(c1, c2, d)
                seen_pairs[(n1, n2, d)] = de
                if de < worst[d][0]:
                    worst[d] = (de, f"{n1}/{n2}", file)
                if de < MIN_DELTA_E:
                    faults.append(f"{file}: {n1} and {n2} differ by dE2000 {de:.1f} under {d}, "
                                  f"less than {MIN_DELTA_E:g}")
    if "--table" in argv:
        for (n1, n2, d), de in sorted(seen_pairs.items(), key=lambda kv: kv[1]):
            print(f"  {d:13s} {n1:>7s}/{n2:<7s} {de:6.1f}")
    for d, (de, pair, file) in worst.items():
        print(f"{d}: smallest CIEDE2000 between two deciding colours of one bomb: {de:.1f} ({pair}, {file})")
    if faults:
        print("colours that decide a step are too close for colour-blind players:")
        for f in sorted(set(faults)):
            print("  " + f)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
