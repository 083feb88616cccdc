#!/usr/bin/env python3
"""Writes UnicodeTables.h: the code point ranges of the categories that do not
show as themselves in a sentence, and of the decimal digits, from Python's
Unicode database. Python 3.11 has Unicode 14, the version of Qt 6.4's tables,
which unicode_test holds the result to."""
import os
import sys
import unicodedata

HIDDEN = {"Cc", "Cf", "Cs", "Cn", "Co", "Zl", "Zp", "Zs"}


def ranges(predicate):
    result, start = [], None
    for c in range(0x110000 + 1):
        inside = c <= 0x10FFFF and predicate(c)
        if inside and start is None:
            start = c
        elif not inside and start is not None:
            result.append((start, c - 1))
            start = None
    return result


hidden = ranges(lambda c: unicodedata.category(chr(c)) in HIDDEN)
# Digits come in runs of ten from zero; each run is given by its zero.
zeros = [c for c in range(0x80, 0x110000)
         if unicodedata.category(chr(c)) == "Nd" and unicodedata.decimal(chr(c)) == 0]
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "UnicodeTables.h")
with open(out, "w") as f:
    f.write("#pragma once\n\n")
    f.write(f"// Made by make-unicode-tables.py from Unicode {unicodedata.unidata_version}.\n\n")
    f.write("#include <cstdint>\n\nnamespace vcl::unicode {\n\n")
    f.write("struct Range {\n    char32_t first;\n    char32_t last;\n};\n\n")
    f.write("// Controls, formats, surrogates, unassigned, private use, line, paragraph and space separators.\n")
    f.write("inline constexpr Range hidden[] = {\n")
    for a, b in hidden:
        f.write(f"    {{0x{a:X}, 0x{b:X}}},\n")
    f.write("};\n\n// The zero of each run of ten decimal digits beyond ASCII.\n")
    f.write("inline constexpr char32_t digitZeros[] = {\n")
    for i in range(0, len(zeros), 8):
        f.write("    " + ", ".join(f"0x{z:X}" for z in zeros[i:i + 8]) + ",\n")
    f.write("};\n\n} // namespace vcl::unicode\n")
print(f"{out}: {len(hidden)} hidden ranges, {len(zeros)} digit runs", file=sys.stderr)
