#!/usr/bin/env python3
"""Draws mzq.ico, the icon of mzq.exe: a small walled maze with the player
in it, at 32x32 and 16x16 pixels, as uncompressed 32-bit images that every
Windows version shows. Standard library only; the output is the same on every
run, so the committed icon can be checked against this script.

usage: make_icon.py [OUTPUT]   (default: mzq.ico beside this script)
"""
import os
import struct
import sys

# One character per maze cell: wall, floor, the player, the key, the way out.
MAZE = [
    "########",
    "#@..#..#",
    "#.#.#.##",
    "#.#...k#",
    "#.####.#",
    "#....#.#",
    "##.#...o",
    "########",
]

# Colours as red, green, blue, in the console's palette on its black ground.
COLOURS = {
    "#": (0x3A, 0x96, 0xDD),  # the walls: bright blue
    ".": (0x0C, 0x0C, 0x0C),  # the floor: black
    "@": (0xF9, 0xF1, 0xA5),  # the player: bright yellow
    "k": (0xE7, 0x48, 0x56),  # the key: bright red
    "o": (0x16, 0xC6, 0x0C),  # the way out: bright green
}


def pixels(size):
    """Rows of (r, g, b) from the top, each maze cell size/8 pixels square;
    the player, the key and the way out leave a one-pixel floor border at 32."""
    cell = size // len(MAZE)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            ch = MAZE[y // cell][x // cell]
            inner = cell > 2 and (y % cell in (0, cell - 1) or x % cell in (0, cell - 1))
            if ch in "@ko" and inner:
                ch = "."
            row.append(COLOURS[ch])
        rows.append(row)
    return rows


def image(size):
    """One icon image: a BITMAPINFOHEADER with the doubled height that icons
    use, the BGRA rows from the bottom up, then the all-opaque AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(
        bytes((b, g, r, 0xFF)) for row in reversed(pixels(size)) for (r, g, b) in row
    )
    mask_row = ((size + 31) // 32) * 4
    return header + colour + bytes(mask_row * size)


def icon(sizes):
    images = [image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "mzq.ico")
    with open(target, "wb") as f:
        f.write(icon([32, 16]))


if __name__ == "__main__":
    main()
