#!/usr/bin/env python3
# Checks debian/copyright against licensecheck: every file in which licensecheck finds a licence must fall under a Files paragraph that names the same one.
# Usage: copyright_agrees.py SOURCE_DIR
# The file list is git's (what the source package holds). Prints one line a disagreement.
# Exit status: 0 they agree, 1 they disagree, 2 wrong usage or a file that cannot be read.
import fnmatch
import subprocess
import sys


def paragraphs(text):
    """The paragraphs of a deb822 file, each a dict of its fields."""
    result, fields, key = [], {}, None
    for line in text.splitlines() + [""]:
        if not line.strip():
            if fields:
                result.append(fields)
            fields, key = {}, None
        elif line.startswith("#"):
            continue
        elif line[0] in " \t" and key:
            fields[key] += "\n" + line.strip()
        else:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return result


def licence_of(path, stanzas):
    """The licence the last Files paragraph matching the path gives (DEP-5's rule)."""
    licence = None
    for files, name in stanzas:
        if any(fnmatch.fnmatchcase(path, pattern) for pattern in files):
            licence = name
    return licence


def main(arguments):
    if len(arguments) != 1:
        print("usage: copyright_agrees.py SOURCE_DIR", file=sys.stderr)
        return 2
    source = arguments[0]
    try:
        with open(f"{source}/debian/copyright", encoding="utf-8") as file:
            copyright_text = file.read()
    except OSError as error:
        print(f"debian/copyright: {error.strerror}", file=sys.stderr)
        return 2
    stanzas = [(p["Files"].split(), p["License"].splitlines()[0].strip())
               for p in paragraphs(copyright_text) if "Files" in p]
    files = subprocess.run(["git", "-C", source, "ls-files", "--cached", "--others", "--exclude-standard"],
                           check=True, capture_output=True, text=True).stdout.split()
    # The copyright file names every licence itself, so licensecheck finds them all in it.
    files = [f for f in files if f != "debian/copyright"]
    found = subprocess.run(["licensecheck", "--check=.*", "--shortname-scheme=debian,spdx", "--machine", "--", *files],
                           cwd=source, check=True, capture_output=True, text=True).stdout
    disagreements = 0
    checked = 0
    for line in found.splitlines():
        path, licence = line.split("\t")[:2]
        if licence == "UNKNOWN":
            continue
        checked += 1
        declared = licence_of(path, stanzas)
        if declared != licence:
            print(f"{path}: licensecheck finds {licence}, debian/copyright says {declared}")
            disagreements += 1
    if disagreements == 0:
        print(f"debian/copyright agrees with licensecheck on the {checked} files it finds a licence in")
    return 1 if disagreements else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
