#!/usr/bin/env python3
"""The one source of the game's puzzle content: writes every module template
(assets/templates/modules/), every bomb template (assets/templates/bombs/) and
the level tables (assets/config/levels.json, level_bombs.json).

    scripts/make_campaign.py           write the files
    scripts/make_campaign.py --check   exit 1 and name each file that differs
                                       from what this script would write

Designers edit the tables below, never the JSON:
  LEVELS   one row per level: the kind it brings in (or None), how many new
           bombs it has, an earlier bomb it plays again last (or None) and
           the tip line its bombs show during play.
  KINDS    the module templates of each kind and what a step costs at the
           bot's pace (it sets the countdowns).
  BOMBS    (optional) a hand-made bomb for a (level, bomb) place; every other
           bomb is laid out from the level's row with a generator seeded by
           its index, so one edit moves only what it touches.
Then run the script, `fuseworks-sim --validate` and `fuseworks-sim --prove`.
"""
import copy
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_button_dial_assets as dials  # noqa: E402
from asset_files import report_stale, sync  # noqa: E402
import make_module_templates as parts  # noqa: E402

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---- module templates ------------------------------------------------------------------

MODULES = {}  # template name (no folder) -> (node, script component type)
for name, tpl in parts.MODULES.items():
    MODULES[name] = (tpl, parts.SCRIPT_OF.get(name.split("_")[0], "BlockingPanelScript"))
for name, (tpl, script) in dials.MODULES.items():
    MODULES[name.split("/", 1)[1]] = (tpl, script)

# The colour cue: every module whose colour decides its step also carries the
# colour's letter on a light tag (shown while the player's colour cue is on)
# and its name and letter for the instruction entry ("RED (R)").
CUE_LETTERS = {"red": "R", "blue": "B", "yellow": "Y", "green": "G", "white": "W", "black": "K",
               "orange": "O", "purple": "P"}
CUE_TAG = {"WireScript": [0, 0.1, -0.072],                 # a marker sleeve on the wire
           "RemovablePartsScripts": [0, -0.215, -0.045],   # under the part
           "ButtonModuleScript": [0, -0.215, -0.045],      # under the button
           "HoldButton": [-0.17, -0.21, -0.045]}           # beside the seconds read-out


def deciding_colour(script):
    """The colour's name when a module's colour singles out its step, else None."""
    t = script["type"]
    if t == "WireScript":
        return script["colorName"]
    if t == "RemovablePartsScripts" and not script.get("toyPart"):
        return script["colorName"]
    if t == "ButtonModuleScript":
        return script.get("colorName") or script["label"].split()[2]
    return None


def add_colour_cue(tpl, script_type):
    script = next(c for c in tpl["components"] if c["type"] == script_type)
    name = deciding_colour(script)
    if not name or "colourCue" in script:
        return
    name = name.lower()
    letter = CUE_LETTERS[name]
    where = "HoldButton" if script.get("haveToHold") else script_type
    script["colourCue"] = f"{name.upper()} ({letter})"
    script["colourCueLabel"] = {"ref": "colour_cue"}
    # Shown as built (the cue is on by default); the module hides it on its
    # start when the player turned the cue off.
    tpl.setdefault("children", []).append(node("Colour Cue", id="colour_cue", position=CUE_TAG[where],
        children=[node("Tag", [mesh("rounded_box", "#ECEFF1", cornerRadius=0.01)], scale=[0.075, 0.075, 0.01]),
                  node("Letter", [{"type": "TextMesh", "text": letter, "color": "#1C1F24",
                                   "characterSize": 0.06}], position=[0, 0, -0.008])]))


