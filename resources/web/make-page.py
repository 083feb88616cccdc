#!/usr/bin/env python3
"""Writes the one self-contained page: the shell with the program's script and,
in an element of its own, its WebAssembly deflated and in base64, both run by
START.js once the first frame is on the screen; with a first frame, the
window's markup and the script that keeps it until the program runs, at the
start of the body, ahead of all that.

    make-page.py OUT.html SHELL.html PROGRAM.js PROGRAM.wasm START.js [FIRST-FRAME.html FIRST-FRAME.js]

FIRST-FRAME.html is what first-frame.py took from the program's own page: a
<title> line, then the window's markup.

The page is written in ASCII alone, its other characters as references: the
browser then decodes and scans its half megabyte several times faster than
it does text with Russian in it.
"""
import base64
import re
import sys
import zlib


def html_ascii(text):
    """HTML's text and attributes, with character references."""
    return "".join(c if c.isascii() else f"&#x{ord(c):X};" for c in text)


def script_ascii(text):
    """JavaScript, with \\u escapes, which mean the same in strings, comments
    and names alike; past the BMP, as surrogate pairs, which only strings and
    comments take (the program's names are ASCII)."""
    def escape(c):
        code = ord(c)
        if code < 0x80:
            return c
        if code > 0xFFFF:
            code -= 0x10000
            return f"\\u{0xD800 + (code >> 10):04x}\\u{0xDC00 + (code & 0x3FF):04x}"
        return f"\\u{code:04x}"
    return "".join(escape(c) for c in text)


def script(path):
    text = open(path, encoding="utf-8").read()
    if "</script" in text.lower():
        sys.exit(f"{path}: would end its <script> element early")
    return script_ascii(text)


def one(text, mark, path):
    if text.count(mark) != 1:
        sys.exit(f"{path}: no single {mark} to replace")
    return text.split(mark)


out, shell_path, script_path, wasm_path, start_path, *first_frame = sys.argv[1:]
shell = open(shell_path, encoding="utf-8").read()
wasm = open(wasm_path, "rb").read()
program = base64.b64encode(zlib.compress(wasm, 9)).decode("ascii")
for match in re.finditer(r"<(style|script)\b.*?</\1>", shell, re.S | re.I):
    if not match.group(0).isascii():
        sys.exit(f"{shell_path}: no character references work in a <{match.group(1)}> of the shell")
head, rest = one(shell, "{{{ FIRST FRAME }}}", shell_path)
before, after = one(rest, "{{{ SCRIPT }}}", shell_path)
window = ""
if first_frame:
    markup_path, keeper_path = first_frame
    title, window = open(markup_path, encoding="utf-8").read().split("\n", 1)
    head = re.sub(r"<title>.*?</title>", lambda _: title, head, count=1, flags=re.S)
    window = f"{window.strip()}\n<script>\n{script(keeper_path)}</script>\n"
# Not script types: the parser hands their text over without compiling it;
# start.js runs the program's script after the first frame. Its functions
# nearly all run as the page starts: told so, V8 compiles them with the
# script rather than one by one as each is first called.
page = (html_ascii(head) + html_ascii(window) + html_ascii(before) +
        f'<script type="application/zlib" id="vcl-program" data-size="{len(wasm)}">{program}</script>\n'
        f'<script type="text/plain" id="vcl-script">\n//# allFunctionsCalledOnLoad\n{script(script_path)}</script>\n'
        f"<script>\n{script(start_path)}</script>" + html_ascii(after))
open(out, "w", encoding="ascii").write(page)
