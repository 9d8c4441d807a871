#!/usr/bin/env python3
# Prints the colours of pixels of an X window dump (xwd -silent), as rrggbb, one a line.
# Usage: xwd -silent -id <window> | xwd_pixels.py x,y [x,y ...]
import struct
import sys

data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bytes_per_line, masks, colours = fields[7], fields[12], fields[14:17], fields[19]
pixels = data[header_size + 12 * colours:]
# The server may pad 24-bit pixels to 32 bits whatever the header says.
step = bytes_per_line // width
order = "little" if byte_order == 0 else "big"


def channel(value, mask):
    shift = (mask & -mask).bit_length() - 1
    return (value & mask) >> shift


for point in sys.argv[1:]:
    x, y = (int(part) for part in point.split(","))
    if not (0 <= x < width and 0 <= y < height):
        sys.exit(f"{point} lies outside the {width} x {height} dump")
    offset = y * bytes_per_line + x * step
    value = int.from_bytes(pixels[offset:offset + step], order)
    print("%02x%02x%02x" % tuple(channel(value, mask) for mask in masks))
