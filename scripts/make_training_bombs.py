#!/usr/bin/env python3
"""Writes the training bombs (templates of tap modules) and their level tables
under assets/. Run from the project root; the output is committed."""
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
    packages = [{"m_LevelNumber": p + 1, "m_levelIcon": f"icons/level_{p + 1:02d}",
                 "bombs": names[p * 3:(p + 1) * 3]} for p in range(4)]
    write("config/level_bombs.json", packages)
    write("config/max_rank_bombs.json", {"m_LevelNumber": 0, "m_levelIcon": "icons/max_rank", "bombs": []})
    subs = [[0, 1], [1, 2, 3], [2, 3, 4], [3, 4, 5], [4, 5, 6], [5, 6, 7], [6, 7, 8], [7, 8, 9],
            [8, 9, 10, 11], [9, 10, 11], [10, 11, 6, 7], [11, 9, 8, 10]]
    write("config/levels.json", {"levels": [{"level_number": i + 1, "sub_levels": s} for i, s in enumerate(subs)]})
    write("config/config.json", {"m_BombsCount": 3, "m_SelectTimerLevelsRange": {"x": 2, "y": 6}})
    write("config/game_config.json", {"rateUsLevel": 4})
    write("config/soft_money.json", {"softMoney": [100.0, 150.0, 200.0, 250.0, 300.0, 350.0, 400.0,
                                                   450.0, 500.0, 550.0, 600.0, 650.0]})
    write("config/multipliers.json", {"m_LevelMultipliersItems": [
        {"level": l, "multipliers": [2, 3, 4]} for l in range(1, 11)], "m_showWheelEachLevel": 3})


if __name__ == "__main__":
    main()
