#!/usr/bin/env python3
# Measures a keyboard focus indicator from two X window dumps, before and after the focus came to a control, pixel for pixel.
# Usage: focus_contrast.py <before.xwd> <after.xwd> <control x,y,w,h> <control it left x,y,w,h> <scale>
# Prints "contrasting required elsewhere": how many pixels near the control (within the
# ring's three pixels and one more, at the window's scale) changed by 3:1 or more (WCAG
# 2.2's focus appearance), the area of a line two pixels thick around the control at that
# scale, and how many pixels changed away from both controls, which must be none.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ink_contrast import ratio  # noqa: E402
from xwd_pixels import XwdDump  # noqa: E402


def area(text):
    x, y, w, h = (int(part) for part in text.split(","))
    return x, y, w, h


def around(box, reach):
    x, y, w, h = box
    return x - reach, y - reach, w + 2 * reach, h + 2 * reach


def inside(box, i, j):
    x, y, w, h = box
    return x <= i < x + w and y <= j < y + h


with open(sys.argv[1], "rb") as one, open(sys.argv[2], "rb") as other:
    before, after = XwdDump(one.read()), XwdDump(other.read())
if (before.width, before.height) != (after.width, after.height):
    sys.exit(f"the dumps differ in size: {before.width}x{before.height} and {after.width}x{after.height}")
control, left, scale = area(sys.argv[3]), area(sys.argv[4]), float(sys.argv[5])
reach = math.ceil(3 * scale) + 1
target, former = around(control, reach), around(left, reach)
contrasting = elsewhere = 0
# Only the rows and pixels whose bytes differ are turned into colours: a focus move changes
# a few hundred of the window's pixels, and reading every one took seconds a dump.
step, row_bytes = after.step, after.width * after.step
for j in range(after.height):
    start = j * after.bytes_per_line
    now_row, then_row = after.pixels[start:start + row_bytes], before.pixels[start:start + row_bytes]
    if now_row == then_row:
        continue
    for i in range(after.width):
        if now_row[i * step:(i + 1) * step] == then_row[i * step:(i + 1) * step]:
            continue
        now, then = after.colour(i, j), before.colour(i, j)
        # The bytes beyond the colour masks (a padding byte) may differ alone.
        if now == then:
            continue
        if inside(target, i, j):
            contrasting += ratio(now, then) >= 3
        elif not inside(former, i, j):
            elsewhere += 1
required = round(2 * scale) * 2 * (control[2] + control[3])
print(contrasting, required, elsewhere)
