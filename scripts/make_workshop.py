#!/usr/bin/env python3
"""The workshop's assets, written from the tables in this file:

    assets/scenes/Workshop.json            the room, its cameras, spots and interface
    assets/templates/workshop/*.json       scenery models shown on the spots
    assets/templates/Models/<id>.json      one figure per character the cash machine or a prize hands out

Usage:
    scripts/make_workshop.py           write the files
    scripts/make_workshop.py --check   exit 1 and name each file that differs

The bomb stays at the world origin while the workshop is shown and shrinks onto
the bench (Core.json's "Workshop Bomb Box" is the box it fits in), so the bench
top lies just under the origin. The game's camera looks along +Z from z = -6:
the room is open towards -Z and its back wall lies at +Z. Room scale: the
figures are about 0.35 units tall."""
import json
import math
import os
import sys

from asset_files import report_stale, sync

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---- room measures ------------------------------------------------------------

FLOOR_Y = -0.45
BENCH_TOP = -0.15          # the shrunk bomb (0.3 tall, centred on the origin) rests here
BOMB_BOX = [0.5, 0.3, 0.3]  # the footprint Core.json's bomb box gives the bomb
HALF_W = 1.2               # side walls at x = +-HALF_W
BACK_Z = 0.95              # the back wall's face
FRONT_Z = -2.8             # the floor runs out under the cameras' view
WALL_TOP = 1.95
FOV = 40

FACE_UP = [-90, 0, 0]      # turns an effect's +Z upwards
LYING = [90, 0, 0]         # turns a cylinder's axis (Y) onto Z

# ---- node helpers ---------------------------------------------------------------


def node(name, components=(), children=(), **kw):
    n = {"name": name}
    n.update(kw)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def mesh(shape, color, **extra):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    c.update(extra)
    return c


def part(name, shape, color, position, scale, rotation=None, **extra):
    kw = {"position": [round(v, 4) for v in position], "scale": [round(v, 4) for v in scale]}
    if rotation:
        kw["rotation"] = rotation
    return node(name, [mesh(shape, color, **extra)], **kw)


def glow(name, shape, color, position, scale, rotation=None):
    """An unlit shape: bulbs, glass, neon."""
    return part(name, shape, color, position, scale, rotation, lit=False)


def sparkles(name="FX", color="#FFE27A", position=(0, 0.05, 0), burst=24, size=0.045, speed=0.9):
    """A puff of sparkles rising from a model when it appears (played by code)."""
    return node(name, [{
        "type": "ParticleSystem", "startColor": color, "startSize": size, "startSpeed": speed,
        "startLifetime": 0.7, "emissionRate": 0.0, "burst": burst, "duration": 0.1,
        "coneAngle": 55.0, "gravity": [0, -0.6, 0], "playOnAwake": False}],
        position=list(position), rotation=FACE_UP)


def model(name, children, fx_at=(0, 0.05, 0), fx_color="#FFE27A"):
    return node(name, children=list(children) + [sparkles(position=fx_at, color=fx_color)])


def text_mesh(name, text, color, position, size, font=""):
    c = {"type": "TextMesh", "text": text, "color": color, "characterSize": size}
    if font:
        c["font"] = font
    return node(name, [c], position=position)


def ref(id_, component=None):
    r = {"ref": id_}
    if component:
        r["component"] = component
    return r


