#!/usr/bin/env python3
"""Zips the Windows folder the same way every time: entries in name order, dated at SOURCE_DATE_EPOCH, with fixed attributes and no owner."""
# Usage: SOURCE_DATE_EPOCH=<seconds> make_zip.py <folder> <zip>
# The zip holds the folder itself, so that unpacking it anywhere gives one folder. Nothing of
# the machine that made it goes in: neither file dates, owners, permissions, the time zone nor
# the order in which the file system lists a folder.
import os
import sys
import time
import zipfile


def main():
    if len(sys.argv) != 3 or not os.environ.get("SOURCE_DATE_EPOCH", "").isdigit():
        sys.exit("usage: SOURCE_DATE_EPOCH=<seconds> make_zip.py <folder> <zip>")
    folder, output = (os.path.abspath(path) for path in sys.argv[1:])
    if not os.path.isdir(folder):
        sys.exit(f"make_zip.py: {folder} is no folder")
    # Zip dates are wall-clock times of no zone, from 1980 on: the date is written as in UTC.
    date = max(time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6], (1980, 1, 1, 0, 0, 0))

    parent = os.path.dirname(folder)
    entries = []
    for path, folders, files in os.walk(folder):
        name = os.path.relpath(path, parent).replace(os.sep, "/")
        entries.append((name + "/", None))
        entries += [(f"{name}/{file}", os.path.join(path, file)) for file in files]
    entries.sort()

    partial = output + ".partial"
    with zipfile.ZipFile(partial, "w") as archive:
        for name, source in entries:
            info = zipfile.ZipInfo(name, date)
            info.create_system = 3  # Unix, so that the modes below are the ones unpacked
            if source is None:
                info.external_attr = (0o40755 << 16) | 0x10  # and the MS-DOS folder bit
                archive.writestr(info, b"")
            else:
                info.external_attr = 0o100644 << 16
                with open(source, "rb") as contents:
                    archive.writestr(info, contents.read(), zipfile.ZIP_DEFLATED, 9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