# What a kind's modules are and what working one costs at the bot's pace
# (seconds: a quarter second between taps, holds and fills as long as they
# last). The countdown of a bomb follows the dearest steps it may ask for.
KINDS = {
    "wire": (["wire_red", "wire_blue", "wire_yellow", "wire_green", "wire_white", "wire_black"], 0.6),
    "battery": (["battery_holder_1", "battery_holder_2", "battery_holder_3", "battery_holder_4"], 1.3),
    "coloured": (["part_button_red", "part_button_blue", "part_button_green", "button_yellow"], 1.0),
    "part": (["toy_duck", "toy_rings", "cap_orange", "fuse"], 1.1),
    "button": (["button_red", "button_green_covered"], 0.9),
    "switch": (["switch_alpha", "switch_beta", "switch_gamma"], 0.6),
    "toggle": (["toggle_power"], 0.6),
    "key": (["key_button"], 1.0),
    "hold": (["hold_button_blue", "hold_button_yellow"], 3.8),
    "covered": (["covered_button_red", "covered_button_purple"], 1.0),
    "pin": (["pull_pin"], 1.2),
    "keypad": (["keypad"], 3.0),
    "clock": (["clock"], 4.2),
    "meter": (["pressure_meter_alpha", "pressure_meter_beta"], 3.8),
}
PANEL_COST = {"panel_2": 2.5, "panel_4": 4.5, "panel_6": 6.5}
CRATE_COST = 1.5   # the lock
TURN_COST = 1.2    # a drag to the other face
START_COST = 2.5   # closing the list, the press that starts play

# ---- the campaign ----------------------------------------------------------------------

CUTTER_TIP = "Tip: the cutter cuts wires. Pick it from the tool bar."
SCREWDRIVER_TIP = "Tip: the screwdriver turns screws. Pick it from the tool bar."
# (kind it brings in, new bombs, earlier bomb played again last, tip line)
LEVELS = [
    ("wire", 2, None, None),                      # 1: the tutorial level
    (None, 2, None, None),
    ("battery", 2, None, None),
    ("coloured", 2, None, None),
    ("part", 2, None, None),
    ("button", 2, None, None),
    ("panel", 2, None, None),
    ("switch", 2, None, None),
    ("toggle", 2, None, None),
    ("key", 2, None, None),                       # 10
    ("hold", 2, None, None),
    ("covered", 2, None, None),
    ("pin", 2, None, None),
    ("keypad", 2, None, None),
    ("clock", 2, None, None),
    ("meter", 2, None, None),
    ("crate", 2, None, None),
    (None, 2, None, CUTTER_TIP),
    (None, 2, None, SCREWDRIVER_TIP),
    (None, 2, 11, None),                          # 20: tools from here on
    (None, 2, None, None),
    ("crate", 2, 15, None),
    (None, 2, None, None),
    (None, 1, 23, "Tip: a wrong step costs seconds. Read the list again when unsure."),
    (None, 2, None, None),
    (None, 2, 27, None),
    ("crate", 1, None, None),
    (None, 2, None, None),
    (None, 1, 31, None),
    (None, 2, None, None),                        # 30
    (None, 2, 35, None),
    ("crate", 1, None, None),
    (None, 2, None, None),
    (None, 1, 39, None),
    (None, 2, None, None),
    (None, 2, 43, None),
    (None, 1, None, None),
    (None, 2, 47, None),
    (None, 1, None, None),
    (None, 2, 51, None),                          # 40
    (None, 1, None, None),
    (None, 2, 55, None),
]
# Tools are needed from this zero-based level on (config.json); the tip lines
# of the levels before it name both tools.
TOOLS_FROM_LEVEL = 19

# Hand-made bombs: (level index, bomb within the level) -> layout.
# The tutorial's first bomb starts with a wire: its order is fixed.
BOMBS = {
    (0, 0): dict(modules=[("wire", "red", "FCT"), ("wire", "blue", "FCT"), ("wire", "yellow", "FCT")],
                 solve=1, fixed=True, extra=20.0),
}

CASE_COLOURS = ["#3A3F47", "#2E4A62", "#4A3B5C", "#2F5446", "#5A4632", "#3B3B3B", "#1F3A5A", "#553038",
                "#36454F", "#4B5320", "#2C3E50", "#5D4E6D", "#3E2F24", "#264653"]