def look_at(eye, target):
    """Euler angles [pitch down, yaw, 0] that turn +Z from eye towards target."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


# ---- scenery models ---------------------------------------------------------------
# Each model's origin is where it stands (floor, bench or shelf top, wall face);
# wall pieces face -Z.

WOOD = "#B9824F"
WOOD_DARK = "#7A4E2D"
STEEL = "#9AA7B4"


def shelf(level):
    boards = [part("Board", "box", WOOD, [0, 0, 0], [0.9, 0.03, 0.16]),
              part("Bracket_L", "box", WOOD_DARK, [-0.36, -0.06, 0.04], [0.03, 0.1, 0.08]),
              part("Bracket_R", "box", WOOD_DARK, [0.36, -0.06, 0.04], [0.03, 0.1, 0.08])]
    items = [part("Box_Red", "rounded_box", "#D9534F", [-0.3, 0.07, 0], [0.14, 0.11, 0.11]),
             part("Box_Blue", "rounded_box", "#3D7CC9", [-0.15, 0.055, 0], [0.1, 0.08, 0.1])]
    if level >= 2:
        items += [part("Jar_1", "cylinder", "#F2C14E", [0.02, 0.06, 0], [0.07, 0.09, 0.07], glossiness=0.8),
                  part("Jar_1_Lid", "cylinder", "#C2452D", [0.02, 0.11, 0], [0.072, 0.015, 0.072]),
                  part("Jar_2", "cylinder", "#7FC8A9", [0.11, 0.05, 0], [0.06, 0.07, 0.06], glossiness=0.8),
                  part("Jar_2_Lid", "cylinder", "#C2452D", [0.11, 0.09, 0], [0.062, 0.015, 0.062])]
    if level >= 3:
        items += [part("Pot", "cylinder", "#C86B3C", [0.3, 0.045, 0], [0.1, 0.07, 0.1]),
                  part("Leaves", "sphere", "#4C9A52", [0.3, 0.12, 0], [0.15, 0.12, 0.13]),
                  part("Leaf_Top", "sphere", "#5DB562", [0.32, 0.17, -0.01], [0.08, 0.07, 0.08]),
                  part("Book_1", "box", "#8E5BA8", [0.19, 0.06, 0], [0.03, 0.1, 0.1]),
                  part("Book_2", "box", "#E08E45", [0.225, 0.055, 0], [0.03, 0.09, 0.1])]
    return model(f"Shelf_{level}", boards + items, fx_at=(0, 0.08, -0.05))


def poster(level):
    if level == 1:
        art = [part("Paper", "box", "#F7EBD0", [0, 0, 0], [0.3, 0.4, 0.01]),
               part("Sun", "sphere", "#F2A541", [0, 0.06, -0.01], [0.13, 0.13, 0.01]),
               part("Hill", "sphere", "#6BAF6B", [0, -0.12, -0.01], [0.26, 0.12, 0.01]),
               part("Pin", "sphere", "#D9534F", [0, 0.18, -0.012], [0.025, 0.025, 0.01])]
    else:
        art = [part("Frame", "box", WOOD_DARK, [0, 0, 0], [0.44, 0.52, 0.02]),
               part("Paper", "box", "#203A5C", [0, 0, -0.012], [0.38, 0.46, 0.01]),
               part("Bolt", "box", "#FFD23F", [0.0, 0.04, -0.02], [0.05, 0.2, 0.01], rotation=[0, 0, -25]),
               part("Bolt_Tail", "box", "#FFD23F", [-0.02, -0.08, -0.02], [0.04, 0.12, 0.01],
                    rotation=[0, 0, 20]),
               part("Stripe", "box", "#E8553E", [0, -0.18, -0.018], [0.38, 0.05, 0.01])]
    return model(f"Poster_{level}", art, fx_at=(0, -0.2, -0.05))


def toolbox(level):
    if level == 1:
        parts = [part("Box", "rounded_box", "#D6403A", [0, 0.06, 0], [0.24, 0.12, 0.13]),
                 part("Lid", "rounded_box", "#B8322D", [0, 0.13, 0], [0.25, 0.025, 0.14]),
                 part("Handle", "torus", "#333A40", [0, 0.15, 0], [0.12, 0.06, 0.12], rotation=[90, 0, 0]),
                 part("Latch", "box", STEEL, [0, 0.1, -0.068], [0.04, 0.03, 0.01])]
    else:
        parts = [part("Cabinet", "rounded_box", "#D6403A", [0, 0.17, 0], [0.3, 0.3, 0.2], cornerRadius=0.015)]
        for i, y in enumerate((0.08, 0.17, 0.26)):
            parts += [part(f"Drawer_{i}", "box", "#B8322D", [0, y, -0.1], [0.27, 0.075, 0.01]),
                      part(f"Pull_{i}", "capsule", STEEL, [0, y, -0.11], [0.015, 0.1, 0.015],
                           rotation=[0, 0, 90])]
        parts += [part(f"Wheel_{i}", "cylinder", "#2B2F33", [x, 0.015, z], [0.04, 0.025, 0.04],
                       rotation=[0, 0, 90]) for i, (x, z) in enumerate(((-0.12, -0.07), (0.12, -0.07)))]
        parts += [part("Top_Box", "rounded_box", "#F2A541", [-0.03, 0.36, 0], [0.2, 0.08, 0.12]),
                  part("Top_Handle", "torus", "#333A40", [-0.03, 0.41, 0], [0.1, 0.05, 0.1],
                       rotation=[90, 0, 0])]
    return model(f"Toolbox_{level}", parts, fx_at=(0, 0.1, -0.1))


def desk_lamp(level):
    color = "#2F8F83" if level == 1 else "#E8553E"
    h = 0.22 if level == 1 else 0.3
    parts = [part("Base", "cylinder", color, [0, 0.01, 0], [0.11, 0.02, 0.11]),
             part("Arm", "cylinder", "#50585F", [0.02, h * 0.45, 0], [0.015, h * 0.9, 0.015], rotation=[0, 0, -12]),
             part("Shade", "cone", color, [0.08, h, -0.02], [0.13, 0.1, 0.13], rotation=[0, 0, -130]),
             glow("Bulb", "sphere", "#FFF4C2", [0.105, h - 0.025, -0.02], [0.05, 0.05, 0.05])]
    if level > 1:
        parts += [glow("Glow", "sphere", "#FFF4C23A", [0.14, h - 0.06, -0.02], [0.12, 0.12, 0.12])]
    return model(f"Desk_Lamp_{level}", parts, fx_at=(0.05, h, -0.05))


def plant(level):
    if level == 1:
        parts = [part("Pot", "cylinder", "#C86B3C", [0, 0.06, 0], [0.14, 0.12, 0.14]),
                 part("Rim", "cylinder", "#A85530", [0, 0.12, 0], [0.155, 0.02, 0.155]),
                 part("Leaves", "sphere", "#4C9A52", [0, 0.2, 0], [0.2, 0.16, 0.18]),
                 part("Leaves_Top", "sphere", "#5DB562", [0.02, 0.27, -0.01], [0.12, 0.1, 0.12])]
    else:
        parts = [part("Pot", "cylinder", "#E9E2D0", [0, 0.09, 0], [0.2, 0.18, 0.2]),
                 part("Band", "cylinder", "#2F8F83", [0, 0.12, 0], [0.205, 0.03, 0.205]),
                 part("Trunk", "cylinder", "#6B4A2F", [0, 0.3, 0], [0.03, 0.3, 0.03])]
        for i, (x, y, z, s) in enumerate(((0, 0.52, 0, 0.26), (-0.1, 0.42, -0.02, 0.18), (0.1, 0.44, 0.01, 0.19),
                                          (0.02, 0.64, -0.01, 0.16))):
            parts.append(part(f"Crown_{i}", "sphere", "#4C9A52" if i % 2 == 0 else "#5DB562", [x, y, z],
                              [s, s * 0.85, s]))
    return model(f"Plant_{level}", parts, fx_at=(0, 0.2, -0.1), fx_color="#B8F28A")


def drill_press(level):
    color = "#3D7CC9" if level == 1 else "#2F8F83"
    parts = [part("Foot", "rounded_box", "#50585F", [0, 0.02, 0], [0.22, 0.04, 0.2]),
             part("Column", "cylinder", STEEL, [0, 0.3, 0.05], [0.04, 0.56, 0.04], glossiness=0.8),
             part("Table", "cylinder", "#50585F", [0, 0.2, -0.02], [0.16, 0.02, 0.16]),
             part("Head", "rounded_box", color, [0, 0.52, 0.0], [0.14, 0.12, 0.22]),
             part("Motor", "cylinder", color, [0, 0.6, 0.1], [0.1, 0.1, 0.1], rotation=LYING),
             part("Chuck", "cone", STEEL, [0, 0.43, -0.06], [0.04, 0.06, 0.04], rotation=[180, 0, 0]),
             part("Lever", "capsule", "#2B2F33", [0.1, 0.52, -0.02], [0.015, 0.14, 0.015], rotation=[0, 0, 60])]
    if level > 1:
        parts += [glow("Work_Light", "sphere", "#FFF4C2", [0, 0.46, -0.1], [0.04, 0.04, 0.04]),
                  part("Guard", "box", "#FFD23F", [0, 0.52, -0.115], [0.14, 0.03, 0.01])]
    return model(f"Drill_Press_{level}", parts, fx_at=(0, 0.3, -0.15))


def crates(level):
    def crate(name, x, y, z, s, color="#C9995C"):
        return [part(name, "box", color, [x, y + s / 2, z], [s, s, s]),
                part(name + "_Slat", "box", WOOD_DARK, [x, y + s / 2, z - s / 2 - 0.003],
                     [s * 0.95, s * 0.16, 0.006]),
                part(name + "_Slat_Diag", "box", WOOD_DARK, [x, y + s / 2, z - s / 2 - 0.004],
                     [s * 1.1, s * 0.12, 0.006], rotation=[0, 0, 45])]
    parts = crate("Crate_A", 0, 0, 0, 0.2)
    if level > 1:
        parts += crate("Crate_B", 0.13, 0, 0.12, 0.18, "#B88A50")
        parts += crate("Crate_C", 0.03, 0.2, 0.02, 0.15, "#D8AA6C")
        parts += [part("Sack", "sphere", "#D9C9A3", [-0.16, 0.07, -0.02], [0.14, 0.14, 0.12])]
    return model(f"Crates_{level}", parts, fx_at=(0, 0.15, -0.12))


def money_stack(level):
    parts = []
    stacks = {1: [(0, 0, 2)], 2: [(0, 0, 4), (0.06, 0.04, 2)], 3: [(0, 0, 6), (0.06, 0.04, 4), (-0.05, 0.05, 3)]}
    for s, (x, z, n) in enumerate(stacks[level]):
        for i in range(n):
            parts.append(part(f"Bill_{s}_{i}", "box", "#5DBB63" if i % 2 == 0 else "#4FA856",
                              [x, 0.009 + i * 0.018, z], [0.1, 0.016, 0.05], rotation=[0, (i * 7) % 15 - 7, 0]))
        parts.append(part(f"Band_{s}", "box", "#F2E6C2", [x, 0.009 + (n - 1) * 0.009, z - 0.001],
                          [0.02, n * 0.018 + 0.002, 0.052]))
    if level >= 2:
        for i in range(level * 2):
            parts.append(part(f"Coin_{i}", "cylinder", "#FFC83D", [-0.06 + 0.025 * (i % 2), 0.005 + 0.01 * i, -0.04],
                              [0.04, 0.01, 0.04], glossiness=0.9))
    return model(f"Money_Stack_{level}", parts, fx_at=(0, 0.08, -0.05), fx_color="#FFD23F")


def neon_sign(level):
    if level == 1:
        parts = [part("Board", "rounded_box", "#3B2A4A", [0, 0, 0], [0.42, 0.2, 0.02]),
                 text_mesh("Word", "OPEN", "#FF6FAE", [0, 0, -0.015], 0.11)]
    else:
        parts = [part("Board", "rounded_box", "#241B33", [0, 0, 0], [0.5, 0.28, 0.02]),
                 glow("Tube_Top", "capsule", "#5CE1E6", [0, 0.12, -0.015], [0.012, 0.46, 0.012], rotation=[0, 0, 90]),
                 glow("Tube_Bottom", "capsule", "#5CE1E6", [0, -0.12, -0.015], [0.012, 0.46, 0.012],
                      rotation=[0, 0, 90]),
                 text_mesh("Word", "CASH $", "#FFD23F", [0, 0, -0.015], 0.12)]
    return model(f"Neon_Sign_{level}", parts, fx_at=(0, -0.1, -0.05), fx_color="#FF9BD0")


MODELS = {
    "workshop/shelf_1": shelf(1), "workshop/shelf_2": shelf(2), "workshop/shelf_3": shelf(3),
    "workshop/poster_1": poster(1), "workshop/poster_2": poster(2),
    "workshop/toolbox_1": toolbox(1), "workshop/toolbox_2": toolbox(2),
    "workshop/desk_lamp_1": desk_lamp(1), "workshop/desk_lamp_2": desk_lamp(2),
    "workshop/plant_1": plant(1), "workshop/plant_2": plant(2),
    "workshop/drill_press_1": drill_press(1), "workshop/drill_press_2": drill_press(2),
    "workshop/crates_1": crates(1), "workshop/crates_2": crates(2),
    "workshop/money_stack_1": money_stack(1), "workshop/money_stack_2": money_stack(2),
    "workshop/money_stack_3": money_stack(3),
    "workshop/neon_sign_1": neon_sign(1), "workshop/neon_sign_2": neon_sign(2),
}

# ---- upgradable spots -------------------------------------------------------------
# (object id, name, kind, position, [(level, model)]). Room spots follow the room
# level (1..12), cash spots the cash machine level (1..9). Levels no row names
# change nothing: the view plays a random spot's sparkles instead.

SPOTS = [
    ("spotShelf", "Shelf Spot", "WorkshopItem", [0, 0.64, BACK_Z - 0.09],
     [(1, "workshop/shelf_1"), (5, "workshop/shelf_2"), (9, "workshop/shelf_3")]),
    ("spotPoster", "Poster Spot", "WorkshopItem", [-0.66, 0.22, BACK_Z - 0.01],
     [(1, "workshop/poster_1"), (7, "workshop/poster_2")]),
    ("spotToolbox", "Toolbox Spot", "WorkshopItem", [-0.64, FLOOR_Y, 0.5],
     [(1, "workshop/toolbox_1"), (7, "workshop/toolbox_2")]),
    ("spotLamp", "Desk Lamp Spot", "WorkshopItem", [-0.38, BENCH_TOP, 0.2],
     [(3, "workshop/desk_lamp_1"), (11, "workshop/desk_lamp_2")]),
    ("spotPlant", "Plant Spot", "WorkshopItem", [-0.94, FLOOR_Y, 0.7],
     [(3, "workshop/plant_1"), (9, "workshop/plant_2")]),
    ("spotDrillPress", "Drill Press Spot", "WorkshopItem", [-0.74, FLOOR_Y, -0.3],
     [(5, "workshop/drill_press_1"), (11, "workshop/drill_press_2")]),
    ("spotCrates", "Crates Spot", "WorkshopItem", [0.7, FLOOR_Y, -0.52],
     [(2, "workshop/crates_1"), (9, "workshop/crates_2")]),
    ("spotMoney", "Money Spot", "Cashmachine", [0.9, BENCH_TOP, 0.02],
     [(1, "workshop/money_stack_1"), (4, "workshop/money_stack_2"), (7, "workshop/money_stack_3")]),
    ("spotSign", "Sign Spot", "Cashmachine", [0.72, 0.5, BACK_Z - 0.01],
     [(2, "workshop/neon_sign_1"), (6, "workshop/neon_sign_2")]),
]


def spot(id_, name, kind, position, rows):
    return node(name, [{"type": "UpdatingEnvironment", "m_typeEnvironment": kind,
                        "m_configItem": {"levelItems": [{"m_level": lv, "m_model": m} for lv, m in rows]}}],
                id=id_, tag="AnchorItem", position=position)


# ---- the room ---------------------------------------------------------------------

def room():
    depth = BACK_Z - FRONT_Z
    wall_h = WALL_TOP - FLOOR_Y
    mid_y = (WALL_TOP + FLOOR_Y) / 2
    side_len = BACK_Z - FRONT_Z - 0.4
    side_z = BACK_Z - side_len / 2
    dado = 0.05  # top of the wainscot
    parts = [
        part("Floor", "box", "#B9824F", [0, FLOOR_Y - 0.03, (BACK_Z + FRONT_Z) / 2], [2 * HALF_W + 0.2, 0.06, depth]),
    ]
    for i in range(7):
        x = -HALF_W + (i + 1) * (2 * HALF_W) / 8
        parts.append(part(f"Floor_Seam_{i}", "box", "#9C6A3E", [x, FLOOR_Y + 0.001, (BACK_Z + FRONT_Z) / 2],
                          [0.012, 0.002, depth]))
    parts += [
        part("Rug", "cylinder", "#C8553D", [0.0, FLOOR_Y + 0.004, -0.35], [1.3, 0.006, 0.9]),
        part("Rug_Border", "cylinder", "#F2C14E", [0.0, FLOOR_Y + 0.002, -0.35], [1.38, 0.004, 0.98]),
        part("Back_Wall", "box", "#F4DDBE", [0, mid_y, BACK_Z + 0.03], [2 * HALF_W + 0.2, wall_h, 0.06]),
        part("Back_Wainscot", "box", "#7FA38A", [0, (dado + FLOOR_Y) / 2, BACK_Z - 0.005],
             [2 * HALF_W, dado - FLOOR_Y, 0.01]),
        part("Back_Dado_Rail", "box", "#5E7F6A", [0, dado, BACK_Z - 0.012], [2 * HALF_W, 0.03, 0.025]),
        part("Back_Skirting", "box", WOOD_DARK, [0, FLOOR_Y + 0.03, BACK_Z - 0.012], [2 * HALF_W, 0.06, 0.025]),
        part("Ceiling_Beam", "box", WOOD_DARK, [0, WALL_TOP - 0.06, BACK_Z - 0.05], [2 * HALF_W + 0.2, 0.12, 0.12]),
    ]
    for side, sx in (("Left", -1), ("Right", 1)):
        x = sx * (HALF_W + 0.03)
        parts += [
            part(f"{side}_Wall", "box", "#EACBA4", [x, mid_y, side_z], [0.06, wall_h, side_len]),
            part(f"{side}_Wainscot", "box", "#769B82", [x - sx * 0.035, (dado + FLOOR_Y) / 2, side_z],
                 [0.01, dado - FLOOR_Y, side_len]),
            part(f"{side}_Dado_Rail", "box", "#5E7F6A", [x - sx * 0.042, dado, side_z], [0.025, 0.03, side_len]),
            part(f"{side}_Post", "box", WOOD_DARK, [sx * (HALF_W - 0.02), mid_y, BACK_Z - side_len + 0.04],
                 [0.1, wall_h, 0.1]),
        ]
    # The window: a bright sky between a wooden frame, high on the back wall.
    wx, wy, wz = -0.62, 0.95, BACK_Z - 0.005
    parts += [
        part("Window_Frame", "rounded_box", "#FFFFFF", [wx, wy, wz], [0.5, 0.56, 0.03], cornerRadius=0.015),
        glow("Window_Sky", "box", "#9ED8F0", [wx, wy, wz - 0.017], [0.42, 0.48, 0.005]),
        glow("Window_Cloud", "sphere", "#F4FBFF", [wx + 0.08, wy + 0.12, wz - 0.02], [0.16, 0.06, 0.004]),
        glow("Window_Hill", "sphere", "#8CCB7E", [wx - 0.05, wy - 0.24, wz - 0.02], [0.42, 0.18, 0.004]),
        part("Window_Bar_V", "box", "#FFFFFF", [wx, wy, wz - 0.024], [0.025, 0.48, 0.01]),
        part("Window_Bar_H", "box", "#FFFFFF", [wx, wy, wz - 0.024], [0.42, 0.025, 0.01]),
        part("Window_Sill", "box", WOOD, [wx, wy - 0.3, wz - 0.04], [0.58, 0.03, 0.09]),
        part("Curtain_L", "rounded_box", "#E8553E", [wx - 0.28, wy + 0.02, wz - 0.04], [0.08, 0.62, 0.03]),
        part("Curtain_R", "rounded_box", "#E8553E", [wx + 0.28, wy + 0.02, wz - 0.04], [0.08, 0.62, 0.03]),
        part("Curtain_Rod", "cylinder", WOOD_DARK, [wx, wy + 0.33, wz - 0.05], [0.02, 0.7, 0.02],
             rotation=[0, 0, 90]),
    ]
    # The pegboard behind the bench, with tools hanging on it.
    px, py, pz = 0.0, 0.22, BACK_Z - 0.012
    parts.append(part("Pegboard", "box", "#D9A066", [px, py, pz], [0.8, 0.42, 0.02]))
    for r in range(5):
        for c in range(11):
            parts.append(part(f"Peg_Hole_{r}_{c}", "cylinder", "#8A5A33",
                              [px - 0.35 + c * 0.07, py - 0.16 + r * 0.08, pz - 0.011],
                              [0.014, 0.002, 0.014], rotation=LYING, lit=False))
    parts += [
        part("Hammer_Handle", "cylinder", WOOD, [px - 0.27, py - 0.02, pz - 0.03], [0.025, 0.24, 0.025]),
        part("Hammer_Head", "rounded_box", "#50585F", [px - 0.27, py + 0.1, pz - 0.03], [0.11, 0.04, 0.04]),
        part("Wrench_Shaft", "rounded_box", STEEL, [px - 0.12, py, pz - 0.025], [0.025, 0.24, 0.012],
             glossiness=0.8),
        part("Wrench_Jaw", "torus", STEEL, [px - 0.12, py + 0.13, pz - 0.025], [0.07, 0.05, 0.07],
             rotation=[90, 0, 0], glossiness=0.8),
        part("Screwdriver_Grip", "capsule", "#E8553E", [px + 0.02, py + 0.07, pz - 0.03], [0.035, 0.1, 0.035]),
        part("Screwdriver_Shaft", "cylinder", STEEL, [px + 0.02, py - 0.05, pz - 0.03], [0.01, 0.16, 0.01]),
        part("Pliers_L", "capsule", "#F2C14E", [px + 0.14, py, pz - 0.03], [0.02, 0.2, 0.02], rotation=[0, 0, 10]),
        part("Pliers_R", "capsule", "#F2C14E", [px + 0.18, py, pz - 0.03], [0.02, 0.2, 0.02], rotation=[0, 0, -10]),
        part("Tape_Measure", "rounded_box", "#FFD23F", [px + 0.29, py + 0.05, pz - 0.035], [0.09, 0.09, 0.04]),
        part("Tape_Window", "cylinder", "#2B2F33", [px + 0.29, py + 0.05, pz - 0.057], [0.04, 0.004, 0.04],
             rotation=LYING),
        part("Coil_Wire", "torus", "#3D7CC9", [px + 0.29, py - 0.1, pz - 0.03], [0.12, 0.09, 0.12],
             rotation=[90, 0, 0]),
    ]
    # The workbench: the bomb rests on the green mat in its middle.
    top_t = 0.05
    bz, bd, bw = 0.05, 0.62, 1.0
    leg_h = BENCH_TOP - top_t - FLOOR_Y
    parts += [
        part("Bench_Top", "rounded_box", "#C98B55", [0, BENCH_TOP - top_t / 2, bz], [bw, top_t, bd],
             cornerRadius=0.01),
        part("Bench_Edge", "box", "#A86F3F", [0, BENCH_TOP - top_t / 2, bz - bd / 2 - 0.004], [bw, top_t, 0.01]),
        part("Bench_Mat", "rounded_box", "#2F7D5B", [0, BENCH_TOP + 0.002, -0.02], [0.6, 0.006, 0.4],
             cornerRadius=0.003),
        part("Bench_Mat_Line", "box", "#5FB08A", [0, BENCH_TOP + 0.0055, -0.02], [0.56, 0.001, 0.006]),
        part("Bench_Shelf", "box", "#A86F3F", [0, FLOOR_Y + 0.08, bz], [bw - 0.1, 0.025, bd - 0.1]),
        part("Bench_Drawer", "box", "#A86F3F", [0.28, BENCH_TOP - top_t - 0.05, bz - bd / 2 + 0.05],
             [0.3, 0.09, 0.08]),
        part("Bench_Drawer_Knob", "sphere", "#F2C14E", [0.28, BENCH_TOP - top_t - 0.05, bz - bd / 2],
             [0.025, 0.025, 0.025]),
    ]
    for i, (x, z) in enumerate(((-1, -1), (1, -1), (-1, 1), (1, 1))):
        parts.append(part(f"Bench_Leg_{i}", "box", WOOD_DARK,
                          [x * (bw / 2 - 0.05), FLOOR_Y + leg_h / 2, bz + z * (bd / 2 - 0.05)], [0.06, leg_h, 0.06]))
    parts += [
        part("Vise_Body", "rounded_box", "#3D7CC9", [-0.4, BENCH_TOP + 0.035, -0.17], [0.1, 0.07, 0.08]),
        part("Vise_Jaw", "box", "#50585F", [-0.4, BENCH_TOP + 0.075, -0.17], [0.11, 0.02, 0.03]),
        part("Vise_Screw", "cylinder", STEEL, [-0.4, BENCH_TOP + 0.035, -0.24], [0.015, 0.08, 0.015], rotation=LYING),
        part("Mug", "cylinder", "#F4FBFF", [0.38, BENCH_TOP + 0.035, 0.18], [0.06, 0.07, 0.06]),
        part("Mug_Handle", "torus", "#F4FBFF", [0.415, BENCH_TOP + 0.035, 0.18], [0.04, 0.04, 0.04],
             rotation=[90, 0, 0]),
        part("Screws_Tray", "rounded_box", "#E8553E", [0.32, BENCH_TOP + 0.012, -0.17], [0.12, 0.024, 0.08]),
    ]
    # The counter the cash machine stands on, right of the bench.
    cx, cz, cw, cd = 0.76, 0.2, 0.44, 0.5
    ch = BENCH_TOP - FLOOR_Y
    parts += [
        # The body stops under the top slab: a shared top face flickered between the two colours.
        part("Counter", "rounded_box", "#2F8F83", [cx, FLOOR_Y + (ch - 0.02) / 2, cz], [cw, ch - 0.02, cd],
             cornerRadius=0.02),
        part("Counter_Top", "rounded_box", "#E9E2D0", [cx, BENCH_TOP - 0.01, cz], [cw + 0.03, 0.02, cd + 0.03],
             cornerRadius=0.008),
        part("Counter_Panel", "rounded_box", "#27786E", [cx, FLOOR_Y + ch / 2, cz - cd / 2 - 0.004],
             [cw - 0.08, ch - 0.1, 0.01], cornerRadius=0.01),
    ]
    # The hanging lamp above the bench.
    lx, ly, lz = 0.0, 1.42, 0.1
    parts += [
        part("Lamp_Cord", "cylinder", "#2B2F33", [lx, (ly + WALL_TOP) / 2 + 0.06, lz], [0.01, WALL_TOP - ly, 0.01]),
        part("Lamp_Shade", "cone", "#F2A541", [lx, ly, lz], [0.3, 0.16, 0.3]),
        glow("Lamp_Bulb", "sphere", "#FFF4C2", [lx, ly - 0.08, lz], [0.08, 0.08, 0.08]),
    ]
    # Nothing in the shell moves: the window draws it once and keeps the picture.
    for p in parts:
        for c in p.get("components", []):
            if c["type"] == "MeshRenderer":
                c["still"] = True
    return node("Room", children=parts, id="room")


def cash_machine():
    """A friendly cash register on the counter; taps on its box collect the income."""
    body = "#F2C14E"
    parts = [
        part("Base", "rounded_box", body, [0, 0.045, 0], [0.26, 0.09, 0.22], cornerRadius=0.02),
        part("Drawer", "rounded_box", "#D9A531", [0, 0.03, -0.112], [0.22, 0.04, 0.01], cornerRadius=0.005),
        part("Drawer_Handle", "capsule", "#8A5A33", [0, 0.03, -0.12], [0.012, 0.06, 0.012], rotation=[0, 0, 90]),
        part("Key_Deck", "rounded_box", "#E8553E", [0, 0.11, -0.02], [0.22, 0.05, 0.14], rotation=[-18, 0, 0],
             cornerRadius=0.01),
        part("Display_Post", "cylinder", "#50585F", [0, 0.18, 0.06], [0.03, 0.1, 0.03]),
        part("Display", "rounded_box", "#2B2F33", [0, 0.245, 0.06], [0.16, 0.07, 0.03], cornerRadius=0.01),
        text_mesh("Display_Text", "120", "#7CF29A", [0, 0.245, 0.043], 0.045, font="segments"),
    ]
    for r in range(3):
        for c in range(4):
            parts.append(part(f"Key_{r}_{c}", "rounded_box", "#F4FBFF" if (r + c) % 3 else "#FFD23F",
                              [-0.075 + c * 0.05, 0.125 + r * 0.012, -0.065 + r * 0.035],
                              [0.035, 0.015, 0.025], rotation=[-18, 0, 0], cornerRadius=0.004))
    parts.append(ready_signal())
    return node("Cash Machine", [
        {"type": "BoxCollider", "center": [0, 0.14, 0], "size": [0.3, 0.3, 0.26]},
        {"type": "CashMachineCalculation", "m_workshopView": ref("root", "WorkshopView"),
         "m_incomePopup": ref("incomePopup", "PassiveIncomePopup"),
         "m_openableEffectAnim": ref("cashReady", "Animator"),
         "m_stepTutorialUnlockCashmachine": 4, "m_openableEffectDelay": 6.0},
    ], parts, id="cashMachine", position=[0.7, BENCH_TOP, 0.25], rotation=[0, -12, 0])


def ready_signal():
    """A coin that pops up over the machine and spins when it can be opened
    ("play"), and hides again on "reset"."""
    coin = node("Coin", position=[0, 0, 0], children=[
        part("Face", "cylinder", "#FFC83D", [0, 0, 0], [0.09, 0.014, 0.09], rotation=[90, 0, 0], glossiness=0.9),
        glow("Mark", "box", "#FFF4C2", [0, 0, -0.009], [0.016, 0.05, 0.004])])
    sparks = sparkles("Sparks", "#FFE27A", position=(0, 0, 0), burst=16, size=0.03, speed=0.5)
    pop = 2.4  # up, two turns, down again: the machine calls every few seconds
    size = [(0, 0.2), (0.25, 1.25), (0.45, 1.0), (pop - 0.3, 1.0), (pop, 0.2)]
    clips = [
        {"name": "hidden", "length": 0.1, "speed": 1.0, "curves": [
            curve("Coin", "active", [(0, 0), (0.1, 0)])]},
        {"name": "pulse", "length": pop, "speed": 1.0, "curves": [
            curve("Coin", "active", [(0, 1), (pop - 0.01, 1), (pop, 0)]),
            curve("Coin", "localPosition.y", [(0, 0.0), (0.25, 0.09), (0.45, 0.07), (pop - 0.3, 0.08), (pop, 0.0)]),
            curve("Coin", "localScale.x", size), curve("Coin", "localScale.y", size),
            curve("Coin", "localScale.z", size),
            curve("Coin", "localEulerAngles.y", [(0, 0), (pop, 720)])]},
    ]
    return node("Ready Signal", [{
        # The coin has no collider: its pose is only seen.
        "type": "Animator", "defaultState": "hidden", "keepAnimatorStateOnDisable": True,
        "cullingMode": "CullUpdateTransforms", "clips": clips,
        "transitions": [{"trigger": "play", "state": "pulse"}, {"trigger": "reset", "state": "hidden"}]}],
        id="cashReady", position=[0, 0.33, 0.06], children=[coin, sparks])


# ---- cameras ----------------------------------------------------------------------
# Portrait views: the interface covers the top fifth and the bottom third, so each
# camera looks a little below the bench and the bench shows above the middle.

GAME_POSE = ([0, 0.6, -6], [6, 0, 0])  # the main camera's pose in Core.json
LEVEL_CAMERAS = [
    # start level, id, name, eye, target
    (1, "levelCamera1", "Level Camera 1", [0.2, 0.9, -3.4], [0.2, -0.32, 0.1]),
    (4, "levelCamera4", "Level Camera 4", [0.0, 1.3, -4.3], [0.0, -0.4, 0.2]),
    (8, "levelCamera8", "Level Camera 8", [0.0, 1.9, -5.0], [0.0, -0.3, 0.3]),
]


def virtual_camera(priority, enabled=True):
    c = {"type": "VirtualCamera", "priority": priority, "lens": {"fieldOfView": FOV}}
    if not enabled:
        c["enabled"] = False
    return c


def pose(eye, target):
    return {"position": eye, "rotation": look_at(eye, target)}


def cameras():
    first = LEVEL_CAMERAS[0]
    nodes = [
        node("Workshop Camera", [virtual_camera(20)], id="workshopCamera", **pose(first[3], first[4])),
        node("Workshop Transition Camera", [virtual_camera(30, enabled=False)], id="transitionCamera",
             **pose(first[3], first[4])),
    ]
    for _, id_, name, eye, target in LEVEL_CAMERAS:
        nodes.append(node(name, [virtual_camera(0, enabled=False)], id=id_, **pose(eye, target)))
    return nodes


def light():
    # Warm sun from the window side, high and in front, with a soft warm fill.
    return node("Key Light", [{
        "type": "Light", "color": "#FFF1DC", "intensity": 1.0,
        "ambientSkyColor": "#A9A6B8", "ambientGroundColor": "#6B5546",
        "rimColor": "#FFE2B8", "rimIntensity": 0.25}], rotation=[42, 28, 0])


def upgrade_fx():
    return node("Upgrade FX", [{
        "type": "ParticleSystem", "startColor": "#FFE27A", "startSize": 0.05, "startSpeed": 1.4,
        "startLifetime": 0.9, "emissionRate": 0.0, "burst": 40, "duration": 0.1, "coneAngle": 30.0,
        "gravity": [0, -0.8, 0], "maxParticles": 80, "playOnAwake": False}],
        id="upgradeFx", position=[0, BENCH_TOP + 0.02, -0.2], rotation=FACE_UP)


# ---- the interface ----------------------------------------------------------------

WHITE = "#FFFFFF"
INK = "#1E2A3A"
OUTLINE = "#00000066"


def rect(anchor_min, anchor_max, size, pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def fill():
    return rect([0, 0], [1, 1], [0, 0])


def image(color, radius=0, raycast=False, sprite=None, **extra):
    c = {"type": "UiImage", "color": color}
    if sprite:
        c["sprite"] = sprite
    if radius:
        c["cornerRadius"] = radius
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label(text, size, color=WHITE, alignment="MiddleCenter", outline=True, **extra):
    c = {"type": "UiText", "text": text, "fontSize": size, "color": color, "alignment": alignment}
    if outline:
        c["outlineColor"] = OUTLINE
        c["outlineWidth"] = 0.08
    c.update(extra)
    return c


BUTTONS = [
    # prefix, name, title, colour, colour at the maximum level, x
    ("room", "Room Button", "ROOM", "#FF8A3D", "#6B7385", -350),
    ("cash", "Cash Machine Button", "CASHBOX", "#2FB67C", "#6B7385", 0),
    ("coef", "Income Button", "INCOME", "#3D8BFF", "#6B7385", 350),
]
BUTTON_SIZE = [320, 340]
MAX_LEVEL_MONEY = "#C9CFDB"  # price text and coin at the maximum level
BUTTON_BOTTOM = 60


def upgrade_button(prefix, name, title, color, x):
    w, h = BUTTON_SIZE
    return node(name, [rect([0.5, 0], [0.5, 0], BUTTON_SIZE, [x, BUTTON_BOTTOM], pivot=[0.5, 0]),
                       image(color, radius=44, raycast=True), {"type": "UiButton"}],
                id=prefix + "Button",
                children=[
                    node("Shine", [rect([0, 1], [1, 1], [-24, 110], [0, -12], pivot=[0.5, 1]),
                                   image("#FFFFFF26", radius=34)]),
                    node("Title", [rect([0, 1], [1, 1], [-20, 70], [0, -24], pivot=[0.5, 1]),
                                   label(title, 52)]),
                    node("Level Caption", [rect([0, 1], [1, 1], [0, 40], [0, -94], pivot=[0.5, 1]),
                                           label("LEVEL", 30, "#FFFFFFD9", outline=False)]),
                    node("Level Text", [rect([0, 1], [1, 1], [0, 86], [0, -126], pivot=[0.5, 1]),
                                        label("1", 80)], id=prefix + "LevelText"),
                    node("Price Plate", [rect([0.5, 0], [0.5, 0], [w - 40, 96], [0, 22], pivot=[0.5, 0]),
                                         image("#00000040", radius=32)], children=[
                        node("Price Row", [rect([0.5, 0.5], [0.5, 0.5], [246, 72]),
                                           {"type": "LayoutGroup", "vertical": False, "spacing": 10,
                                            "centred": True}],
                             id=prefix + "PriceRow", children=[
                                 node("Coin Icon", [rect([0, 0.5], [0, 0.5], [62, 62]),
                                                    image(WHITE, sprite="icons/coin")], id=prefix + "CoinIcon"),
                                 node("Price Text", [rect([0, 0.5], [0, 0.5], [174, 72]),
                                                     label("100", 54, alignment="MiddleCenter")],
                                      id=prefix + "PriceText"),
                             ]),
                        node("Video Marker", [rect([0.5, 0.5], [0.5, 0.5], [200, 72]),
                                              image("#FFFFFF", radius=36)], id=prefix + "VideoMarker",
                             active=False, children=[
                                 node("Play Icon", [rect([0, 0.5], [0, 0.5], [56, 56], [16, 0], pivot=[0, 0.5]),
                                                    image("#E8553E", radius=28)], children=[
                                     node("Triangle", [rect([0.5, 0.5], [0.5, 0.5], [40, 40], [3, 0]),
                                                       image(WHITE, sprite="icons/video")])]),
                                 node("AD", [rect([0, 0], [1, 1], [-72, 0], [36, 0]),
                                             label("AD", 50, INK, outline=False)]),
                             ]),
                    ]),
                ])


def interface():
    # The canvas follows the screen's width: the row of three buttons fills it,
    # and on tall phones the room gets the extra height.
    income = node("Income Panel", [rect([0.5, 1], [0.5, 1], [440, 104], [0, -320], pivot=[0.5, 1]),
                                   image("#1E2A3AD9", radius=52)], children=[
        node("Coin Icon", [rect([0, 0.5], [0, 0.5], [72, 72], [22, 0], pivot=[0, 0.5]),
                           image(WHITE, sprite="icons/coin")]),
        node("Income Counter", [rect([0, 0], [1, 1], [-120, 0], [44, 0]),
                                label("120 / h", 56, "#FFD23F")], id="incomeCounter"),
    ])
    play = node("Play Button", [rect([0.5, 0], [0.5, 0], [600, 150], [0, BUTTON_BOTTOM + BUTTON_SIZE[1] + 32],
                                     pivot=[0.5, 0]),
                                image("#2FB67C", radius=75, raycast=True), {"type": "UiButton"}],
                id="playButton", children=[
                    node("Shadow Rim", [rect([0, 0], [1, 0], [0, 16], [0, 0], pivot=[0.5, 0]),
                                        image("#00000030", radius=8)]),
                    node("Label", [fill(), label("PLAY", 88, outlineColor="#1B6B49", outlineWidth=0.1)]),
                ])
    buttons = [upgrade_button(p, n, t, c, x) for p, n, t, c, _, x in BUTTONS]
    # The way into the album: it leaves the workshop; the album's back button returns to the game.
    album = node("Album Button", [rect([0, 1], [0, 1], [170, 190], [40, -300], pivot=[0, 1]),
                                  {"type": "UiButton"}, {"type": "CanvasGroup"}, {"type": "ButtonPressScale"},
                                  {"type": "AlbumEntryButton", "face": ref("workshopAlbumFace"),
                                   "m_hideModule": "Workshop"}],
                 id="workshopAlbumButton", children=[
                     node("Face", [fill()], id="workshopAlbumFace", children=[
                         node("Shadow", [rect([0, 0], [1, 1], [0, 0], [0, -8]),
                                         image("#00000055", radius=40, softness=8)]),
                         node("Back", [fill(), image("#F4EBDC", radius=40, raycast=True)]),
                         node("Icon", [rect([0.5, 1], [0.5, 1], [120, 120], [0, -70]),
                                       image(WHITE, sprite="icons/album/knife_03")]),
                         node("Label", [rect([0, 0], [1, 0], [0, 56], [0, 10], pivot=[0.5, 0]),
                                        label("ALBUM", 40, "#1E2A44", outline=False, wrap=False)]),
                     ]),
                 ])
    return node("Workshop UI", [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0}], id="ui", layer="UI",
                # The collected income flies into the game's coin counter, whose canvas draws over the popup.
                children=[income, play] + buttons + [album] + tutorial_hints() + [income_popup()])


def ring_dots(count=16, size=26):
    """Dots on the ellipse round the pointer's rectangle: the target shows through."""
    dots = []
    for i in range(count):
        a = 2 * math.pi * i / count
        at = [round(0.5 + 0.56 * math.cos(a), 4), round(0.5 + 0.56 * math.sin(a), 4)]
        dots.append(node(f"Dot {i}", [rect(at, at, [size, size]), image("#FFD23F", radius=size / 2)]))
    return dots


