#!/usr/bin/env python3
# Prints the colours of pixels of an X window dump (xwd -silent), as rrggbb, one line for each point or area asked.
# Usage: xwd -silent -id <window> | xwd_pixels.py x,y|x,y,w,h [...]
# A point x,y prints its colour; an area x,y,w,h prints how many of its pixels have each
# colour, as rrggbb:count words, the commonest first. Other scripts import XwdDump.
import collections
import struct
import sys


class XwdDump:
    """The pixels of one dump, read as rrggbb colours."""

    def __init__(self, data):
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, self.bytes_per_line, self.masks, colours = fields[7], fields[12], fields[14:17], fields[19]
        self.pixels = data[header_size + 12 * colours:]
        # The server may pad 24-bit pixels to 32 bits whatever the header says.
        self.step = self.bytes_per_line // self.width
        self.order = "little" if byte_order == 0 else "big"

    @staticmethod
    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def colour(self, x, y):
        offset = y * self.bytes_per_line + x * self.step
        value = int.from_bytes(self.pixels[offset:offset + self.step], self.order)
        return "%02x%02x%02x" % tuple(self.channel(value, mask) for mask in self.masks)


def main():
    dump = XwdDump(sys.stdin.buffer.read())
    for request in sys.argv[1:]:
        numbers = [int(part) for part in request.split(",")]
        area = len(numbers) == 4
        if area:
            x, y, w, h = numbers
        elif len(numbers) == 2:
            (x, y), w, h = numbers, 1, 1
        else:
            sys.exit(f"{request} is neither a point x,y nor an area x,y,w,h")
        if not (w >= 1 and h >= 1 and 0 <= x and x + w <= dump.width and 0 <= y and y + h <= dump.height):
            sys.exit(f"{request} lies outside the {dump.width} x {dump.height} dump")
        if not area:
            print(dump.colour(x, y))
            continue
        counts = collections.Counter(dump.colour(i, j) for j in range(y, y + h) for i in range(x, x + w))
        print(" ".join(f"{c}:{n}" for c, n in counts.most_common()))


if __name__ == "__main__":
    main()
