#!/usr/bin/env python3
# Reads the ground and the ink of text areas from pixels_of's colour counts, and their WCAG 2.x contrast.
# Usage: pixels_of <id> <area>... | ink_contrast.py [ground...]
# For each line of "rrggbb:count" words (commonest first) prints "ground ink ratio": the ground
# is the one given for that line, in order (rrggbb), or the area's commonest colour where none
# or "commonest" is given; the ink is, of the other colours that each cover a tenth or
# more of the pixels off the ground, the one that stands out most from it, since antialiased
# edges blend the ink into the ground. An area without such a colour prints "ground none 1.00".
# Other scripts import ratio.
import sys


def luminance(colour):
    def linear(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (int(colour[i:i + 2], 16) for i in (0, 2, 4))
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)


def ratio(one, other):
    a, b = luminance(one), luminance(other)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def main():
    grounds = sys.argv[1:]
    for number, line in enumerate(sys.stdin):
        counts = [(word.split(":")[0], int(word.split(":")[1])) for word in line.split()]
        if not counts:
            sys.exit("an empty area")
        given = grounds[number] if number < len(grounds) else "commonest"
        ground = counts[0][0] if given == "commonest" else given
        rest = [(c, n) for c, n in counts if c != ground]
        off_ground = sum(n for _, n in rest)
        candidates = [c for c, n in rest if off_ground and n * 10 >= off_ground]
        if not candidates:
            print(f"{ground} none 1.00")
            continue
        ink = max(candidates, key=lambda c: ratio(c, ground))
        print(f"{ground} {ink} {ratio(ink, ground):.2f}")


if __name__ == "__main__":
    main()
