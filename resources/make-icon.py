#!/usr/bin/env python3
"""Draws the program's icon, a cluster of blue high-rise buildings with lit
yellow windows, as a 32 x 32 XPM of at most 16 colours with transparency.

Run from anywhere: python3 resources/make-icon.py  (writes resources/branching.xpm)
"""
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


def main():
    pixels = draw()
    lines = ["/* XPM */", "static const char *branching[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{key} c {colour}",' for key, colour in PALETTE.items()]
    lines += [f'"{"".join(row)}"' + ("," if y < SIZE - 1 else "") for y, row in enumerate(pixels)]
    lines.append("};")
    target = Path(__file__).resolve().parent / "branching.xpm"
    target.write_text("\n".join(lines) + "\n", encoding="ascii")


if __name__ == "__main__":
    main()
