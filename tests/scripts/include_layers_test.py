#!/usr/bin/env python3
"""Checks the include check: the tree passes it, and each wrong include of a small tree is caught with its file, line and rule, while the right ones pass.

Usage: include_layers_test.py SOURCE_DIR
"""
import subprocess
import sys
import tempfile
from pathlib import Path

# The headers every case's tree holds, one a layer.
HEADERS = ("game/board.h", "desktop/fonts.h", "wordduel/main_window.h", "imageview/form2.h",
           "tests/desktop/test_support.h")

GAME = "game/ includes nothing outside itself and the standard library"
DESKTOP = "desktop/ includes nothing from a program"
PROGRAM = "no program includes another"
TESTS = "tests include what they test"

# File, the include on its second line, and the rule it breaks (None: it is right).
CASES = (
    ("game/word_list.cpp", '#include "desktop/fonts.h"', GAME),
    ("game/word_list.cpp", "#include <QString>", GAME),
    ("game/word_list.cpp", "#include <unistd.h>", GAME),
    ("game/word_file_unix.cpp", "#include <unistd.h>", None),
    ("game/word_list.cpp", "#include <string_view>", None),
    ("desktop/fonts.cpp", '#include "wordduel/main_window.h"', DESKTOP),
    # Written relative to the including file, where no include root can stop it.
    ("desktop/fonts.cpp", '#include "../wordduel/main_window.h"', DESKTOP),
    ("wordduel/main_window.cpp", '#include "imageview/form2.h"', PROGRAM),
    ("imageview/form2.cpp", '#include "game/board.h"', PROGRAM),
    ("wordduel/main_window.cpp", '#include "game/board.h"', None),
    ("tests/desktop/fonts_test.cpp", '#include "wordduel/main_window.h"', TESTS),
    ("tests/wordduel/main_window_test.cpp", '#include "../desktop/test_support.h"', None),
    ("tests/game/board_test.cpp", '#include "../desktop/test_support.h"', TESTS),
    # Found only through some target's include folder: its layer cannot be told.
    ("tests/desktop/forms_test.cpp", '#include "form2.h"', "by its path from the top"),
    ("tools/maker.cpp", '#include "game/board.h"', "lies in no layer"),
)


def run_check(script, root):
    return subprocess.run([sys.executable, str(script), str(root)], capture_output=True, text=True, check=False)


def main():
    source = Path(sys.argv[1])
    script = source / "scripts" / "check-include-layers.py"
    faults = []

    tree = run_check(script, source)
    if tree.returncode != 0 or tree.stdout:
        faults.append(f"the tree breaks a layer:\n{tree.stdout}{tree.stderr}")

    for path, include, rule in CASES:
        with tempfile.TemporaryDirectory() as scratch:
            root = Path(scratch)
            for header in HEADERS:
                (root / header).parent.mkdir(parents=True, exist_ok=True)
                (root / header).write_text("// A header of its layer.\n", encoding="utf-8")
            (root / path).parent.mkdir(parents=True, exist_ok=True)
            (root / path).write_text(f"// The file under check.\n{include}\n", encoding="utf-8")
            # The check reads the top folders CMake builds, and no build tree in them.
            for top in {Path(name).parts[0] for name in (*HEADERS, path)}:
                (root / top / "CMakeLists.txt").write_text("# A folder of the tree.\n", encoding="utf-8")
            (root / "game" / "build").mkdir()
            (root / "game" / "build" / "CMakeCache.txt").write_text("", encoding="utf-8")
            (root / "game" / "build" / "moc_made.cpp").write_text('#include "../../desktop/fonts.h"\n', encoding="utf-8")
            result = run_check(script, root)
            lines = result.stdout.splitlines()
            case = f"{path} with {include}"
            if rule is None:
                if result.returncode != 0 or lines:
                    faults.append(f"{case}: flagged, though right: {result.stdout}{result.stderr}")
                continue
            where = path if rule == "lies in no layer" else f"{path}:2"
            if result.returncode != 1 or len(lines) != 1:
                faults.append(f"{case}: wanted one fault, got exit {result.returncode}: {result.stdout}{result.stderr}")
            elif not lines[0].startswith(where + ":") or rule not in lines[0]:
                faults.append(f"{case}: wanted {where} and \"{rule}\", got: {lines[0]}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
