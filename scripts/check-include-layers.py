#!/usr/bin/env python3
"""Checks that no #include in the C++ sources crosses a layer the wrong way, and names the file, the line and the rule of each that does.

Usage: check-include-layers.py [SOURCE_DIR]   (the tree this script lies in unless given)

The include roots (cmake/IncludeRoots.cmake) keep a target from finding the headers of a
library it does not link; this check also sees what they cannot: an include written relative
to the including file ("../wordduel/main_window.h"), and in game/ a header from outside the
standard library. A quoted include is resolved as the compiler does, beside the including file
first and then from the top of the tree, and lies in the layer of the folder it resolves into.
"""
import os
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCES = (".cpp", ".h")

# What each layer may include besides itself, and the rule a wrong include breaks. The
# programs' tests, benchmarks and fuzzers may include what they exercise and what that
# stands on, and the tests' support of those layers.
LAYERS = {
    "game": ((), "game/ includes nothing outside itself and the standard library"),
    "desktop": ((), "desktop/ includes nothing from a program, nor the rules of game/"),
    "wordduel": (("game", "desktop"), "no program includes another: wordduel/ includes itself, game/ and desktop/"),
    "imageview": (("desktop",), "no program includes another: imageview/ includes itself and desktop/"),
    "imagepane": (("desktop",), "no program includes another: imagepane/ includes itself and desktop/"),
}
# The folders that exercise a layer, each named after the layer it exercises; tests/windows
# runs the game's Windows build and the start picture's maker draws in the game's look.
EXERCISING = ("tests", "bench", "fuzz")
OTHERS = {
    "tests/windows": "wordduel",
    "tests/readers": None,
    "tests/support": None,
    "data": "wordduel",
}
# tests/readers runs the readers of game/ and desktop/ on the fuzzers' seeds.
READERS = ("game", "desktop", "fuzz/game", "tests/support")


def layer_of(relative):
    """The layer a file of the tree lies in: a top folder, or an exercising folder and its area."""
    parts = relative.parts
    if parts[0] in EXERCISING and len(parts) > 2:
        return "/".join(parts[:2])
    if parts[0] in LAYERS or parts[0] == "data":
        return parts[0]
    return None


def reach_of(layer):
    """The layers a file of this layer may include, and the rule it would break."""
    if layer in LAYERS:
        below, rule = LAYERS[layer]
        return {layer, *below}, rule
    if layer == "tests/readers":
        return {layer, *READERS}, "tests include what they test: tests/readers/ includes game/, desktop/ and the fuzzers' seed source"
    if layer == "tests/support":
        return {layer}, "tests include what they test: tests/support/ includes nothing of the layers"
    area = OTHERS.get(layer, layer.split("/", 1)[-1])
    if area not in LAYERS:
        return None, None
    below = {area, *LAYERS[area][0]}
    reach = below | {f"{folder}/{name}" for folder in EXERCISING for name in below} | {layer, "tests/support"}
    # A benchmark or fuzzer shares no test's support; a test shares the lower layers'.
    if not layer.startswith("tests/"):
        reach = {name for name in reach if not name.startswith("tests/")}
    return reach, f"tests include what they test: {layer}/ includes {area}/ and what it stands on"


def standard_header(name):
    """A header of the C++ standard library: a plain name, as <string> or <cstdint>."""
    return re.fullmatch(r"[a-z_]+", name) is not None


def sources_of(root):
    """The C++ files of the top folders CMake builds (those with a CMakeLists.txt), leaving out
    hidden folders and build trees (any folder with a CMakeCache.txt) inside them."""
    found = []
    for top in sorted(root.iterdir()):
        if top.name.startswith(".") or not (top / "CMakeLists.txt").is_file():
            continue
        for folder, subfolders, names in os.walk(top):
            subfolders[:] = sorted(name for name in subfolders if not name.startswith(".")
                                   and not (Path(folder) / name / "CMakeCache.txt").exists())
            found += [Path(folder) / name for name in sorted(names) if name.endswith(SOURCES)]
    return found


def faults_of(root):
    faults = []
    for path in sources_of(root):
        relative = path.relative_to(root)
        layer = layer_of(relative)
        if layer is None:
            faults.append(f"{relative}: lies in no layer: add its folder to scripts/check-include-layers.py")
            continue
        reach, rule = reach_of(layer)
        if reach is None:
            faults.append(f"{relative}: {layer}/ exercises no layer: add it to scripts/check-include-layers.py")
            continue
        # The platform seams of game/ may use the system's own headers.
        seam = path.stem.endswith(("_unix", "_windows"))
        for number, line in enumerate(path.read_text(encoding="utf-8", errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, name = match.groups()
            where = f"{relative}:{number}"
            if quote == "<":
                if layer == "game" and not standard_header(name) and not (seam and name.endswith(".h") and not name.startswith("Q")):
                    faults.append(f"{where}: includes <{name}>: {rule}")
                continue
            target = None
            for base in (path.parent, root):
                candidate = (base / name).resolve()
                if candidate.is_file():
                    target = candidate
                    break
            if target is None:
                # Found only through some target's include folder, so its layer cannot be told.
                faults.append(f'{where}: includes "{name}", found neither beside it nor from the top of the tree: '
                              "a header is included by its path from the top, or from beside the including file")
                continue
            try:
                target_relative = target.relative_to(root.resolve())
            except ValueError:
                faults.append(f'{where}: includes "{name}" from outside the tree: {rule}')
                continue
            target_layer = layer_of(target_relative)
            if target_layer not in reach:
                faults.append(f'{where}: includes "{name}" ({target_relative}): {rule}')
    return faults


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    faults = faults_of(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
