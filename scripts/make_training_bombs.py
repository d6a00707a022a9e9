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


def module(i, back):
    x, y = FRONT[i % len(FRONT)]
    z = 0.66 if back else -0.66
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
        "children": [{
            "name": "Part", "id": f"part_{i}",
            "components": [{"type": "BoxCollider", "size": [0.36, 0.36, 0.12]}],
        }],
    }


def bomb(index, modules, back, to_solve, mandatory, fixed):
    mods = [module(i, i in back) for i in range(modules)]
    return {
        "name": f"Bomb_{index:02d}",
        "components": [
            {"type": "BoxCollider", "size": [1.9, 1.0, 1.2]},
            {"type": "Animator", "controller": "bomb"},
            {"type": "BombInfo", "m_SublevelIndex": index, "modulesToSolve": to_solve,
             "_modules": [{"ref": f"m{i}", "component": "TapModule"} for i in range(modules)],
             "mandatoryModulesID": mandatory, "extraTime": 10.0 + index, "fixedModuleOrder": fixed},
        ],
        "children": [dict(m, id=f"m{i}") for i, m in enumerate(mods)],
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
