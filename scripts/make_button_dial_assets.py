#!/usr/bin/env python3
"""The module templates of the button, covered-button, keypad, key-button,
clock, pressure-meter, switch and pull-pin kinds (MODULES, written under
assets/templates/modules/ by make_campaign.py, which also lays out every
bomb).

A module's root sits on a face of the bomb case with its local -Z pointing
out of the face (towards the camera on the front face); its parts stand out
along -Z. Shapes are unit sized and take their size from the scale."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets", "templates")

PLATE = "#6B7684"
DARK = "#2A2F36"
WHITE = "#ECEFF1"
CASE = "#3B4350"
COLORS = {
    "red": "#E53935", "blue": "#1E88E5", "green": "#00897B", "yellow": "#FDD835",
    "orange": "#FB8C00", "purple": "#8E24AA",
}
FACE_UP = [90, 0, 0]  # turns a cylinder's axis (local Y) onto the face normal


def node(name, id=None, pos=None, rot=None, scale=None, comps=None, children=None, active=None):
    n = {"name": name}
    if id:
        n["id"] = id
    if active is not None:
        n["active"] = active
    if pos:
        n["position"] = pos
    if rot:
        n["rotation"] = rot
    if scale:
        n["scale"] = scale
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def with_child(parent, child):
    parent.setdefault("children", []).append(child)
    return parent


def mesh(shape, color, **extra):
    return dict({"type": "MeshRenderer", "mesh": shape, "color": color}, **extra)


def shape(name, kind, color, pos, scale, rot=None, id=None, active=None, **extra):
    return node(name, id=id, pos=pos, rot=rot, scale=scale, comps=[mesh(kind, color, **extra)], active=active)


# The smallest line height of a label on a module: 19 px on a 720x1280 phone
# from the game's camera (the shipped-texts test measures every bomb).
LABEL_MIN = 0.06


def text(name, value, pos, size, color=WHITE, id=None, glow=None):
    c = {"type": "TextMesh", "text": value, "color": color, "characterSize": max(size, LABEL_MIN)}
    if glow:
        c["glow"] = glow  # a lit display
    return node(name, id=id, pos=pos, comps=[c])


def sparks(id, color=WHITE, rot=None, burst=24):
    """A one-shot burst of sparks out of the face, played whenever the look that
    carries it is shown. `rot` turns the effect's +Z out of the face (-Z of
    the module) under a parent that is itself turned."""
    return node("Sparks", id=id, rot=rot, comps=[{
        "type": "ParticleSystem", "startColor": color, "startSize": 0.025, "startSpeed": 0.9,
        "startLifetime": 0.45, "emissionRate": 0, "burst": burst, "duration": 0.3, "loop": False,
        "playOnAwake": True, "coneAngle": 55, "gravity": [0, -1.5, 0]}])


# A part turned by FACE_UP needs this for its sparks to leave the face.
SPARKS_UNDER_FACE_UP = [90, 0, 0]
SPARKS_OUT = [0, 180, 0]


def collider(center, size):
    return {"type": "BoxCollider", "center": center, "size": size}


def ref(id, component=None):
    r = {"ref": id}
    if component:
        r["component"] = component
    return r


def own(component):
    return {"path": ".", "component": component}


def plate(color=PLATE):
    return shape("Plate", "rounded_box", color, [0, 0, -0.02], [0.54, 0.54, 0.04])


def hinge_open_clip(degrees=110.0, length=0.35):
    return {"type": "Animator",
            "clips": [{"name": "Open", "length": length, "curves": [
                {"path": "", "property": "localEulerAngles.x", "keys": [[0, 0], [length, degrees]]}]}],
            "transitions": [{"trigger": "Open", "state": "Open"}]}


# ---- buttons -------------------------------------------------------------------------------


def press_button(color, looks=1, covered=False):
    c = COLORS[color]
    caps = []
    for i in range(looks):
        h = 0.1 - 0.035 * i
        # Each press leaves a lower, narrower look.
        caps.append(shape(f"Look_{i}", "cylinder", c, [0, 0, -(0.04 + h / 2)],
                          [0.26 - 0.03 * i, h, 0.26 - 0.03 * i], rot=FACE_UP, id=f"cap{i}"))
    children = [
        plate(),
        shape("Bezel", "cylinder", DARK, [0, 0, -0.05], [0.34, 0.03, 0.34], rot=FACE_UP),
        node("Looks", id="looks", children=caps),
        with_child(shape("Used", "cylinder", c, [0, 0, -0.06], [0.26, 0.02, 0.26], rot=FACE_UP, id="used",
                         active=False), sparks("sparks", rot=SPARKS_UNDER_FACE_UP)),
    ]
    script = {"type": "ButtonModuleScript", "label": f"Press the {color} button",
              "instructionImage": f"icons/button_{color}", "moduleType": "Button", "haveToHold": False,
              "partStates": ref("looks"), "usedState": ref("used"), "pressParticles": ref("sparks"),
              "materialsToChangeColor": [ref("cap0"), ref("used")]}
    if covered:
        script["covered"] = True
        script["coverAnimator"] = ref("hinge", "Animator")
        children.append(node("Cover Hinge", id="hinge", pos=[0, 0.17, -0.17], comps=[hinge_open_clip()], children=[
            shape("Cover", "box", [0.75, 0.88, 1.0, 0.45], [0, -0.17, 0], [0.34, 0.34, 0.015])]))
    return node(f"Press Button {color.title()}", comps=[collider([0, 0, -0.07], [0.3, 0.3, 0.14]), script],
                children=children)


def hold_button(color, seconds):
    c = COLORS[color]
    return node(f"Hold Button {color.title()}", comps=[
        collider([0, -0.02, -0.06], [0.28, 0.28, 0.12]),
        {"type": "AudioSource", "clip": "hold_hum", "loop": True, "volume": 0.7},
        {"type": "ButtonModuleScript", "label": f"Hold the {color} button", "instructionImage": "icons/hold_button",
         "moduleType": "HoldButton", "haveToHold": True, "timeToHold": seconds, "colorName": color.upper(),
         "partStates": ref("looks"), "usedState": ref("used"), "pressParticles": ref("sparks"),
         "completionEffect": ref("effect"),
         "holdProgressionBar": ref("bar", "MeshRenderer"), "holdingTimeTxt": ref("readout"),
         "materialsToChangeColor": [ref("cap"), ref("ring")], "holdButtonAudio": own("AudioSource")},
    ], children=[
        plate(),
        shape("Ring", "rounded_box", DARK, [0, -0.02, -0.045], [0.28, 0.28, 0.02], id="ring"),
        node("Looks", id="looks", children=[
            shape("Cap", "rounded_box", c, [0, -0.02, -0.09], [0.22, 0.22, 0.08], id="cap")]),
        shape("Pressed", "rounded_box", c, [0, -0.02, -0.06], [0.22, 0.22, 0.03], id="used", active=False),
        shape("Bar Back", "box", DARK, [0, 0.2, -0.045], [0.42, 0.05, 0.01]),
        shape("Bar", "box", "#76FF03", [0, 0.2, -0.052], [0.4, 0.032, 0.01], id="bar", active=False,
              lit=False, cutoff=0.999),
        text("Readout", "0.0", [0, -0.21, -0.05], 0.05, id="readout"),
        with_child(shape("Glow", "torus", "#FFF176", [0, -0.02, -0.1], [0.3, 0.3, 0.3], rot=FACE_UP, id="effect",
                         active=False, lit=False), sparks("sparks", rot=SPARKS_UNDER_FACE_UP, burst=40)),
    ])


def covered_button(color, name):
    c = COLORS[color]
    return node(f"Covered Button {color.title()}", comps=[
        collider([0, -0.02, -0.07], [0.3, 0.3, 0.14]),
        {"type": "CoveredButtonModuleScript", "label": f"Open the cover, press {name}",
         "instructionImage": "icons/covered_button", "moduleType": "CoveredButton", "instructionsName": name,
         "buttonUp": ref("up"), "buttonPressed": ref("pressed"), "pressParticles": ref("sparks"),
         "coverAnimator": ref("hinge", "Animator"),
         "materialsToChangeColor": [ref("up"), ref("pressed")]},
    ], children=[
        plate("#F2C230"),
        shape("Frame", "box", "#212121", [0, -0.02, -0.05], [0.36, 0.36, 0.02]),
        shape("Up", "cylinder", c, [0, -0.02, -0.1], [0.2, 0.1, 0.2], rot=FACE_UP, id="up"),
        with_child(shape("Pressed", "cylinder", c, [0, -0.02, -0.07], [0.2, 0.03, 0.2], rot=FACE_UP, id="pressed",
                         active=False), sparks("sparks", c, rot=SPARKS_UNDER_FACE_UP)),
        text("Name", name.upper(), [0, 0.22, -0.045], 0.04, color="#212121"),
        node("Cover Hinge", id="hinge", pos=[0, 0.16, -0.17], comps=[hinge_open_clip(100.0)], children=[
            shape("Cover", "box", [1.0, 0.35, 0.3, 0.5], [0, -0.18, 0], [0.36, 0.36, 0.02])]),
    ])


# ---- keypad, key button, clock -------------------------------------------------------------


def key(name, id, pos, size, label, color, label_color="#263238"):
    w, h = size
    look = lambda look_name, depth, shade, active=None: node(look_name, active=active, children=[
        shape("Cap", "rounded_box", shade, [0, 0, -depth / 2], [w, h, depth]),
        text("Label", label, [0, 0, -depth - 0.002], 0.045, color=label_color)])
    return node(name, id=id, pos=pos, comps=[collider([0, 0, -0.03], [w, h, 0.06])], children=[
        look("Raised", 0.045, color), look("Pressed", 0.02, "#90A4AE", active=False)])


def keypad():
    keys = [key(f"Key {i + 1}", f"key{i + 1}", [-0.17 + 0.12 * (i % 2), 0.03 - 0.13 * (i // 2), -0.04],
                (0.1, 0.1), str(i + 1), WHITE) for i in range(4)]
    return node("Keypad", comps=[
        {"type": "KeypadScript", "label": "Type the code", "instructionImage": "icons/keypad", "moduleType": "Keypad",
         "displayText": ref("display"), "clueText": ref("clue"), "buttons": ref("keys"),
         "confirmButton": ref("confirm"), "clearButton": ref("clear")},
    ], children=[
        plate("#546E7A"),
        shape("Screen", "box", "#0B1A10", [-0.085, 0.17, -0.045], [0.25, 0.09, 0.01]),
        text("Display", "", [-0.085, 0.17, -0.052], 0.06, color="#76FF03", id="display", glow=1.2),
        # The sticky note is the code: its digits alone, large enough to read.
        shape("Note", "box", "#FFF59D", [0.17, 0.17, -0.045], [0.18, 0.1, 0.005], rot=[0, 0, 5]),
        text("Clue", "", [0.17, 0.17, -0.05], 0.06, color="#263238", id="clue"),
        node("Buttons", id="keys", children=keys),
        key("Confirm", "confirm", [0.14, 0.03, -0.04], (0.16, 0.1), "OK", "#66BB6A"),
        key("Clear", "clear", [0.14, -0.1, -0.04], (0.16, 0.1), "C", "#EF5350"),
    ])


def key_button():
    def state(i, degrees, active, last=False):
        parts = [shape("Blade", "box", "#CFD8DC", [0, 0, -0.09], [0.05, 0.16, 0.03]),
                 shape("Bow", "rounded_box", "#B0BEC5", [0, 0.1, -0.12], [0.12, 0.08, 0.03])]
        if last:
            parts.append(sparks("sparks", "#C9A227", rot=SPARKS_OUT))
        return node(f"Position {i}", id=f"s{i}", rot=[0, 0, degrees], active=active, children=parts)
    return node("Key Button", comps=[
        collider([0, 0, -0.07], [0.3, 0.3, 0.14]),
        {"type": "KeyButtonScript", "label": "Turn the key", "instructionImage": "icons/key_button",
         "moduleType": "KeyButton", "states": [ref("s0"), ref("s1"), ref("s2")], "colorName": "BRASS",
         "imageColor": "#C9A227", "pressParticles": ref("sparks")},
    ], children=[
        plate(),
        shape("Lock", "cylinder", "#C9A227", [0, 0, -0.06], [0.28, 0.04, 0.28], rot=FACE_UP),
        text("Off", "OFF", [-0.17, 0.2, -0.045], 0.035),
        text("On", "ON", [0.19, -0.2, -0.045], 0.035, color="#B9F6CA"),
        state(0, 0, True), state(1, -45, False), state(2, -90, False, last=True),
    ])


def clock():
    import math
    # Twelve readable numbers do not fit the dial: 12, 3, 6 and 9 are written,
    # the other hours are ticks, as on a wall clock.
    numbers = []
    for h in range(1, 13):
        a = math.radians(h * 30)
        if h % 3 == 0:
            numbers.append(text(f"Hour {h}", str(h), [round(0.125 * math.sin(a), 4),
                                                      round(0.06 + 0.125 * math.cos(a), 4), -0.062],
                                LABEL_MIN, color="#263238"))
        else:
            numbers.append(shape(f"Tick {h}", "box", "#263238", [round(0.15 * math.sin(a), 4),
                                                                  round(0.06 + 0.15 * math.cos(a), 4), -0.062],
                                 [0.012, 0.035, 0.004], rot=[0, 0, -h * 30]))
    button = lambda name, id, x, label, color, cap_id: node(name, id=id, pos=[x, -0.2, -0.04], comps=[
        collider([0, 0, -0.03], [0.14, 0.08, 0.06])], children=[
        shape("Cap", "rounded_box", color, [0, 0, -0.02], [0.14, 0.07, 0.04], id=cap_id),
        text("Label", label, [0, 0, -0.042], 0.035, color="#FFFFFF")])
    return node("Clock", comps=[
        {"type": "ClockScript", "label": "Set the clock", "instructionImage": "icons/clock", "moduleType": "Clock",
         "hourPointer": ref("hand"), "hourChangeButton": ref("change"), "confirmButton": ref("confirm"),
         "buttonUsedState": ref("used"), "materialsToChangeColor": [ref("confirmCap"), ref("used")],
         "pressParticles": ref("sparks")},
    ], children=[
        plate("#8D6E63"),
        shape("Rim", "cylinder", DARK, [0, 0.06, -0.045], [0.4, 0.015, 0.4], rot=FACE_UP),
        shape("Face", "cylinder", "#FFFDE7", [0, 0.06, -0.05], [0.37, 0.02, 0.37], rot=FACE_UP),
        *numbers,
        # The pivot's Y axis points out of the face: the hand turns about it, clockwise.
        node("Hand Pivot", pos=[0, 0.06, -0.066], rot=[-90, 0, 0], children=[
            node("Hour Hand", id="hand", children=[
                shape("Hand", "box", "#212121", [0, 0, 0.05], [0.025, 0.01, 0.11]),
                shape("Hub", "cylinder", "#212121", [0, 0, 0], [0.035, 0.012, 0.035])])]),
        button("Hour Button", "change", -0.14, "+1", "#1E88E5", "changeCap"),
        button("Confirm Button", "confirm", 0.14, "SET", "#43A047", "confirmCap"),
        with_child(shape("Confirm Pressed", "rounded_box", "#43A047", [0.14, -0.2, -0.05], [0.14, 0.07, 0.015],
                         id="used", active=False), sparks("sparks", rot=SPARKS_OUT)),
    ])


# ---- meter, switch, pin --------------------------------------------------------------------


def pressure_meter(name, seconds, color):
    return node(f"Pressure Meter {name}", comps=[
        {"type": "PressureMeterModule", "label": f"Fill the {name} meter", "instructionImage": "icons/pressure_meter",
         "moduleType": "PressureMeter", "pressureLabel": name, "labelText": ref("label", "TextMesh"),
         "fillBar": ref("bar"), "fillBarAnimator": ref("gauge", "Animator"), "fillBarAnimationClip": "Fill",
         "completeIndicator": ref("lamp"), "button": ref("push", "ButtonPress"), "totalHoldingTime": seconds},
    ], children=[
        plate("#455A64"),
        node("Gauge", id="gauge", pos=[-0.12, 0.03, -0.04], comps=[{"type": "Animator", "clips": [
            {"name": "Fill", "length": 1.0, "speed": 0.0, "curves": [
                {"path": "Bar", "property": "localScale.y", "keys": [[0, 0.001], [1, 0.34]]},
                {"path": "Bar", "property": "localPosition.y", "keys": [[0, -0.17], [1, 0]]}]}]}],
             children=[
                 shape("Tube", "rounded_box", "#102027", [0, 0, 0], [0.11, 0.38, 0.02]),
                 shape("Bar", "box", COLORS[color], [0, -0.17, -0.013], [0.07, 0.001, 0.01], id="bar",
                       lit=False)]),
        node("Push Button", id="push", pos=[0.12, -0.06, -0.04],
             comps=[collider([0, 0, -0.04], [0.16, 0.16, 0.08]),
                    {"type": "ButtonPress", "normalState": ref("pushUp"), "pressedState": ref("pushDown")}],
             children=[
                 shape("Up", "cylinder", COLORS[color], [0, 0, -0.035], [0.14, 0.07, 0.14], rot=FACE_UP, id="pushUp"),
                 shape("Down", "cylinder", COLORS[color], [0, 0, -0.013], [0.14, 0.025, 0.14], rot=FACE_UP,
                       id="pushDown", active=False)]),
        shape("Lamp", "sphere", "#808080", [0.12, 0.15, -0.05], [0.07, 0.07, 0.07], id="lamp"),
        text("Label", name.upper(), [0, -0.22, -0.045], 0.045, id="label"),
    ])


def switch(label, toggle=False):
    if toggle:  # a rocker: O pressed in when off, I when on
        looks = [
            node("Off", id="off", children=[
                shape("Rocker", "rounded_box", "#37474F", [0, 0, -0.08], [0.16, 0.2, 0.04], rot=[-12, 0, 0]),
                text("Mark", "O", [0, -0.05, -0.105], 0.05)]),
            node("On", id="on", active=False, children=[
                shape("Rocker", "rounded_box", "#C62828", [0, 0, -0.08], [0.16, 0.2, 0.04], rot=[12, 0, 0]),
                text("Mark", "I", [0, 0.05, -0.105], 0.05)])]
    else:  # a lever thrown down when off, up when on, with its lamp
        looks = [
            node("Off", id="off", children=[
                shape("Lever", "capsule", "#CFD8DC", [0, -0.05, -0.11], [0.045, 0.07, 0.045], rot=[-35, 0, 0]),
                shape("Lamp", "sphere", "#B71C1C", [0.1, 0.15, -0.06], [0.05, 0.05, 0.05], lit=False, emission=0.8)]),
            node("On", id="on", active=False, children=[
                shape("Lever", "capsule", "#CFD8DC", [0, 0.05, -0.11], [0.045, 0.07, 0.045], rot=[35, 0, 0]),
                shape("Lamp", "sphere", "#00E676", [0.1, 0.15, -0.06], [0.05, 0.05, 0.05], lit=False, emission=1.2)])]
    script = {"type": "ToggleSwitchModuleScript", "label": label, "instructionImage":
              "icons/toggle" if toggle else "icons/switch", "switchLabel": label,
              "labelText": ref("label", "TextMesh"), "OffState": ref("off"), "OnState": ref("on"), "isOn": False}
    if toggle:
        script["moduleType"] = "Toggle"
    return node(f"{'Toggle' if toggle else 'Switch'} {label}", comps=[
        collider([0, 0, -0.06], [0.24, 0.3, 0.12]), script,
    ], children=[
        plate("#78909C" if toggle else PLATE),
        shape("Base", "rounded_box", DARK, [0, 0, -0.055], [0.18, 0.24, 0.03]),
        *looks,
        text("Label", "", [0, -0.21, -0.045], 0.045, id="label"),
    ])


def pull_pin():
    return node("Pull Pin", comps=[
        collider([0, 0, -0.1], [0.26, 0.26, 0.2]),
        {"type": "PullModuleScript", "label": "Pull the pin", "instructionImage": "icons/pull_pin",
         "moduleType": "PullPin", "pullObject": ref("pin"), "pullDirection": [0, 0, -1],
         "pulledObjectPositionVariation": 0.25},
    ], children=[
        plate("#B0BEC5"),
        shape("Socket", "cylinder", DARK, [0, 0, -0.05], [0.12, 0.03, 0.12], rot=FACE_UP),
        node("Pin", id="pin", pos=[0, 0, -0.04], children=[
            shape("Shaft", "cylinder", "#ECEFF1", [0, 0, -0.06], [0.035, 0.12, 0.035], rot=FACE_UP),
            shape("Ring", "torus", "#E53935", [0, 0, -0.14], [0.17, 0.17, 0.17], rot=FACE_UP)]),
        text("Label", "PULL", [0, -0.21, -0.045], 0.045, color="#B71C1C"),
    ])


MODULES = {
    "modules/button_red": (press_button("red"), "ButtonModuleScript"),
    "modules/button_green_covered": (press_button("green", looks=2, covered=True), "ButtonModuleScript"),
    "modules/hold_button_blue": (hold_button("blue", 2.0), "ButtonModuleScript"),
    "modules/hold_button_yellow": (hold_button("yellow", 3.0), "ButtonModuleScript"),
    "modules/covered_button_red": (covered_button("red", "Red Alert"), "CoveredButtonModuleScript"),
    "modules/covered_button_purple": (covered_button("purple", "Purple Haze"), "CoveredButtonModuleScript"),
    "modules/keypad": (keypad(), "KeypadScript"),
    "modules/key_button": (key_button(), "KeyButtonScript"),
    "modules/clock": (clock(), "ClockScript"),
    "modules/pressure_meter_alpha": (pressure_meter("Alpha", 3.0, "orange"), "PressureMeterModule"),
    "modules/pressure_meter_beta": (pressure_meter("Beta", 2.5, "blue"), "PressureMeterModule"),
    "modules/switch_alpha": (switch("Alpha"), "ToggleSwitchModuleScript"),
    "modules/switch_beta": (switch("Beta"), "ToggleSwitchModuleScript"),
    "modules/switch_gamma": (switch("Gamma"), "ToggleSwitchModuleScript"),
    "modules/toggle_power": (switch("Power", toggle=True), "ToggleSwitchModuleScript"),
    "modules/pull_pin": (pull_pin(), "PullModuleScript"),
}