BAND_COLOURS = ["#F9A825", "#E0E0E0", "#FF7043", "#26C6DA", "#9CCC65", "#FFCA28", "#EC407A"]
COLS = {"L": -0.62, "C": 0.0, "R": 0.62}
ROWS = {"T": 0.33, "B": -0.33}
WIRE_OFFSETS = [-0.16, 0.0, 0.16]
FRONT = ["FLT", "FCT", "FRT", "FLB", "FCB", "FRB"]
BACK = ["BLT", "BCT", "BRT", "BLB", "BCB", "BRB"]


def place(slot, offset=0.0, depth=0.66):
    x = COLS[slot[1]] + offset
    if slot[0] == "B":
        return [round(-x, 3), ROWS[slot[2]], depth], [0, 180, 0]
    return [round(x, 3), ROWS[slot[2]], -depth], [0, 0, 0]


node = parts.node  # one way to write an object node for every generator


def mesh(shape, color, **extra):
    return dict({"type": "MeshRenderer", "mesh": shape, "color": color}, **extra)


def prefixed(tree, prefix, own_id):
    """A copy of a module template to inline in a bomb, its ids made unique
    there; a reference to the template's root names the copy's id."""
    def walk(v):
        if isinstance(v, dict):
            if v.get("path") == ".":
                return dict({k: x for k, x in v.items() if k != "path"}, ref=own_id)
            out = {}
            for k, x in v.items():
                if k == "id" and isinstance(x, str):
                    out[k] = prefix + x
                elif k == "ref" and isinstance(x, str):
                    out[k] = prefix + x
                else:
                    out[k] = walk(x)
            return out
        if isinstance(v, list):
            return [walk(x) for x in v]
        return v
    return walk(copy.deepcopy(tree))


def script_of(tree, script):
    return next(c for c in tree["components"] if c["type"] == script)


def crate(slot):
    """A lidded box over one slot; its lid swings up when the crate opens."""
    pos, rot = place(slot, depth=0.62)
    w, h, d = 0.6, 0.58, 0.3
    walls = [("Wall_Left", [-w / 2, 0, -d / 2], [0.03, h, d]), ("Wall_Right", [w / 2, 0, -d / 2], [0.03, h, d]),
             ("Wall_Bottom", [0, -h / 2, -d / 2], [w, 0.03, d]), ("Wall_Top", [0, h / 2, -d / 2], [w, 0.03, d])]
    children = [node(n, [mesh("box", "#8D6E63"), {"type": "BoxCollider", "size": [1, 1, 1]}], position=p, scale=s)
                for n, p, s in walls]
    children.append(node("Lid Hinge", position=[0, h / 2, -d], children=[
        node("Lid", [{"type": "BoxCollider", "size": [w + 0.02, h + 0.02, 0.03]}], position=[0, -h / 2, 0],
             children=[node("Boards", [mesh("rounded_box", "#A1887F", cornerRadius=0.02)],
                            scale=[w + 0.02, h + 0.02, 0.03]),
                       node("Brace", [mesh("box", "#6D4C41")], position=[0, 0, -0.018], rotation=[0, 0, 40],
                            scale=[0.7, 0.05, 0.006]),
                       node("Stencil", [{"type": "TextMesh", "text": "CRATE", "color": "#FFE0B2",
                                         "characterSize": 0.07}], position=[0, -0.18, -0.024])])]))
    return {"name": "Crate", "id": "crate", "position": pos, "rotation": rot,
            "components": [{"type": "Animator", "clips": [{"name": "Open", "length": 0.4, "curves": [
                {"path": "Lid Hinge", "property": "localEulerAngles.x", "keys": [[0, 0], [0.4, 115]]}]}],
                "transitions": [{"trigger": "Crate_Open", "state": "Open"}]},
                {"type": "ModuleSpecialEventHelper"}],
            "children": children}