def tutorial_hint(prefix, step, term, text, caption_y, target, pointer_size=280):
    """A first-run hint: a backdrop that darkens the screen, the words, and a
    pointer on the target whose button takes the press."""
    t = {"type": "Tutorial", "m_currentStep": step, "m_colorBackground": "#050A18A6",
         "m_tutorialObj": ref(prefix + "Pointer"), "m_caption": ref(prefix + "Caption"),
         "m_buttonTutorial": ref(prefix + "Button", "UiButton"),
         "m_backgroung": ref(prefix + "Backdrop", "UiImage")}
    t.update(target)
    radius = 44 if "m_target" in target else pointer_size // 2
    pulse = {"type": "Animator", "defaultState": "Pulse", "clips": [
        {"name": "Pulse", "length": 1.2, "curves": [
            {"property": "localScale.x", "keys": [[0, 0.94], [0.6, 1.08], [1.2, 0.94]]},
            {"property": "localScale.y", "keys": [[0, 0.94], [0.6, 1.08], [1.2, 0.94]]}]}]}
    return node(f"Tutorial Hint {step}", [fill(), t], id=prefix + "Hint", children=[
        node("Backdrop", [rect([0.5, 0.5], [0.5, 0.5], [5000, 5000]), image("#00000000", raycast=True)],
             id=prefix + "Backdrop", active=False),
        node("Caption", [rect([0.5, caption_y], [0.5, caption_y], [940, 190]), image("#1E2A44F0", radius=60)],
             id=prefix + "Caption", active=False, children=[
                 node("Text", [rect([0, 0], [1, 1], [-60, 0]), label(text, 54, outline=False),
                               {"type": "LocalizedText", "term": term}])]),
        node("Pointer", [rect([0.5, 0.5], [0.5, 0.5], [pointer_size, pointer_size])], id=prefix + "Pointer",
             active=False, children=[
                 node("Ring", [fill(), pulse], children=ring_dots()),
                 node("Button", [fill(), image("#FFFFFF0D", radius=radius, raycast=True),
                                 {"type": "UiButton", "pressedScale": 0.88}], id=prefix + "Button", active=False),
             ]),
    ])


