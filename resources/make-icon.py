#!/usr/bin/env python3
"""Draws the program's icon, a cluster of blue high-rise buildings with lit
yellow windows, as a 32 x 32 XPM of at most 16 colours with transparency, and
the same picture as PNGs of 32, 64, 128 and 256 pixels, each pixel a square
block, so the larger sizes stay sharp.

Run from anywhere: python3 resources/make-icon.py
(writes resources/branching.xpm and resources/icons/branching-SIZE.png)
"""
import struct
import zlib
from pathlib import Path

SIZE = 32
PALETTE = {
    " ": "None",     # transparent
    "k": "#10204A",  # outline
    "d": "#1E4FA8",  # blue, shaded side
    "b": "#3A7BE0",  # blue, lit side
    "l": "#7FB2F5",  # blue, roof light
    "y": "#FFD93B",  # lit window
    "o": "#E0A010",  # lit window, shade
    "g": "#2A3E66",  # dark window
}

# Buildings: left, width, top; they stand on the bottom row, back to front.
BUILDINGS = [(14, 10, 2), (2, 9, 9), (22, 9, 12), (9, 8, 15)]


def draw():
    pixels = [[" "] * SIZE for _ in range(SIZE)]
    for left, width, top in BUILDINGS:
        right, bottom = left + width - 1, SIZE - 1
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                edge = x in (left, right) or y in (top, bottom)
                shade = "d" if x >= left + width * 2 // 3 else "b"
                pixels[y][x] = "k" if edge else ("l" if y == top + 1 else shade)
        # Windows: two-pixel-wide panes in rows, some lit, in a fixed pattern.
        for row, y in enumerate(range(top + 3, bottom - 2, 3)):
            for column, x in enumerate(range(left + 2, right - 1, 3)):
                lit = (row * 3 + column * 5 + left) % 4 != 0
                pixels[y][x] = "y" if lit else "g"
                if x + 1 < right:
                    pixels[y][x + 1] = "o" if lit else "g"
    return pixels


def rgba(key):
    colour = PALETTE[key]
    if colour == "None":
        return b"\x00\x00\x00\x00"
    return bytes.fromhex(colour[1:]) + b"\xff"


def png(pixels, scale):
    size = SIZE * scale
    rows = b"".join(b"\x00" + b"".join(rgba(key) * scale for key in row) for row in pixels for _ in range(scale))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def main():
    pixels = draw()
    lines = ["/* XPM */", "static const char *branching[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{key} c {colour}",' for key, colour in PALETTE.items()]
    lines += [f'"{"".join(row)}"' + ("," if y < SIZE - 1 else "") for y, row in enumerate(pixels)]
    lines.append("};")
    here = Path(__file__).resolve().parent
    (here / "branching.xpm").write_text("\n".join(lines) + "\n", encoding="ascii")
    (here / "icons").mkdir(exist_ok=True)
    for scale in (1, 2, 4, 8):
        (here / "icons" / f"branching-{SIZE * scale}.png").write_bytes(png(pixels, scale))


if __name__ == "__main__":
    main()
