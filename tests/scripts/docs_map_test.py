#!/usr/bin/env python3
"""Checks that the map of the code names only what the tree holds: every `path`, every `path: name`, every `Class::member` beside its path, and every link to another page.

Usage: docs_map_test.py SOURCE_DIR [PAGE]   (PAGE: docs/architecture.md unless given)
"""
import re
import sys
from pathlib import Path

CODE = re.compile(r"`([^`]+)`")
PATH = re.compile(r"^[\w.-]+(/[\w.-]*)+$")
PATH_AND_NAME = re.compile(r"^([\w.-]+(?:/[\w.-]+)+): ([A-Za-z_~][\w:~]*)$")
QUALIFIED = re.compile(r"^[A-Za-z_]\w*(::[A-Za-z_~]\w*)+$")
LINK = re.compile(r"\]\(([^)#]+)(#[^)]*)?\)")


def names_in(text, name):
    return re.search(r"(?<![\w:])" + re.escape(name) + r"(?!\w)", text) is not None


def anchors_of(page):
    anchors = set()
    for line in page.read_text(encoding="utf-8").splitlines():
        if line.startswith("#"):
            title = line.lstrip("#").strip().lower()
            anchors.add(re.sub(r"[^\w\- ]", "", title).replace(" ", "-"))
    return anchors


def faults_of(root, page):
    faults = []
    fenced = False
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if line.startswith("```"):
            fenced = not fenced
            continue
        if fenced:
            continue
        where = f"{page.name}:{number}"
        files = []
        qualified = []
        for token in CODE.findall(line):
            named = PATH_AND_NAME.match(token)
            path = named.group(1) if named else token
            if named or PATH.match(token):
                target = root / path
                if not target.exists():
                    faults.append(f"{where}: no {path} in the tree")
                    continue
                if target.is_file():
                    files.append(target)
                if named and not names_in(target.read_text(encoding="utf-8"), named.group(2)):
                    faults.append(f"{where}: {path} has no {named.group(2)}")
            elif QUALIFIED.match(token):
                qualified.append(token)
        for name in qualified:
            if not any(names_in(f.read_text(encoding="utf-8"), name) for f in files):
                faults.append(f"{where}: {name} is in none of the line's files")
        for target, anchor in LINK.findall(line):
            linked = page.parent / target
            if not linked.exists():
                faults.append(f"{where}: the link to {target} leads nowhere")
            elif anchor and anchor[1:] not in anchors_of(linked):
                faults.append(f"{where}: {target} has no heading {anchor}")
    return faults


def main():
    root = Path(sys.argv[1])
    page = root / (sys.argv[2] if len(sys.argv) > 2 else "docs/architecture.md")
    faults = faults_of(root, page)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