def tutorial_hints():
    # The first upgrade, then the cash machine on a later visit; the popup it
    # opens draws over them.
    return [
        tutorial_hint("tutorialUpgrade", 3, "UPGRADE YOUR WORKSHOP", "UPGRADE YOUR WORKSHOP", 0.5,
                      {"m_target": ref("roomButton", "RectTransform"),
                       "m_upgradeWorkshop": ref("roomButton", "UiButton")}),
        tutorial_hint("tutorialCashbox", 4, "YOUR WORKSHOP EARNED COINS! TAP THE CASHBOX", "YOUR WORKSHOP EARNED COINS! TAP THE CASHBOX", 0.4,
                      {"m_target3D": ref("cashMachine"),
                       "m_cashMachine": ref("cashMachine", "CashMachineCalculation")}, pointer_size=300),
    ]


def income_popup():
    """The collect popup: the amount, three times it for a video, the plain
    amount (faded in late) and the close cross (which collects the plain amount)."""
    card = node("Card", [rect([0.5, 0.5], [0.5, 0.5], [880, 1060], [0, 60]), image("#FFF7E8", radius=64, raycast=True)],
                children=[
        node("Ribbon", [rect([0.5, 1], [0.5, 1], [700, 130], [0, 40], pivot=[0.5, 1]),
                        image("#E8553E", radius=40)], children=[
            node("Title", [fill(), label("CASHBOX", 72, outlineColor="#9E2F22", outlineWidth=0.1)])]),
        node("Subtitle", [rect([0, 1], [1, 1], [-80, 60], [0, -130], pivot=[0.5, 1]),
                          label("EARNED WHILE YOU WERE AWAY", 36, "#8A6A4A", outline=False)]),
        node("Coin Glow", [rect([0.5, 1], [0.5, 1], [300, 300], [0, -200], pivot=[0.5, 1]),
                           image("#FFD23F55", radius=150)], children=[
            node("Coin", [rect([0.5, 0.5], [0.5, 0.5], [210, 210]), image(WHITE, sprite="icons/coin")])]),
        node("Amount", [rect([0, 1], [1, 1], [-80, 130], [0, -510], pivot=[0.5, 1]),
                        label("0", 120, "#FFD23F", outlineColor="#8A5A12", outlineWidth=0.1)], id="incomeAmount"),
        node("Triple Button", [rect([0.5, 0], [0.5, 0], [680, 170], [0, 200], pivot=[0.5, 0]),
                               image("#2FB67C", radius=85, raycast=True), {"type": "UiButton"}],
             id="incomeX3", children=[
            node("Shine", [rect([0, 1], [1, 1], [-30, 60], [0, -10], pivot=[0.5, 1]), image("#FFFFFF30", radius=30)]),
            node("Video Icon", [rect([0, 0.5], [0, 0.5], [110, 110], [30, 0], pivot=[0, 0.5]),
                                image("#FFFFFF", radius=55)], id="incomeVideo", children=[
                node("Triangle", [rect([0.5, 0.5], [0.5, 0.5], [64, 64], [4, 0]),
                                  image("#E8553E", sprite="icons/video")])]),
            node("Label", [rect([0, 0], [1, 1], [-150, 0], [60, 18]), label("COLLECT x3", 56)]),
            node("Amount x3", [rect([0, 0], [1, 0.5], [-150, 0], [60, 4], pivot=[0.5, 0]),
                               label("0", 44, "#FFF4C2")], id="incomeAmountX3"),
        ]),
        node("Plain Button", [rect([0.5, 0], [0.5, 0], [460, 120], [0, 60], pivot=[0.5, 0]),
                              {"type": "CanvasGroup"}, image("#1E2A3A26", radius=55, raycast=True),
                              {"type": "UiButton"}], id="incomePlain", children=[
            node("Label", [fill(), label("COLLECT", 50, INK, outline=False)])]),
        node("Close", [rect([1, 1], [1, 1], [120, 120], [-20, -20], pivot=[1, 1]), {"type": "UiButton"}],
             id="incomeClose", children=[
            node("Back", [fill(), image("#1E2A3A", radius=55, raycast=True)], id="incomeCloseBack"),
            node("Center", [rect([0.5, 0.5], [0.5, 0.5], [64, 64]), image("#34465E", radius=32)],
                 id="incomeCloseCenter", children=[node("Cross", [fill(), label("X", 50, outline=False)])]),
        ]),
    ])
    fly = node("Fly Coins", [fill(), {
        "type": "FlyItemsSpawner", "icon": ref("incomeFlyCoin"), "m_SpawnItemsCount": 10, "m_SpawnMaxOffset": 90,
        "m_Scale": [1, 1, 1], "m_FlyOffsetPositions": [-260, -120, 260, 120]}], id="incomeFly", children=[
        node("Coin Icon", [rect([0, 0], [0, 0], [80, 80]), image(WHITE, sprite="icons/coin"), {"type": "FlyItemToUI"}],
             id="incomeFlyCoin", active=False)])
    popup = {"type": "PassiveIncomePopup", "m_timeDelayIncomeX1": 1.5,
             "m_collectButton": ref("incomePlain", "CanvasGroup"),
             "m_collectX3": ref("incomeX3", "UiImage"),
             "m_incomeText": ref("incomeAmount", "UiText"),
             "m_incomeTextx3": ref("incomeAmountX3", "UiText"),
             "m_iconVideoX3": ref("incomeVideo"),
             "m_closeButtonBack": ref("incomeCloseBack", "UiImage"),
             "m_closeButtonCenter": ref("incomeCloseCenter", "UiImage"),
             "m_closeButtonPress": ref("incomeClose", "UiButton"),
             "m_flyItemsSpawner": ref("incomeFly", "FlyItemsSpawner"),
             "m_panel": ref("incomePanel")}
    # The component stays awake on its holder; the dimmed panel is what shows.
    panel = node("Panel", [fill(), image("#0B1220B8", raycast=True)], id="incomePanel", active=False,
                 children=[card])
    return node("Income Popup", [fill(), popup], id="incomePopup", children=[panel, fly])


