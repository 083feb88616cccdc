#!/usr/bin/env python3
"""Draws the program's icon, a cluster of blue high-rise buildings with lit
yellow windows: as a 32 x 32 XPM of at most 16 colours with transparency for
the window, the same pixels as the menu's 32-pixel PNG, and the same motif
drawn smoothly as a scalable SVG, from which the 64, 128, 192, 256 and 512 pixel PNGs
are rendered (with rsvg-convert, Debian's librsvg2-bin).

Run from anywhere: python3 resources/make-icon.py
(writes resources/branching.xpm, resources/branching-64.xpm,
resources/icons/branching.svg and resources/icons/branching-SIZE.png)
"""
import struct
import subprocess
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


def svg():
    """The buildings of the pixel art on a 256 grid (8 units a pixel), with
    rounded roofs' edges, a lit and a shaded face, and panes in rows."""
    unit = 8
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
             "<title>Ветвления</title>",
             '<defs><linearGradient id="lit" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#5A95EA"/><stop offset="1" stop-color="#2F6BD0"/></linearGradient>'
             '<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">'
             '<stop offset="0" stop-color="#2A5DB8"/><stop offset="1" stop-color="#163F8C"/></linearGradient></defs>']
    for left, width, top in BUILDINGS:
        x, y, w, h = left * unit, top * unit, width * unit, (SIZE - top) * unit
        split = (left + width * 2 // 3) * unit
        parts.append(f'<rect x="{x + 3}" y="{y + 3}" width="{w - 6}" height="{h - 3}" rx="6" fill="url(#lit)" '
                     f'stroke="{PALETTE["k"]}" stroke-width="6"/>')
        parts.append(f'<rect x="{split}" y="{y + 6}" width="{x + w - 6 - split}" height="{h - 6}" fill="url(#shade)"/>')
        parts.append(f'<rect x="{x + 6}" y="{y + 6}" width="{w - 12}" height="{unit}" fill="{PALETTE["l"]}"/>')
        for row, wy in enumerate(range(top + 3, SIZE - 3, 3)):
            for column, wx in enumerate(range(left + 2, left + width - 2, 3)):
                lit = (row * 3 + column * 5 + left) % 4 != 0
                colour = PALETTE["y"] if lit else PALETTE["g"]
                pane = 2 * unit if wx + 1 < left + width - 1 else unit
                parts.append(f'<rect x="{wx * unit + 1}" y="{wy * unit - 2}" width="{pane - 2}" height="{unit + 4}" '
                             f'rx="2" fill="{colour}"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def read_png(path):
    """The RGBA rows of an 8-bit RGBA PNG such as rsvg-convert writes."""
    data = Path(path).read_bytes()
    at, idat, width, height = 8, b"", 0, 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 6), "8-bit RGBA expected"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw, stride, rows, previous = zlib.decompress(idat), width * 4, [], bytes(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, rows


def large_xpm(png_path, name):
    """A rendering as XPM, which Qt reads without its image plugins: colours to
    four bits a channel, pixels under half opaque transparent."""
    width, rows = read_png(png_path)
    keys, pixels = {"None": "  "}, []
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    for row in rows:
        line = ""
        for x in range(width):
            r, g, b, a = row[x * 4:x * 4 + 4]
            colour = "None" if a < 128 else "#%02X%02X%02X" % tuple(round(c / 17) * 17 for c in (r, g, b))
            if colour not in keys:
                n = len(keys) - 1
                keys[colour] = alphabet[n // len(alphabet)] + alphabet[n % len(alphabet)]
            line += keys[colour]
        pixels.append(line)
    lines = ["/* XPM */", f"static const char *{name}[] = {{", f'"{width} {len(rows)} {len(keys)} 2",']
    lines += [f'"{key} c {colour}",' for colour, key in keys.items()]
    lines += [f'"{line}"' + ("," if y < len(pixels) - 1 else "") for y, line in enumerate(pixels)]
    lines.append("};")
    return "\n".join(lines) + "\n"


def main():
    pixels = draw()
    lines = ["/* XPM */", "static const char *branching[] = {",
             f'"{SIZE} {SIZE} {len(PALETTE)} 1",']
    lines += [f'"{key} c {colour}",' for key, colour in PALETTE.items()]
    lines += [f'"{"".join(row)}"' + ("," if y < SIZE - 1 else "") for y, row in enumerate(pixels)]
    lines.append("};")
    here = Path(__file__).resolve().parent
    (here / "branching.xpm").write_text("\n".join(lines) + "\n", encoding="ascii")
    icons = here / "icons"
    icons.mkdir(exist_ok=True)
    (icons / f"branching-{SIZE}.png").write_bytes(png(pixels, 1))
    (icons / "branching.svg").write_text(svg(), encoding="utf-8")
    # 192 and 512 for the page installed as an app (its manifest).
    for size in (64, 128, 192, 256, 512):
        subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", str(icons / f"branching-{size}.png"),
                        str(icons / "branching.svg")], check=True)
    # The window's icon on a screen scaled by 1.5 or more.
    (here / "branching-64.xpm").write_text(large_xpm(icons / "branching-64.png", "branching_64"), encoding="ascii")


if __name__ == "__main__":
    main()
