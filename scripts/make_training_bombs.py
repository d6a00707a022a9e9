#!/usr/bin/env python3
"""Writes the training bombs (templates of tap modules) under
assets/templates/bombs/. The output is committed; the level tables in
assets/config/ are edited by hand."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

FRONT = [(-0.55, 0.28), (0.0, 0.28), (0.55, 0.28), (-0.55, -0.28), (0.0, -0.28), (0.55, -0.28)]
LABELS = ["Press the red button", "Press the blue button", "Press the green button",
          "Press the yellow button", "Press the white button", "Press the black button"]
# Cap colours that read at a glance, in the order of LABELS.
CAPS = ["#E53935", "#1E88E5", "#43A047", "#FDD835", "#F4F6F8", "#23262B"]
CASE_SIZE = [2.0, 1.2, 1.2]
CASE_COLOR = "#3B4352"
PLATE_COLOR = "#6B7689"
BEZEL_COLOR = "#C7CED8"


def renderer(mesh, color, **extra):
    return dict({"type": "MeshRenderer", "mesh": mesh, "color": color}, **extra)


def case():
    """The bomb's body: a rounded dark metal case with two straps."""
    children = [{"name": "Case", "scale": CASE_SIZE,
                 "components": [renderer("rounded_box", CASE_COLOR, cornerRadius=0.16, glossiness=0.55)]}]
    for x in (-0.9, 0.9):
        children.append({"name": "Strap", "position": [x, 0, 0],
                         "scale": [0.07, CASE_SIZE[1] + 0.04, CASE_SIZE[2] + 0.04],
                         "components": [renderer("rounded_box", "#252A33", cornerRadius=0.03,
                                                 glossiness=0.3)]})
    return children


def serial_plate(index, slot):
    """A maker's plate with the bomb's serial, in a free front slot."""
    x, y = FRONT[slot]
    return {"name": "Serial Plate", "position": [x, y, -0.62],
            "children": [
                {"name": "Plate", "scale": [0.5, 0.19, 0.03],
                 "components": [renderer("rounded_box", "#23272F", cornerRadius=0.03, glossiness=0.2)]},
                {"name": "Serial", "position": [0, 0, -0.02],
                 "components": [{"type": "TextMesh", "text": f"FW-{index + 1:02d}", "color": "#FFC940",
                                 "characterSize": 0.12}]},
            ]}


def module(i, back):
    x, y = FRONT[i % len(FRONT)]
    z = 0.66 if back else -0.66
    out = 1 if back else -1  # the way the module faces, along z
    return {
        "name": f"Module_{i}",
        "position": [x, y, z],
        "components": [{
            "type": "TapModule",
            "label": LABELS[i % len(LABELS)],
            "instructionImage": "icons/button",
            "moduleType": "Button",
            "interactableObjects": [{"ref": f"part_{i}"}],
        }],
        "children": [
            {"name": "Plate", "position": [0, 0, -out * 0.035], "scale": [0.5, 0.47, 0.05],
             "components": [renderer("rounded_box", PLATE_COLOR, cornerRadius=0.05, glossiness=0.4)]},
            {"name": "Part", "id": f"part_{i}",
             "components": [{"type": "BoxCollider", "size": [0.36, 0.36, 0.12]}],
             "children": [
                 {"name": "Bezel", "position": [0, 0, 0], "rotation": [90, 0, 0], "scale": [0.42, 0.3, 0.42],
                  "components": [renderer("torus", BEZEL_COLOR, glossiness=0.8)]},
                 {"name": "Cap", "position": [0, 0, out * 0.02], "rotation": [90, 0, 0],
                  "scale": [0.27, 0.1, 0.27],
                  "components": [renderer("cylinder", CAPS[i % len(CAPS)], glossiness=0.6)]},
             ]},
        ],
    }


def used_front(modules, back):
    return {i % len(FRONT) for i in range(modules) if i not in back}


def serial(index, used):
    free = [slot for slot in (4, 5, 3) if slot not in used]
    return [serial_plate(index, free[0])] if free else []


def bomb(index, modules, back, to_solve, mandatory, fixed):
    mods = [module(i, i in back) for i in range(modules)]
    return {
        "name": f"Bomb_{index:02d}",
        "components": [
            {"type": "BoxCollider", "size": CASE_SIZE},
            {"type": "Animator", "controller": "bomb"},
            {"type": "BombInfo", "m_SublevelIndex": index, "modulesToSolve": to_solve,
             "_modules": [{"ref": f"m{i}", "component": "TapModule"} for i in range(modules)],
             "mandatoryModulesID": mandatory, "extraTime": 10.0 + index, "fixedModuleOrder": fixed},
        ],
        "children": case() + serial(index, used_front(modules, back))
        + [dict(m, id=f"m{i}") for i, m in enumerate(mods)],
    }


def write(rel, value):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main():
    specs = [  # modules, back-face modules, modulesToSolve, mandatory, fixed order
        (3, [], 1, [], True), (3, [], 2, [], False), (4, [], 2, [0], False), (4, [], 3, [], False),
        (5, [], 3, [1], False), (5, [4], 3, [], False), (6, [], 4, [0, 2], False), (6, [5], 4, [], True),
        (6, [3, 4], 4, [], False), (6, [1], 5, [1], False), (6, [0, 5], 5, [], False), (6, [2, 3], 6, [], False),
    ]
    names = []
    for i, (n, back, solve, mandatory, fixed) in enumerate(specs):
        name = f"bombs/bomb_{i + 1:02d}"
        names.append(name)
        write(f"templates/{name}.json", bomb(i, n, back, solve, mandatory, fixed))
    return names

if __name__ == "__main__":
    main()