# ---- the scene --------------------------------------------------------------------

def workshop_view():
    v = {"type": "WorkshopView",
         "m_moduleRegistrar": ref("root", "ModuleRegistrar"),
         "m_cashMachine": ref("cashMachine", "CashMachineCalculation")}
    names = {"room": "Upgrade", "cash": "CashMachine", "coef": "Coef"}
    groups = {"room": "m_UpgradeLayoutGroup", "cash": "m_CashMachineLayoutGroup", "coef": "m_CoefLayoutGroup"}
    for prefix, n in names.items():
        v[f"m_button{n}"] = ref(prefix + "Button", "UiButton")
    for prefix, n in names.items():
        v[f"m_text{n}Level"] = ref(prefix + "LevelText", "UiText")
    for prefix, n in names.items():
        v[f"m_text{n}Price"] = ref(prefix + "PriceText", "UiText")
    for prefix, n in names.items():
        v[f"m_button{n}MoneyImage"] = ref(prefix + "CoinIcon", "UiImage")
    for prefix, n in names.items():
        v[f"m_button{n}Image"] = ref(prefix + "Button", "UiImage")
    for prefix, n in names.items():
        v[f"m_button{n}RewardUI"] = ref(prefix + "VideoMarker")
    for prefix, _ in names.items():
        v[groups[prefix]] = ref(prefix + "PriceRow", "LayoutGroup")
    v["m_colorMaxLevelMoney"] = MAX_LEVEL_MONEY
    for (prefix, n), b in zip(names.items(), BUTTONS):
        v[f"m_colorMaxLevel{n}"] = b[4]
    v.update({
        "m_fxPlayerUpdate": ref("upgradeFx", "ParticleSystem"),
        "m_incomeCounter": ref("incomeCounter", "UiText"),
        "m_incomeCounterFormat": "{parameter_of_income} / h",
        "m_playButton": ref("playButton", "UiButton"),
        "m_ToGameVirtualCamera": ref("toGameCamera", "VirtualCamera"),
        "m_WorkshopVirtualCamera": ref("workshopCamera", "VirtualCamera"),
        "m_WorkshopTransitionVirtualCamera": ref("transitionCamera", "VirtualCamera"),
        "m_WorkshopLevelCameraItems": [{"startLevel": lv, "virtualCamera": ref(id_, "VirtualCamera")}
                                       for lv, id_, *_ in LEVEL_CAMERAS],
        "m_CustomBlenderSettings": [
            {"from": "**ANY CAMERA**", "to": "Workshop Transition Camera",
             "blend": {"style": "EaseInOut", "time": 1.2}},
            {"from": "Workshop Transition Camera", "to": "Workshop Camera",
             "blend": {"style": "Cut", "time": 0}}],
    })
    return v


