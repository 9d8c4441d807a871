#!/usr/bin/env python3
"""Checks that no file of the tree holds the markers an unfinished merge leaves, and that the check finds them in a small tree.

Usage: conflict_markers_test.py SOURCE_DIR
A merge that stopped on a conflict writes both sides between marker lines; in a document or a
script nothing else catches them. Build folders (the top folder build/ and any other holding a
CMakeCache.txt), Git's and quilt's are left out, as are files holding a NUL byte.
"""
import re
import sys
import tempfile
from pathlib import Path

# Written out of pieces, so that this file holds none.
MARKER = re.compile("^(" + "|".join(re.escape(c * 7) for c in "<|>") + ")( |$)")
# Git's folder, quilt's, and the presets' build folder at the top.
SKIPPED = {".git", ".pc"}
TOP_SKIPPED = {"build"}


def markers_in(root):
    found = []
    pending = [root]
    while pending:
        folder = pending.pop()
        if (folder / "CMakeCache.txt").exists():
            continue
        for entry in sorted(folder.iterdir()):
            if entry.is_symlink():
                continue
            if entry.is_dir():
                if entry.name not in SKIPPED and not (folder == root and entry.name in TOP_SKIPPED):
                    pending.append(entry)
                continue
            data = entry.read_bytes()
            if b"\0" in data:
                continue
            for number, line in enumerate(data.decode("utf-8", "replace").splitlines(), 1):
                if MARKER.match(line):
                    found.append(f"{entry.relative_to(root)}:{number}: {line[:40]}")
    return found


def main():
    failures = 0
    # A small tree first: a merge left unfinished in one file; a heading underlined with
    # equals signs and markers in the middle of a line are no merge.
    with tempfile.TemporaryDirectory() as scratch:
        tree = Path(scratch)
        (tree / "docs").mkdir()
        (tree / "docs" / "page.md").write_text(
            "Title\n=======\n\nText\n" + "<" * 7 + " HEAD\nours\n" + "=" * 7 + "\ntheirs\n" + ">" * 7 + " main\n",
            encoding="utf-8")
        (tree / "notes.txt").write_text("a line with " + "<" * 7 + " inside\n", encoding="utf-8")
        (tree / "obj-x86_64-linux-gnu").mkdir()
        (tree / "obj-x86_64-linux-gnu" / "CMakeCache.txt").write_text("", encoding="utf-8")
        (tree / "obj-x86_64-linux-gnu" / "left.txt").write_text("<" * 7 + " HEAD\n", encoding="utf-8")
        found = markers_in(tree)
        wanted = ["docs/page.md:5: " + "<" * 7 + " HEAD", "docs/page.md:9: " + ">" * 7 + " main"]
        if found == wanted:
            print("ok: in a small tree, the markers of an unfinished merge are found with their file and line, and nothing else")
        else:
            print(f"FAIL: in a small tree the check found {found}, not {wanted}")
            failures += 1
    found = markers_in(Path(sys.argv[1]).resolve())
    if found:
        print("FAIL: the tree holds the markers of an unfinished merge:\n  " + "\n  ".join(found))
        failures += 1
    else:
        print("ok: no file of the tree holds the markers of an unfinished merge")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
