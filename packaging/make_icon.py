#!/usr/bin/env python3
"""Draws the game's icon, a small walled maze with the player in it, for
every platform from one drawing: mzq.ico for mzq.exe (16, 32, 48 and 256
pixels: uncompressed 32-bit images that every Windows version shows, and the
256-pixel one as PNG, as Windows Vista and later read it) and the PNG icons
of the Linux desktop (48 and 256 pixels). Standard library only; the output
is the same on every run, so the committed icons can be checked against this
script.

usage: make_icon.py [DIR]   (default: the folder of this script; writes
       DIR/windows/mzq.ico, DIR/linux/mzq-48.png and DIR/linux/mzq-256.png)
"""
import os
import struct
import sys
import zlib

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
    the player, the key and the way out keep a floor border of an eighth of
    a cell (at least a pixel) from 32 pixels up."""
    cell = size // len(MAZE)
    border = max(1, cell // 8)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            ch = MAZE[y // cell][x // cell]
            edge = min(y % cell, x % cell, cell - 1 - y % cell, cell - 1 - x % cell)
            if ch in "@ko" and cell > 2 and edge < border:
                ch = "."
            row.append(COLOURS[ch])
        rows.append(row)
    return rows


def png(size):
    """A PNG image: 8-bit RGB rows, each with filter 0, compressed at level 9."""

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(c for rgb in row for c in rgb) for row in pixels(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def bitmap(size):
    """An icon image as a bitmap: a BITMAPINFOHEADER with the doubled height
    that icons use, the BGRA rows from the bottom up, then the all-opaque AND
    mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b"".join(
        bytes((b, g, r, 0xFF)) for row in reversed(pixels(size)) for (r, g, b) in row
    )
    mask_row = ((size + 31) // 32) * 4
    return header + colour + bytes(mask_row * size)


def icon(sizes):
    """An .ico file; its directory writes 256 as 0."""
    images = [png(s) if s >= 256 else bitmap(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    files = {
        os.path.join("windows", "mzq.ico"): icon([16, 32, 48, 256]),
        os.path.join("linux", "mzq-48.png"): png(48),
        os.path.join("linux", "mzq-256.png"): png(256),
    }
    for name, data in files.items():
        path = os.path.join(target, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
