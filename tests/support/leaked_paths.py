#!/usr/bin/env python3
# Names the shipped files that hold a string of the build machine's (a folder's path, the builder's user name), in UTF-8 or in the UTF-16 Windows programs keep many strings in.
# Usage: leaked_paths.py STRING... -- FILE...
# Prints "FILE: STRING" for each hit. Exit status: 0 none found, 1 some found, 2 wrong usage
# or a file that cannot be read.
import sys


def main(arguments):
    if "--" not in arguments:
        print("usage: leaked_paths.py STRING... -- FILE...", file=sys.stderr)
        return 2
    split = arguments.index("--")
    strings = [s for s in arguments[:split] if s]
    files = arguments[split + 1:]
    if not strings or not files:
        print("usage: leaked_paths.py STRING... -- FILE...", file=sys.stderr)
        return 2
    needles = [(s, s.encode("utf-8"), s.encode("utf-16-le")) for s in strings]
    found = False
    for name in files:
        try:
            with open(name, "rb") as file:
                data = file.read()
        except OSError as error:
            print(f"{name}: {error.strerror}", file=sys.stderr)
            return 2
        for text, narrow, wide in needles:
            if narrow in data or wide in data:
                print(f"{name}: {text}")
                found = True
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