def scene():
    # The figures walk on what the room's shapes leave free of the floor.
    surface = {"type": "NavMeshSurface", "settings": {
        "agentRadius": 0.06, "agentHeight": 0.32, "agentClimb": 0.03, "maxSlope": 45,
        "cellSize": 0.02, "cellHeight": 0.01}}
    environment = node("Workshop Environment", [surface], id="environment",
                       children=[light()] + cameras() + [room(), cash_machine(), upgrade_fx()]
                       + [spot(*s) for s in SPOTS])
    to_game = node("To Game Camera", [virtual_camera(5, enabled=False)], id="toGameCamera",
                   position=GAME_POSE[0], rotation=GAME_POSE[1])
    root = node("Workshop", [
        {"type": "ModuleRegistrar", "m_name": "Workshop",
         "m_environment": ref("environment"), "m_ui": ref("ui")},
        workshop_view(),
    ], [to_game, environment, interface()], id="root")
    return {"objects": [root]}


# ---- characters -------------------------------------------------------------------

CHARACTER_LOOKS = [
    # body, apron or overalls, cap, skin
    ("#3D8BFF", "#F2C14E", "#E8553E", "#F5C9A0"),
    ("#E8553E", "#2F8F83", "#FFD23F", "#C98B5E"),
    ("#8E5BA8", "#F4FBFF", "#2FB67C", "#8D5A3B"),
    ("#2FB67C", "#FF8A3D", "#3D7CC9", "#F0B98A"),
]
# The prizes wear the colours of their figures on the wheel's cards
# (make_wheel_ui.py): the robot, the chef, the diver.
PRIZE_LOOKS = {
    "character_10": ("#4FC3F7", "#FFB300", "#90A4AE", "#B0BEC5"),
    "character_11": ("#EF5350", "#FFFFFF", "#FFFFFF", "#FFE0B2"),
    "character_12": ("#66BB6A", "#FF7043", "#4DD0E1", "#FFD54F"),
}


