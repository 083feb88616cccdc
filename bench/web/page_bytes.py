#!/usr/bin/env python3
"""Where the page's bytes go: its parts (the first frame's markup, style and
picture; the other markup; the program's script; its WebAssembly by section,
and the code by library), each whole and gzipped on its own.

    page_bytes.py PAGE.html PROGRAM.js.symbols
"""
import base64
import gzip
import re
import sys
import zlib

page_path, symbols_path = sys.argv[1:]
page = open(page_path, encoding="ascii").read()


def leb(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def library(name):
    """Which part of the build a function is from, by its name (demangled,
    blanks and parentheses escaped, as emscripten's symbol map has them)."""
    if "\\28" in name:  # C++
        if name.startswith(("std::", "operator\\20new", "operator\\20delete")) or re.search(r"__cxxabiv1|abi::|__cxa_", name):
            return "C++ library and exceptions"
        return "the program and the layer"
    if name.startswith(("vcl_", "main")):
        return "the program and the layer"
    if re.search(r"jpeg|^j(init|div|copy|round|zero)|_mcu|idct|upsample|quantiz|cmap|huff|_convert$|^(h2v[12]|ycc|rgb|gray)|marker|get_(sos|sof|dht|dqt|dri|app)|decompress|^(start|finish)_(pass|input|output)|^process_data|realize_virt|alloc_|free_pool|smooth|^(read|next|skip|first)_|^(examine_app|get_interesting)|^(prepare|set_)|^(output|consume|post_process|sep_upsample|int_upsample|fullsize|noop|color_quantize|quantize|prescan|select_colors|update_box|median_cut|find_|fill_|compute_|pass2|init_|reset_|finish_|start_)", name):
        return "libjpeg-turbo"
    if re.search(r"__cxa|__gxx|_Unwind|__cxxabi", name):
        return "C++ library and exceptions"
    return "C library (musl, emmalloc, compiler runtime)"


# The WebAssembly's sections, and its functions' bodies by library.
held = re.search(r'<script type="application/zlib" id="vcl-program"[^>]*>([^<]*)</script>', page).group(1)
program = zlib.decompress(base64.b64decode(held))
names = {}
for line in open(symbols_path, encoding="utf-8"):
    index, _, name = line.rstrip("\n").partition(":")
    names[int(index)] = name
sections = {}
code = {}
data_section = b""
imported = 0
at = 8
while at < len(program):
    kind = program[at]
    size, start = leb(program, at + 1)
    end = start + size
    label = {1: "types", 2: "imports", 3: "functions", 7: "exports", 9: "elements", 10: "code", 11: "data"}.get(kind, "other")
    sections[label] = sections.get(label, 0) + (end - at)
    if kind == 2:
        count, cursor = leb(program, start)
        for _ in range(count):
            for _ in range(2):
                length, cursor = leb(program, cursor)
                cursor += length
            what = program[cursor]
            cursor += 1
            if what == 0:
                imported += 1
                _, cursor = leb(program, cursor)
            elif what == 1:
                cursor += 1
                flags, cursor = leb(program, cursor)
                _, cursor = leb(program, cursor)
                if flags & 1:
                    _, cursor = leb(program, cursor)
            elif what == 2:
                flags, cursor = leb(program, cursor)
                _, cursor = leb(program, cursor)
                if flags & 1:
                    _, cursor = leb(program, cursor)
            elif what == 3:
                cursor += 2
            elif what == 4:
                cursor += 1
                _, cursor = leb(program, cursor)
    if kind == 11:
        data_section = program[start:end]
    if kind == 10:
        count, cursor = leb(program, start)
        for number in range(count):
            body, after = leb(program, cursor)
            part = library(names.get(imported + number, ""))
            code.setdefault(part, bytearray()).extend(program[cursor:after + body])
            cursor = after + body
    at = end

# The page's own parts.
first_frame_end = page.find("</script>", page.find('<div role="dialog" class="vcl-form"')) + len("</script>")
module_at = page.index('<script type="application/zlib" id="vcl-program"')
script = re.search(r'<script type="text/plain" id="vcl-script">(.*?)</script>', page, re.S)
picture = re.search(r"data:image/jpeg;base64,[A-Za-z0-9+/=]*", page)
parts = [
    ("first frame: style and markup, less the picture", page[:first_frame_end].replace(picture.group(0), "") if picture else page[:first_frame_end]),
    ("first frame: the picture, as base64", picture.group(0) if picture else ""),
    ("other markup and start.js", page[first_frame_end:module_at] + page[script.end():]),
    ("the program's script", script.group(1)),
    ("the program's WebAssembly, deflated, as base64", held),
]


def row(name, data):
    data = data.encode("ascii") if isinstance(data, str) else bytes(data)
    print(f"{name:58} {len(data) / 1024:9.1f} {len(gzip.compress(data, 9)) / 1024:11.1f}")


print(f"{'part':58} {'KB':>9} {'gzipped KB':>11}")
row("the whole page", page)
for name, data in parts:
    row("  " + name, data)
print(f"{'the WebAssembly, raw, by section and library':58}")
for label, size in sorted(sections.items(), key=lambda item: -item[1]):
    if label == "code":
        row("  code", b"".join(code.values()))
        for part, data in sorted(code.items(), key=lambda item: -len(item[1])):
            row("    " + part, data)
    elif label == "data":
        row("  data: the description, with its picture and icons; tables", data_section)
    else:
        print(f"{'  ' + label:58} {size / 1024:9.1f}")