def play_order():
    """The bombs in the order the configured levels play them: one list of
    template indices per level."""
    order, index = [], 0
    for kind, count, again, tip in LEVELS:
        subs = list(range(index, index + count))
        index += count
        if again is not None:
            subs.append(again)
        order.append(subs)
    return order


def neighbours():
    """Which templates are played one right after the other (within a level or
    across a level's end): {index: set of indices}."""
    out = {}
    flat = [i for subs in play_order() for i in subs]
    for a, b in zip(flat, flat[1:]):
        out.setdefault(a, set()).add(b)
        out.setdefault(b, set()).add(a)
    return out


def case_colours(total):
    """A case colour per template, cycling through the palette, never the
    colour of a template played right before or after it (a level that plays
    an earlier bomb again included)."""
    near = neighbours()
    colours = []
    for index in range(total):
        taken = {colours[j] for j in near.get(index, ()) if j < index}
        start = index % len(CASE_COLOURS)
        pick = next(CASE_COLOURS[(start + k) % len(CASE_COLOURS)] for k in range(len(CASE_COLOURS))
                    if CASE_COLOURS[(start + k) % len(CASE_COLOURS)] not in taken)
        colours.append(pick)
    return colours


def case(index, colour):
    band = BAND_COLOURS[(index // len(CASE_COLOURS) + index) % len(BAND_COLOURS)]
    return [
        node("Case", [mesh("rounded_box", colour)], scale=[2.0, 1.3, 1.2]),
        node("Band_Left", [mesh("rounded_box", band)], position=[-0.87, 0, 0], scale=[0.05, 1.31, 1.21]),
        node("Band_Right", [mesh("rounded_box", band)], position=[0.87, 0, 0], scale=[0.05, 1.31, 1.21]),
        node("Grip_Left", [mesh("capsule", "#263238")], position=[-1.04, 0, 0], scale=[0.1, 0.9, 0.1]),
        node("Grip_Right", [mesh("capsule", "#263238")], position=[1.04, 0, 0], scale=[0.1, 0.9, 0.1]),
        # The serial between the rows, where the press that starts play lands.
        node("Serial Plate", position=[0, 0, -0.61], children=[
            node("Plate", [mesh("rounded_box", "#1C1F24", cornerRadius=0.02)], scale=[0.5, 0.11, 0.02]),
            node("Serial", [{"type": "TextMesh", "text": f"FW-{index + 1:03d}", "color": band,
                             "characterSize": 0.085}], position=[0, 0, -0.012])]),
    ]


LED_DROP = 0.3       # from a module's centre to its status light, towards the case's nearer edge
LED_ASIDE = 0.2      # off a plate's centre line; a wire's light sits over its own wire
LED_IN_CRATE = 0.22  # inside a crate, clear of its walls
LED_STANDOFF = 0.02  # from the module's plane towards the case


def status_led(i, script, slot, pos, rot, wire, blocked):
    """The module's status light on the case, off the module's outer edge
    (over the top row, under the bottom row); dark glass in a chrome bezel."""
    up = 1.0 if slot[2] == "T" else -1.0
    dx = 0.0 if wire else LED_ASIDE
    dy = up * (LED_IN_CRATE if blocked else LED_DROP)
    dz = LED_STANDOFF
    mirrored = slot[0] == "B"  # the back face is turned round
    at = [round(pos[0] + (-dx if mirrored else dx), 3), round(pos[1] + dy, 3),
          round(pos[2] + (-dz if mirrored else dz), 3)]
    return node(f"Status LED {i}", position=at, rotation=rot, children=[
        node("Bezel", [mesh("cylinder", "#AEB6BE", glossiness=0.8, metallic=1.0)], position=[0, 0, 0.004],
             rotation=[90, 0, 0], scale=[0.07, 0.012, 0.07]),
        node("Lamp", [mesh("sphere", "#3B4046", glossiness=0.95),
                      {"type": "ModuleStatusLed", "module": {"ref": f"m{i}", "component": script}}],
             position=[0, 0, -0.006], scale=[0.046, 0.046, 0.03])])


def bomb_template(index, layout, colour):
    """layout: modules [(kind, template or colour, slot, flags)], solve, mandatory, fixed, extra,
    panel (template, slot, offset), crate (slot, lock kind), tip."""
    children = case(index, colour)
    refs, info_extra, root_extra = [], {}, []
    wire_slots = {}
    for i, (kind, what, slot, *flags) in enumerate(layout["modules"]):
        tpl = f"wire_{what}" if kind == "wire" else what
        offset = 0.0
        if kind == "wire":
            k = wire_slots.setdefault(slot, 0)
            offset = WIRE_OFFSETS[k]
            wire_slots[slot] = k + 1
        pos, rot = place(slot, offset)
        tree, script = MODULES[tpl]
        if "blocked" in flags:
            # Inside the crate: its own copy, marked as hidden behind it.
            entry = prefixed(tree, f"m{i}_", f"m{i}")
            script_of(entry, script)["isBlockedByPanel"] = True
            entry.update(id=f"m{i}", position=pos, rotation=rot)
        else:
            entry = {"template": f"modules/{tpl}", "id": f"m{i}", "position": pos, "rotation": rot}
        children.append(entry)
        children.append(status_led(i, script, slot, pos, rot, kind == "wire", "blocked" in flags))
        refs.append({"ref": f"m{i}", "component": script})
    info = {"type": "BombInfo", "m_SublevelIndex": index, "modulesToSolve": layout["solve"], "_modules": refs,
            "mandatoryModulesID": list(layout.get("mandatory", [])), "extraTime": layout["extra"],
            "fixedModuleOrder": layout.get("fixed", False)}
    if layout.get("panel"):
        tpl, slot, offset = layout["panel"]
        pos, rot = place(slot, offset, depth=0.84)
        children.append({"template": f"modules/{tpl}", "id": "panel", "position": pos, "rotation": rot})
        info["blockingPanel"] = {"ref": "panel"}
    if layout.get("crate"):
        slot, lock_kind, lock_slot = layout["crate"]
        children.append(crate(slot))
        # The lock opens the crate; it is never one of the bomb's steps.
        tpl = "key_button" if lock_kind == "key" else "pull_pin"
        tree, script = MODULES[tpl]
        lock = prefixed(tree, "lock_", "lock")
        s = script_of(lock, script)
        s.update(specialEventModule=True, specialEventObject={"ref": "crate"},
                 label="Turn the key" if lock_kind == "key" else "Pull the pin")
        pos, rot = place(lock_slot)
        lock.update(id="lock", name="Crate Lock", position=pos, rotation=rot)
        children.append(lock)
        root_extra.append({"type": "ModuleCompletionSpecialEvent", "modules": [{"ref": "lock", "component": script}]})
        info["specialEvent"] = {"path": ".", "component": "ModuleCompletionSpecialEvent"}
    if layout.get("tip"):
        info.update(hasExtraInstruction=True, extraInstructions=layout["tip"])
    info.update(info_extra)
    return {"name": f"Bomb_{index + 1:03d}",
            "components": [{"type": "BoxCollider", "size": [2.0, 1.3, 1.2]},
                           {"type": "Animator", "controller": "bomb"}] + root_extra + [info],
            "children": children}


def cost(module):
    kind, what = module[0], module[1]
    return KINDS[kind][1] + (TURN_COST if module[2][0] == "B" else 0.0)


def countdown_extra(layout, level):
    """The base countdown: the dearest steps the bomb may ask for, at the bot's
    pace, with a margin that narrows as the campaign goes on."""
    mods = layout["modules"]
    mandatory = layout.get("mandatory", [])
    solve = layout["solve"]
    if layout.get("fixed"):
        chosen = list(range(solve))
    else:
        rest = sorted((i for i in range(len(mods)) if i not in mandatory), key=lambda i: -cost(mods[i]))
        chosen = list(mandatory[:solve]) + rest[:max(0, solve - len(mandatory))]
    need = START_COST + sum(cost(mods[i]) for i in chosen)
    if layout.get("panel"):
        need += PANEL_COST[layout["panel"][0]]
    if layout.get("crate"):
        need += CRATE_COST
    margin = 1.4 - min(level, 40) * 0.01  # 1.4 at the start, 1.0 at level 40
    total = need * margin + 3.0
    return max(4.0, round(total - 3.0 * solve - (3.0 if layout.get("panel") else 0.0)))


def unlocked(level):
    kinds = []
    for i in range(level + 1):
        k = LEVELS[i][0]
        if k and k not in kinds:
            kinds.append(k)
    return kinds


def generated_layout(index, level, nth):
    """A bomb laid out from its level's row: sizes grow with the level; the
    first bomb of a level that brings in a kind is a small one about it."""
    rng = random.Random(1000 + index)
    new_kind = LEVELS[level][0]
    kinds = [k for k in unlocked(level) if k in KINDS]
    intro = nth == 0 and new_kind is not None
    slots_n = 2 if intro else min(2 + level // 5 + nth, 8)
    use_panel = "panel" in unlocked(level) and (new_kind == "panel" or (not intro and rng.random() < 0.35))
    use_crate = new_kind == "crate" or ("crate" in unlocked(level) and not intro and rng.random() < 0.2)
    use_crate = use_crate and not (intro and new_kind != "crate")
    front = FRONT[:]
    back = BACK[:]
    rng.shuffle(front)
    rng.shuffle(back)
    crate_slot = None
    if use_crate:
        crate_slot = rng.choice([s for s in front if s[2] == "T"])
        front.remove(crate_slot)
        lock_slot = rng.choice([s for s in front if s[2] == "B"])
        front.remove(lock_slot)
    slots = (front + back)[:slots_n] if level >= 6 else front[:slots_n]
    modules = []
    mandatory = []
    used = set()
    colours = ["red", "blue", "yellow", "green", "white", "black"]
    rng.shuffle(colours)

    def add(kind, slot):
        if kind == "wire":
            n = 2 if intro or level < 3 else rng.choice([2, 3])
            for _ in range(n):
                if colours:
                    modules.append(("wire", colours.pop(), slot))
            return
        options = [t for t in KINDS[kind][0] if t not in used]
        if not options:
            return add("wire", slot)
        t = rng.choice(options)
        used.add(t)
        modules.append((kind, t, slot))

    for j, slot in enumerate(slots):
        if j == 0 and new_kind in KINDS:
            kind = new_kind
        elif intro:
            kind = "wire" if new_kind != "wire" else "wire"
        else:
            kind = rng.choice(kinds)
        first = len(modules)
        add(kind, slot)
        if j == 0 and new_kind in KINDS and len(modules) > first:
            mandatory.append(first)
    if crate_slot:
        # One module of a kind other than wires waits in the crate; it is
        # always asked for, so the crate's own entry always shows.
        first = len(modules)
        for kind in rng.sample(kinds, len(kinds)):
            if kind != "wire" and any(t not in used for t in KINDS[kind][0]):
                add(kind, crate_slot)
            if len(modules) > first:
                break
        modules[first] = modules[first] + ("blocked",)
        mandatory.insert(0, first)
    count = len(modules)
    solve = 1 if level == 0 else min(count, max(1, 1 + level // 3 + (0 if intro else nth)))
    if intro:
        solve = min(count, 2)
    elif count >= 4:
        solve = min(solve, count - 1)  # a choice is left: no two plays alike
    solve = min(solve, count)
    panel = None
    if use_panel:
        # The panel covers the first front module, which is always asked for.
        covered = [i for i, m in enumerate(modules) if m[2][0] == "F" and len(m) == 3]
        if covered:
            panel = ("panel_2", modules[covered[0]][2], 0.0)
            if covered[0] not in mandatory:
                mandatory.insert(len(mandatory) if len(mandatory) < solve else solve - 1, covered[0])
    mandatory = mandatory[:solve]
    layout = dict(modules=modules, solve=solve, mandatory=mandatory)
    if panel:
        layout["panel"] = panel
    if crate_slot:
        layout["crate"] = (crate_slot, rng.choice(["key", "pin"]), lock_slot)
    return layout


def build():
    """Every bomb and the two level tables, as {path under assets: value}."""
    for tpl, script in MODULES.values():
        add_colour_cue(tpl, script)
    files = {}
    levels, packages = [], []
    index = 0
    colours = case_colours(sum(row[1] for row in LEVELS))
    first_of_level = []
    for level, (kind, count, again, tip) in enumerate(LEVELS):
        subs = []
        first_of_level.append(index)
        for nth in range(count):
            layout = BOMBS.get((level, nth)) or generated_layout(index, level, nth)
            layout = dict(layout)
            layout["modules"] = [tuple(m) for m in layout["modules"]]
            if "extra" not in layout:
                layout["extra"] = float(countdown_extra(layout, level))
            if tip:
                layout["tip"] = tip
            files[f"templates/bombs/bomb_{index + 1:02d}.json"] = bomb_template(index, layout, colours[index])
            subs.append(index)
            index += 1
        if again is not None:
            assert again < first_of_level[-1], f"level {level + 1} plays again a bomb it does not follow"
            subs.append(again)
        levels.append({"level_number": level + 1, "sub_levels": subs})
        packages.append({"m_LevelNumber": level + 1, "m_levelIcon": f"icons/level_{level + 1:02d}",
                         "bombs": [f"bombs/bomb_{s + 1:02d}" for s in subs if s >= first_of_level[-1]]})
    config_path = os.path.join(ASSETS, "config", "config.json")
    config = json.load(open(config_path, encoding="utf-8")) if os.path.exists(config_path) else {}
    config["m_UseToolsFromLevel"] = TOOLS_FROM_LEVEL
    files["config/config.json"] = config
    files["config/levels.json"] = {"levels": levels}
    files["config/level_bombs.json"] = packages
    for name, (tpl, _) in MODULES.items():
        files[f"templates/modules/{name}.json"] = tpl
    return files


def look(bomb):
    """What tells a bomb apart at a glance: case colour, serial, and layout
    (which module template sits where)."""
    colour = serial = None
    layout = []
    for child in bomb["children"]:
        if child.get("name") == "Case":
            colour = child["components"][0]["color"]
        elif child.get("name") == "Serial Plate":
            serial = child["children"][1]["components"][0]["text"]
        elif "template" in child or child.get("id", "").startswith("m"):
            layout.append((tuple(child["position"]), child.get("template", child.get("name"))))
    return {"case colour": colour, "serial": serial, "layout": tuple(sorted(layout))}


def look_clashes(files):
    """Two bombs played one right after the other within a configured level
    that share their case colour, serial or layout."""
    clashes = []
    for level in files["config/levels.json"]["levels"]:
        subs = level["sub_levels"]
        for a, b in zip(subs, subs[1:]):
            la = look(files[f"templates/bombs/bomb_{a + 1:02d}.json"])
            lb = look(files[f"templates/bombs/bomb_{b + 1:02d}.json"])
            for what in la:
                if la[what] == lb[what]:
                    clashes.append(f"level {level['level_number']}: bombs bomb_{a + 1:02d} and bomb_{b + 1:02d} "
                                   f"are played in a row with the same {what}")
    return clashes


def main(argv):
    files = build()
    check = "--check" in argv
    clashes = look_clashes(files)
    if clashes:
        print("bombs played in a row must look different; change the tables:")
        for c in clashes:
            print("  " + c)
        return 1
    # Bombs the tables no longer make are stale too.
    stale = sync(ASSETS, files, check, ("templates/bombs",))
    return report_stale(stale, "make_campaign.py", check)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