# Where the figures wander: points on the floor in view of the level cameras,
# one at the counter in front of the cash machine. The figures face +Z; a point's
# angle turns them about the vertical (180 faces the camera).
CHARACTER_POINTS = [
    # x, z, facing, kind
    (-0.3, -0.62, 180, "waypoint"),
    (0.18, -0.78, 200, "waypoint"),
    (-0.9, 0.12, 120, "waypoint"),
    (0.36, -0.36, 165, "waypoint"),
    (-0.55, -0.95, 170, "waypoint"),
    (0.72, -0.2, 0, "cashbox"),
    (0.5, -0.22, 25, "cashbox"),
]
WALK_SPEED = 0.3  # units per second, the pace of the walk clip
IDLE_COUNT = 2
CASHBOX_IDLE_COUNT = 2
DANCE_COUNT = 2


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[round(t, 3), round(v, 3)] for t, v in keys]}


def swing(path, prop, length, amplitude, base=0.0, phase=0.0, steps=8):
    """A sine of one period over the clip, sampled in `steps` keys."""
    return curve(path, prop, [(length * i / steps,
                               base + amplitude * math.sin(2 * math.pi * (i / steps + phase)))
                              for i in range(steps + 1)])


def hold(path, prop, length, value):
    return curve(path, prop, [(0, value), (length, value)])


R = "Turn/Rig"


def character_clips():
    """Walk with a bob, idles (two ordinary, two at the cash machine) and two
    dances; each clip's end event keeps it going or hands back to the idles."""
    w = 0.5
    walk = {"name": "walk", "length": w, "speed": 1.0, "endEvents": ["loop_state"], "curves": [
        curve(R, "localPosition.y", [(0, 0), (w / 4, 0.018), (w / 2, 0), (3 * w / 4, 0.018), (w, 0)]),
        swing(R, "localEulerAngles.z", w, 4), hold(R, "localEulerAngles.x", w, 6),
        swing(R + "/Leg_L", "localEulerAngles.x", w, 28), swing(R + "/Leg_R", "localEulerAngles.x", w, 28, phase=0.5),
        swing(R + "/Arm_L", "localEulerAngles.x", w, 32, phase=0.5), hold(R + "/Arm_L", "localEulerAngles.z", w, -14),
        swing(R + "/Arm_R", "localEulerAngles.x", w, 32), hold(R + "/Arm_R", "localEulerAngles.z", w, 14),
    ]}
    i = 1.6
    idles = [
        {"name": "idle_1", "length": i, "speed": 1.0, "endEvents": ["idle_done"], "curves": [
            swing(R, "localScale.y", i, 0.03, base=1.0), swing(R + "/Head", "localPosition.y", i, 0.004, base=0.27),
            swing(R + "/Arm_L", "localEulerAngles.z", i, 4, base=-14),
            swing(R + "/Arm_R", "localEulerAngles.z", i, 4, base=14, phase=0.5)]},
        {"name": "idle_2", "length": 2.0, "speed": 1.0, "endEvents": ["idle_done"], "curves": [
            curve(R + "/Head", "localEulerAngles.y", [(0, 0), (0.5, 32), (1.0, 32), (1.5, -32), (2.0, 0)]),
            swing(R, "localScale.y", 2.0, 0.02, base=1.0)]},
        {"name": "cashbox_idle_1", "length": 1.2, "speed": 1.0, "endEvents": ["idle_done"], "curves": [
            # counting the takings: both hands forward, tapping
            swing(R + "/Arm_L", "localEulerAngles.x", 1.2, 12, base=-70, steps=4),
            hold(R + "/Arm_L", "localEulerAngles.z", 1.2, -10),
            swing(R + "/Arm_R", "localEulerAngles.x", 1.2, 12, base=-70, phase=0.5, steps=4),
            hold(R + "/Arm_R", "localEulerAngles.z", 1.2, 10),
            curve(R + "/Head", "localEulerAngles.x", [(0, 14), (1.2, 14)])]},
        {"name": "cashbox_idle_2", "length": 1.6, "speed": 1.0, "endEvents": ["idle_done"], "curves": [
            # a happy wave with the right hand
            hold(R + "/Arm_R", "localEulerAngles.x", 1.6, 0),
            swing(R + "/Arm_R", "localEulerAngles.z", 1.6, 22, base=150, steps=8),
            hold(R + "/Arm_L", "localEulerAngles.z", 1.6, -14),
            swing(R, "localPosition.y", 1.6, 0.01, base=0.01)]},
    ]
    d = 2.4
    dances = [
        {"name": "dance", "length": 0.05, "speed": 1.0, "endEvents": ["dance_done"], "curves": []},
        {"name": "dance_1", "length": d, "speed": 1.0, "endEvents": ["dance_done"], "curves": [
            # hop and spin, arms up
            curve(R, "localPosition.y", [(d * k / 8, 0.04 if k % 2 else 0) for k in range(9)]),
            curve(R, "localEulerAngles.y", [(0, 0), (d, 360)]),
            swing(R + "/Arm_L", "localEulerAngles.z", d, 20, base=-150, steps=8),
            swing(R + "/Arm_R", "localEulerAngles.z", d, 20, base=150, phase=0.5, steps=8)]},
        {"name": "dance_2", "length": d, "speed": 1.0, "endEvents": ["dance_done"], "curves": [
            # side to side, hands waving by turns
            swing(R, "localEulerAngles.z", d / 2, 12, steps=8), swing(R, "localPosition.x", d / 2, 0.02, steps=8),
            swing(R + "/Arm_L", "localEulerAngles.z", d / 3, 60, base=-90, steps=6),
            swing(R + "/Arm_R", "localEulerAngles.z", d / 3, 60, base=90, phase=0.5, steps=6),
            swing(R + "/Head", "localEulerAngles.z", d / 2, 10, phase=0.25, steps=8)]},
    ]
    return [with_rest(c) for c in [walk] + idles + dances]


# The pose every clip starts from: a channel a clip leaves alone is held here,
# so no joint keeps the angle the clip before left it at.
REST_POSE = [
    (R, "localPosition.x", 0), (R, "localPosition.y", 0), (R, "localScale.y", 1),
    (R, "localEulerAngles.x", 0), (R, "localEulerAngles.y", 0), (R, "localEulerAngles.z", 0),
    (R + "/Head", "localPosition.y", 0.27), (R + "/Head", "localEulerAngles.x", 0),
    (R + "/Head", "localEulerAngles.y", 0), (R + "/Head", "localEulerAngles.z", 0),
    (R + "/Leg_L", "localEulerAngles.x", 0), (R + "/Leg_R", "localEulerAngles.x", 0),
    (R + "/Arm_L", "localEulerAngles.x", 0), (R + "/Arm_L", "localEulerAngles.z", -14),
    (R + "/Arm_R", "localEulerAngles.x", 0), (R + "/Arm_R", "localEulerAngles.z", 14),
]


def with_rest(clip):
    driven = {(c["path"], c["property"]) for c in clip["curves"]}
    clip["curves"] += [hold(p, prop, clip["length"], v) for p, prop, v in REST_POSE if (p, prop) not in driven]
    return clip


