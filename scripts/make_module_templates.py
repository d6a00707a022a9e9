#!/usr/bin/env python3
"""The wire, battery, removable-part and blocking-panel module templates
(MODULES, written under assets/templates/modules/ by make_campaign.py, which
also lays out every bomb).

Every module faces its local -Z (towards the camera when the module sits on
the bomb's front face); pieces that fly off fly outwards. A module's own
collider takes its taps, so its visual parts carry no colliders."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# Pieces fly towards the camera (at z = -6) and are hidden just before it.
HUD_Z = -5.0
FLY_DISTANCE = 6.0


def write(rel, value):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def mesh(shape, color, **extra):
    c = {"type": "MeshRenderer", "mesh": shape, "color": color}
    c.update(extra)
    return c


def node(name, components=(), children=(), **kw):
    n = {"name": name}
    n.update(kw)
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def flight(direction, speed):
    return {"type": "ObjectVisualRemoval", "direction": direction, "speed": speed,
            "hudZ": HUD_Z, "distanceFromOrigin": FLY_DISTANCE}


FACE_UP = [90, 0, 0]  # turns a cylinder's axis (Y) onto Z, facing the player

# ---- wires -----------------------------------------------------------------

WIRE_COLOURS = {
    "red": "#E53935", "blue": "#1E88E5", "yellow": "#FDD835",
    "green": "#00897B", "white": "#F5F5F5", "black": "#212121",
}


def wire(colour):
    hexc = WIRE_COLOURS[colour]
    return node(
        f"Wire_{colour.capitalize()}",
        components=[
            {"type": "BoxCollider", "center": [0, 0, -0.02], "size": [0.14, 0.5, 0.12]},
            {"type": "WireScript", "label": f"Cut the {colour} wire", "instructionImage": "icons/wire",
             "normalVersionMesh": {"ref": "intact"}, "cutVersionMesh": {"ref": "cut"},
             "sparkParticles": {"ref": "sparks"}, "color": hexc, "colorName": colour},
        ],
        children=[
            node("Socket", [mesh("box", "#5C6670")], position=[0, 0, 0.02], scale=[0.12, 0.54, 0.02]),
            node("Terminal_Top", [mesh("cylinder", "#B0BEC5")], position=[0, 0.23, -0.01],
                 rotation=FACE_UP, scale=[0.1, 0.04, 0.1]),
            node("Terminal_Bottom", [mesh("cylinder", "#B0BEC5")], position=[0, -0.23, -0.01],
                 rotation=FACE_UP, scale=[0.1, 0.04, 0.1]),
            node("Intact", [mesh("capsule", hexc)], id="intact", position=[0, 0, -0.04],
                 scale=[0.05, 0.44, 0.05]),
            # Sparks where the cutter bites, thrown towards the player.
            node("Sparks", [{"type": "ParticleSystem", "startColor": "#FFD54F", "duration": 0.1,
                             "burst": 22, "emissionRate": 0.0, "startLifetime": 0.35, "startSpeed": 1.6,
                             "startSize": 0.03, "coneAngle": 60, "gravity": [0, -3, 0],
                             "playOnAwake": False}],
                 id="sparks", position=[0, 0, -0.1], rotation=[0, 180, 0]),
            node("Cut", id="cut", active=False, children=[
                node("Upper", [mesh("capsule", hexc)], position=[0.025, 0.13, -0.04],
                     rotation=[0, 0, -14], scale=[0.05, 0.18, 0.05]),
                node("Lower", [mesh("capsule", hexc)], position=[-0.025, -0.13, -0.04],
                     rotation=[0, 0, 12], scale=[0.05, 0.18, 0.05]),
                node("Core_Upper", [mesh("cylinder", "#D08B3C")], position=[0.05, 0.03, -0.04],
                     rotation=[0, 0, -14], scale=[0.02, 0.04, 0.02]),
                node("Core_Lower", [mesh("cylinder", "#D08B3C")], position=[-0.045, -0.03, -0.04],
                     rotation=[0, 0, 12], scale=[0.02, 0.04, 0.02]),
            ]),
        ])


# ---- battery holders -------------------------------------------------------

BATTERY_PITCH = 0.13
BATTERY_BRANDS = [{"color": "#FFB300"}, {"color": "#7CB342"}, {"color": "#00ACC1"}]


def battery_holder(count):
    width = BATTERY_PITCH * count + 0.08
    batteries = []
    for i in range(count):
        x = (i - (count - 1) / 2) * BATTERY_PITCH
        batteries.append(node(
            f"Battery_{i}", [flight([0, 0, -1], 8.0)], position=[round(x, 3), 0, -0.07],
            children=[
                node("Body", [mesh("cylinder", "#FFB300")], id=f"body_{i}", scale=[0.1, 0.32, 0.1]),
                node("Band", [mesh("cylinder", "#212121")], position=[0, -0.11, 0], scale=[0.104, 0.1, 0.104]),
                node("Cap", [mesh("cylinder", "#CFD8DC")], position=[0, 0.18, 0], scale=[0.05, 0.04, 0.05]),
            ]))
    return node(
        f"Battery_Holder_{count}",
        components=[
            {"type": "BoxCollider", "center": [0, 0, -0.05], "size": [round(width, 3), 0.44, 0.16]},
            {"type": "BatteryRemoveScript",
             "label": "Take out the battery" if count == 1 else f"Take out the {count} batteries",
             "instructionImage": "icons/battery", "batteries": {"ref": "batteries"}},
            {"type": "MaterialRandomizer", "materials": BATTERY_BRANDS,
             "meshes": [{"ref": f"body_{i}", "component": "MeshRenderer"} for i in range(count)]},
        ],
        children=[
            node("Tray", [mesh("rounded_box", "#263238")], position=[0, 0, 0.02],
                 scale=[round(width, 3), 0.44, 0.05]),
            node("Clip_Top", [mesh("box", "#78909C")], position=[0, 0.2, -0.02],
                 scale=[round(width - 0.04, 3), 0.03, 0.05]),
            node("Clip_Bottom", [mesh("box", "#78909C")], position=[0, -0.2, -0.02],
                 scale=[round(width - 0.04, 3), 0.03, 0.05]),
            node("Batteries", id="batteries", children=batteries),
        ])


# ---- removable parts -------------------------------------------------------

def puff(color="#FFFFFF"):
    # Coloured like the part (when it has a used look); a short burst towards the player.
    return node("Press Particles", [{"type": "ParticleSystem", "startColor": color, "duration": 0.1,
                                     "burst": 14, "emissionRate": 0.0, "startLifetime": 0.45,
                                     "startSpeed": 1.2, "startSize": 0.035, "playOnAwake": False}],
                id="particles", position=[0, 0, -0.12], rotation=[0, 180, 0])


def removable(name, label, image, states, used, color, colour_name, pop_out, toy, extra_children=(),
              extra_components=(), collider=(0.34, 0.34, 0.18)):
    script = {"type": "RemovablePartsScripts", "label": label, "instructionImage": image,
              "partStates": {"ref": "states"}, "pressParticles": {"ref": "particles"},
              "imageColor": color, "colorName": colour_name, "popOut": pop_out, "toyPart": toy}
    children = list(extra_children) + [node("States", id="states", children=states), puff(color)]
    if used is not None:
        script["usedState"] = {"ref": "used"}
        children.append(dict(used, id="used", active=False))
    return node(name,
                components=[{"type": "BoxCollider", "center": [0, 0, -0.05],
                             "size": list(collider)}, script] + list(extra_components),
                children=children)


BUTTON_COLOURS = {"red": "#E53935", "blue": "#1E88E5", "green": "#00897B", "yellow": "#FDD835"}


def colored_button(colour, state_count):
    hexc = BUTTON_COLOURS[colour]
    states = []
    for i in range(state_count):
        h = 0.14 - i * 0.04  # each press sinks the cap further
        states.append(node(f"State_{i}", [mesh("cylinder", hexc)], position=[0, 0, round(-h / 2 - 0.015, 3)],
                           rotation=FACE_UP, scale=[0.24, round(h, 3), 0.24]))
    used = node("Used", [mesh("cylinder", hexc)], position=[0, 0, -0.025], rotation=FACE_UP,
                scale=[0.24, 0.02, 0.24])
    label = f"Press the {colour} button" + ("" if state_count == 1 else f" {state_count} times")
    return removable(f"Button_{colour.capitalize()}", label, "icons/colored_button", states, used, hexc,
                     colour, pop_out=False, toy=False,
                     extra_children=[node("Bezel", [mesh("cylinder", "#B0BEC5")], position=[0, 0, 0],
                                          rotation=FACE_UP, scale=[0.32, 0.03, 0.32])])


def toy_duck():
    duck = node("State_0", position=[0, 0, -0.08], children=[
        node("Body", [mesh("sphere", "#FFD54F")], scale=[0.22, 0.16, 0.14]),
        node("Head", [mesh("sphere", "#FFD54F")], position=[0.06, 0.1, 0], scale=[0.12, 0.12, 0.12]),
        node("Beak", [mesh("cone", "#FB8C00")], position=[0.13, 0.1, 0], rotation=[0, 0, -90],
             scale=[0.05, 0.06, 0.04]),
    ])
    # Nothing takes the duck's place: the part has no used look.
    return removable("Toy_Duck", "Pop out the duck", "icons/toy_duck", [duck], None, "#FFD54F", "yellow",
                     pop_out=True, toy=True,
                     extra_children=[node("Stand", [mesh("cylinder", "#6D4C41")], position=[0, -0.06, -0.01],
                                          rotation=FACE_UP, scale=[0.28, 0.02, 0.28])],
                     collider=(0.34, 0.34, 0.22))


RING_COLOURS = ["#E53935", "#FDD835", "#1E88E5"]


def toy_rings():
    # Three rings stacked on a peg: every tap pops the outermost one.
    states = []
    for i in range(3):
        rings = [node(f"Ring_{j}", [mesh("torus", RING_COLOURS[j])], position=[0, 0, round(-0.03 - 0.04 * j, 3)],
                      rotation=FACE_UP, scale=[0.26 - 0.05 * j, 0.05, 0.26 - 0.05 * j])
                 for j in range(3 - i)]
        states.append(node(f"State_{i}", children=rings))
    used = node("Used", children=[node("Peg", [mesh("cylinder", "#7E57C2")], position=[0, 0, -0.06],
                                       rotation=FACE_UP, scale=[0.06, 0.12, 0.06])])
    return removable("Toy_Rings", "Pop the rings off the peg", "icons/toy_rings", states, used, "#7E57C2",
                     "purple", pop_out=True, toy=True,
                     extra_children=[node("Base", [mesh("cylinder", "#5E35B1")], position=[0, 0, -0.005],
                                          rotation=FACE_UP, scale=[0.3, 0.02, 0.3])])


def cap(colour, hexc):
    # A screw cap that backs out a turn per tap, leaving an open hole.
    states = []
    for i in range(3):
        states.append(node(f"State_{i}", [mesh("cylinder", hexc)],
                           position=[0, 0, round(-0.04 - 0.035 * i, 3)],
                           rotation=[90, 0, 25 * i], scale=[0.22, 0.08, 0.22],
                           children=[node("Grip", [mesh("box", "#FFFFFF")], position=[0, 0.55, 0],
                                          scale=[0.9, 0.1, 0.12])]))
    used = node("Used", [mesh("cylinder", hexc)], position=[0, 0, -0.012], rotation=FACE_UP,
                scale=[0.16, 0.01, 0.16])
    return removable(f"Cap_{colour.capitalize()}", f"Unscrew the {colour} cap", "icons/cap", states, used, hexc,
                     colour, pop_out=True, toy=False,
                     extra_children=[node("Neck", [mesh("cylinder", "#455A64")], position=[0, 0, -0.005],
                                          rotation=FACE_UP, scale=[0.26, 0.02, 0.26])],
                     collider=(0.3, 0.3, 0.2))


FUSE_RATINGS = [{"color": "#EF5350"}, {"color": "#42A5F5"}, {"color": "#FFCA28"}]


def fuse():
    cartridge = node("State_0", position=[0, 0, -0.07], children=[
        node("Glass", [mesh("cylinder", "#EF5350")], id="glass", rotation=[0, 0, 90], scale=[0.09, 0.3, 0.09]),
        node("Cap_Left", [mesh("cylinder", "#CFD8DC")], position=[-0.15, 0, 0], rotation=[0, 0, 90],
             scale=[0.1, 0.05, 0.1]),
        node("Cap_Right", [mesh("cylinder", "#CFD8DC")], position=[0.15, 0, 0], rotation=[0, 0, 90],
             scale=[0.1, 0.05, 0.1]),
        node("Cord", [mesh("box", "#FF7043", lit=False)], id="cord", scale=[0.28, 0.012, 0.012]),
    ])
    return removable("Fuse", "Pull out the fuse", "icons/fuse", [cartridge], None, "#EF5350", "red",
                     pop_out=True, toy=True,
                     extra_children=[
                         node("Holder", [mesh("rounded_box", "#37474F")], position=[0, 0, 0.0],
                              scale=[0.44, 0.2, 0.04]),
                         node("Clip_Left", [mesh("box", "#90A4AE")], position=[-0.15, 0, -0.04],
                              scale=[0.04, 0.14, 0.07]),
                         node("Clip_Right", [mesh("box", "#90A4AE")], position=[0.15, 0, -0.04],
                              scale=[0.04, 0.14, 0.07]),
                     ],
                     extra_components=[
                         {"type": "Animator", "controller": "fuse"},
                         {"type": "FuseAnimationControl"},
                         {"type": "MaterialRandomizer", "materials": FUSE_RATINGS,
                          "meshes": [{"ref": "glass", "component": "MeshRenderer"}]},
                     ],
                     collider=(0.46, 0.22, 0.18))


# ---- blocking panels -------------------------------------------------------

def panel(screw_count, width, height):
    hx, hy = width / 2 - 0.07, height / 2 - 0.07
    if screw_count == 2:
        spots = [(-hx, hy), (hx, -hy)]
    elif screw_count == 4:
        spots = [(-hx, hy), (hx, hy), (-hx, -hy), (hx, -hy)]
    else:
        spots = [(-hx, hy), (0, hy), (hx, hy), (-hx, -hy), (0, -hy), (hx, -hy)]
    screws = []
    for i, (x, y) in enumerate(spots):
        # Turned round so that the screw's own +Z points out of the plate: it
        # backs out along +Z and flies off that way.
        screws.append(node(f"Screw_{i}",
                           [{"type": "SphereCollider", "radius": 0.06}, flight([0, 0, 1], 8.0)],
                           position=[round(x, 3), round(y, 3), -0.03], rotation=[0, 180, 0],
                           children=[
                               node("Head", [mesh("cylinder", "#E0B040")], rotation=FACE_UP,
                                    scale=[0.1, 0.025, 0.1]),
                               node("Slot", [mesh("box", "#4E342E")], position=[0, 0, 0.014],
                                    scale=[0.075, 0.014, 0.008]),
                           ]))
    stripes = [node(f"Stripe_{i}", [mesh("box", "#FDD835" if i % 2 == 0 else "#212121")],
                    position=[round(-width / 2 + 0.12 + i * 0.08, 3), 0, -0.017], rotation=[0, 0, 35],
                    scale=[0.04, round(height * 0.5, 3), 0.004])
               for i in range(4)]
    return node(
        f"Blocking_Panel_{screw_count}",
        components=[{"type": "BlockingPanelScript", "moduleType": "Screws", "label": "Unscrew the panel",
                     "instructionImage": "icons/screws", "screws": {"ref": "screws"},
                     "panel": {"ref": "plate"}, "tapsToUnscrew": 3, "screwParticles": {"ref": "puff"}}],
        children=[
            # The plate stays unscaled so that its pieces keep their own sizes;
            # its body is a child sized to the collider.
            node("Plate", [{"type": "BoxCollider", "size": [width, height, 0.03]}, flight([0, 0, -1], 10.0)],
                 id="plate", children=[
                     node("Body", [mesh("rounded_box", "#90A4AE")], scale=[width, height, 0.03]),
                     node("Face", [mesh("box", "#B0BEC5")], position=[0, 0, -0.016],
                          scale=[round(width - 0.06, 3), round(height - 0.06, 3), 0.002]),
                 ] + stripes),
            node("Screws", id="screws", children=screws),
            # Copied unturned at every turn: bursts all round once and frees itself.
            node("Screw Particles", [{"type": "ParticleSystem", "duration": 0.1, "burst": 10,
                                      "emissionRate": 0.0, "startLifetime": 0.4, "startSpeed": 0.9,
                                      "startSize": 0.03, "coneAngle": 180.0, "stopAction": "Destroy"}],
                 id="puff", active=False),
        ])


MODULES = {
    **{f"wire_{c}": wire(c) for c in WIRE_COLOURS},
    **{f"battery_holder_{k}": battery_holder(k) for k in range(1, 5)},
    "part_button_red": colored_button("red", 1),
    "part_button_blue": colored_button("blue", 2),
    "part_button_green": colored_button("green", 3),
    "button_yellow": colored_button("yellow", 2),
    "toy_duck": toy_duck(),
    "toy_rings": toy_rings(),
    "cap_orange": cap("orange", "#FB8C00"),
    "fuse": fuse(),
    "panel_2": panel(2, 0.6, 0.56),
    "panel_4": panel(4, 1.2, 0.58),
    "panel_6": panel(6, 1.8, 0.58),
}

SCRIPT_OF = {"wire": "WireScript", "battery": "BatteryRemoveScript", "button": "RemovablePartsScripts",
             "part": "RemovablePartsScripts", "toy": "RemovablePartsScripts", "cap": "RemovablePartsScripts", "fuse": "RemovablePartsScripts"}
