"""Writing generated asset files, or checking that they are up to date."""
import json
import os


def json_text(value):
    return json.dumps(value, indent=2, ensure_ascii=False) + "\n"


def sync(assets, files, check, owned_folders=()):
    """Writes every {relative path: JSON value} under `assets` whose text differs
    and removes the files of `owned_folders` that are no longer generated; with
    `check` it changes nothing. Returns what differed."""
    stale = []
    for rel, value in sorted(files.items()):
        path = os.path.join(assets, rel)
        want = json_text(value)
        have = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if have == want:
            continue
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(want)
    for folder in owned_folders:
        full = os.path.join(assets, folder)
        if not os.path.isdir(full):
            continue
        for name in sorted(os.listdir(full)):
            rel = f"{folder}/{name}"
            if rel not in files:
                stale.append(rel + " (no longer generated)")
                if not check:
                    os.remove(os.path.join(full, name))
    return stale


def report_stale(stale, script, check):
    """The exit code of a generator: 1 when a check found stale files."""
    if check and stale:
        print(f"assets differ from scripts/{script}; run it and commit the result:")
        for rel in stale:
            print("  assets/" + rel)
        return 1
    return 0