def condition(parameter, mode, threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def character_transitions():
    t = [{"state": "walk", "conditions": [condition("is_walk", "If")]}]
    for k in range(1, IDLE_COUNT + 1):
        t.append({"state": f"idle_{k}", "from": "walk", "conditions": [
            condition("is_walk", "IfNot"), condition("is_cashbox", "IfNot"),
            condition("idle_animation_index", "Equals", k)]})
    for k in range(1, CASHBOX_IDLE_COUNT + 1):
        t.append({"state": f"cashbox_idle_{k}", "from": "walk", "conditions": [
            condition("is_walk", "IfNot"), condition("is_cashbox", "If"),
            condition("idle_animation_index", "Equals", k)]})
    for k in range(1, DANCE_COUNT + 1):
        t.append({"trigger": "dance_trigger", "state": f"dance_{k}", "from": "dance",
                  "conditions": [condition("dance_animation_index", "Equals", k)]})
    return t


def character_point(x, z, facing, kind):
    return {"position": [x, FLOOR_Y, z], "m_AnglyY": facing, "eCharacterPointItemType": kind}


def character(name, index):
    body, apron, cap, skin = PRIZE_LOOKS.get(name, CHARACTER_LOOKS[index % len(CHARACTER_LOOKS)])
    eye = "#1E2A3A"
    head = node("Head", position=[0, 0.27, 0], children=[
        part("Face", "sphere", skin, [0, 0, 0], [0.13, 0.12, 0.12]),
        part("Eye_L", "sphere", eye, [-0.025, 0.01, -0.056], [0.018, 0.024, 0.01], glossiness=0.9),
        part("Eye_R", "sphere", eye, [0.025, 0.01, -0.056], [0.018, 0.024, 0.01], glossiness=0.9),
        part("Cheek_L", "sphere", "#F2877A", [-0.043, -0.012, -0.05], [0.02, 0.012, 0.006], lit=False),
        part("Cheek_R", "sphere", "#F2877A", [0.043, -0.012, -0.05], [0.02, 0.012, 0.006], lit=False),
        part("Cap", "sphere", cap, [0, 0.04, 0.005], [0.135, 0.08, 0.13]),
        part("Cap_Brim", "cylinder", cap, [0, 0.035, -0.05], [0.1, 0.012, 0.07]),
    ])

    def limb(name_, color, position, scale, z_angle=0):
        # The limb hangs from its joint: the joint turns, the capsule below it follows.
        top = [position[0], position[1] + scale[1] / 2, position[2]]
        kw = {"rotation": [0, 0, z_angle]} if z_angle else {}
        return node(name_, position=top, children=[part("Shape", "capsule", color, [0, -scale[1] / 2, 0], scale)],
                    **kw)

    rig = node("Rig", children=[
        limb("Leg_L", "#3A4452", [-0.035, 0.05, 0], [0.05, 0.1, 0.05]),
        limb("Leg_R", "#3A4452", [0.035, 0.05, 0], [0.05, 0.1, 0.05]),
        part("Body", "capsule", body, [0, 0.15, 0], [0.15, 0.19, 0.12]),
        part("Apron", "rounded_box", apron, [0, 0.135, -0.055], [0.11, 0.11, 0.02], cornerRadius=0.008),
        part("Apron_Pocket", "box", "#00000026", [0, 0.115, -0.066], [0.05, 0.03, 0.004]),
        limb("Arm_L", body, [-0.085, 0.16, 0], [0.04, 0.11, 0.04], -14),
        limb("Arm_R", body, [0.085, 0.16, 0], [0.04, 0.11, 0.04], 14),
        head,
    ])
    # The model was drawn facing -Z; walking faces +Z.
    turn = node("Turn", rotation=[0, 180, 0], children=[rig])
    fx = node("Appear FX", [{
        "type": "ParticleSystem", "startColor": apron, "startSize": 0.04, "startSpeed": 0.8,
        "startLifetime": 0.6, "emissionRate": 0.0, "burst": 20, "duration": 0.1, "coneAngle": 60.0,
        "gravity": [0, -0.5, 0], "playOnAwake": False}], position=[0, 0.02, 0], rotation=FACE_UP)
    points = [character_point(*p) for p in CHARACTER_POINTS]
    here = {"path": "."}
    components = [
        {"type": "NavMeshAgent", "speed": WALK_SPEED, "angularSpeed": 540},
        # The clips move the rig under the walking figure, which nothing but the picture reads.
        {"type": "Animator", "defaultState": "idle_1", "keepAnimatorStateOnDisable": True,
         "cullingMode": "CullUpdateTransforms", "clips": character_clips(), "transitions": character_transitions()},
        {"type": "CharacterView",
         "m_SpawnPositions": [p for p in points if p["eCharacterPointItemType"] == "waypoint"],
         "m_AppearanceEffect": {"path": "Appear FX", "component": "ParticleSystem"},
         "m_WalkClipSpeed": WALK_SPEED, "m_DanceChance": 0.35,
         "m_CharacterLogicData": {
             "cashboxIdleDelayRange": [4, 7], "waypointIdleDelayRange": [1.5, 3.5],
             "characterAnimator": dict(here, component="Animator"),
             "navMeshAgent": dict(here, component="NavMeshAgent"),
             "animMoveSpeed": WALK_SPEED, "moveSpeedCoeff": 1.0, "characterPointItems": points,
             "idleCashboxAnimationsCount": CASHBOX_IDLE_COUNT, "idleWaypointAnimationsCount": IDLE_COUNT,
             "stopRemainingDistance": 0.02, "stopDuration": 0.4}},
        {"type": "CharacterRandomDance", "m_DanceAnimationsCount": DANCE_COUNT, "m_StateName": "dance"},
    ]
    shadow = part("Shadow", "cylinder", "#00000040", [0, 0.002, 0], [0.16, 0.002, 0.16], lit=False)
    return node(name, components, children=[shadow, turn, fx])


def character_ids():
    """The cash machine's characters, then the gift catalogue's (the wheel's
    and the gift box's prizes), which walk the room once won."""
    with open(os.path.join(ASSETS, "config", "cash_machine.json"), encoding="utf-8") as f:
        levels = json.load(f)["Levels"]
    ids = []
    for row in levels:
        item = row.get("m_characterItem")
        if item and item.get("m_id") and item["m_id"] not in ids:
            ids.append(item["m_id"])
    with open(os.path.join(ASSETS, "config", "gifts.json"), encoding="utf-8") as f:
        groups = json.load(f)["m_GiftsResourcesGroups"]
    for group in groups:
        for data in group.get("giftResourcesDatas", []):
            gift = data.get("giftConfig", {})
            if gift.get("type") == "CharacterGiftConfig" and gift.get("m_id") and gift["m_id"] not in ids:
                ids.append(gift["m_id"])
    return ids


# ---- build and check --------------------------------------------------------------

def build():
    files = {"scenes/Workshop.json": scene()}
    for name, value in MODELS.items():
        files[f"templates/{name}.json"] = value
    for i, cid in enumerate(character_ids()):
        files[f"templates/Models/{cid}.json"] = character(cid, i)
    return files


def walk(n, fn):
    fn(n)
    for c in n.get("children", []):
        walk(c, fn)


def find_refs(value, out):
    if isinstance(value, dict):
        if "ref" in value and len(value) <= 2:
            out.append(value["ref"])
        for v in value.values():
            find_refs(v, out)
    elif isinstance(value, list):
        for v in value:
            find_refs(v, out)


def problems(files):
    """Broken links the engine would only find when the scene loads."""
    found = []
    objects = {}
    sc = files["scenes/Workshop.json"]
    for root in sc["objects"]:
        walk(root, lambda n: objects.__setitem__(n["id"], n) if "id" in n else None)
    refs = []
    find_refs(sc, refs)
    for r in refs:
        if r not in objects:
            found.append(f"scenes/Workshop.json: ref '{r}' names no object")

    def check_component_refs(value):
        if isinstance(value, dict):
            if "ref" in value and "component" in value and value["ref"] in objects:
                types = [c["type"] for c in objects[value["ref"]].get("components", [])]
                if value["component"] not in types:
                    found.append(f"scenes/Workshop.json: '{value['ref']}' has no {value['component']}")
            for v in value.values():
                check_component_refs(v)
        elif isinstance(value, list):
            for v in value:
                check_component_refs(v)
    check_component_refs(sc)

    anchors = []
    walk(sc["objects"][0], lambda n: anchors.append(n) if n.get("tag") == "AnchorItem" else None)
    for a in anchors:
        env = [c for c in a.get("components", []) if c["type"] == "UpdatingEnvironment"]
        if not env:
            found.append(f"scenes/Workshop.json: spot '{a['name']}' has no UpdatingEnvironment")
            continue
        for row in env[0]["m_configItem"]["levelItems"]:
            rel = f"templates/{row['m_model']}.json"
            if rel not in files and not os.path.exists(os.path.join(ASSETS, rel)):
                found.append(f"scenes/Workshop.json: spot '{a['name']}' shows missing model {row['m_model']}")
    # The bench must sit under the box Core.json shrinks the bomb into.
    core = os.path.join(ASSETS, "scenes", "Core.json")
    with open(core, encoding="utf-8") as f:
        box = [o for o in json.load(f)["objects"] if o.get("id") == "workshopBombBox"]
    if not box or box[0].get("position", [0, 0, 0]) != [0, 0, 0] or box[0].get("scale") != BOMB_BOX:
        found.append(f"scenes/Core.json: 'workshopBombBox' is not a box of {BOMB_BOX} at the origin")
    if abs(BENCH_TOP + BOMB_BOX[1] / 2) > 1e-6:
        found.append("the bench top does not meet the bottom of the shrunk bomb")
    for rel, value in files.items():
        if rel.startswith("templates/") and not any(c["name"] in ("FX", "Appear FX")
                                                    for c in value.get("children", [])):
            found.append(f"{rel}: no FX child")
    return found


def main(argv):
    check = "--check" in argv
    files = build()
    broken = problems(files)
    if broken:
        print("the workshop's tables are broken:")
        for p in broken:
            print("  " + p)
        return 1
    # Scenery and figures the tables no longer make are stale too.
    stale = sync(ASSETS, files, check, ("templates/workshop", "templates/Models"))
    return report_stale(stale, "make_workshop.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
