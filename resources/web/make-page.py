#!/usr/bin/env python3
"""Writes the one self-contained page: the shell with the program's script and,
in an element of its own, its WebAssembly as base64.

    make-page.py OUT.html SHELL.html PROGRAM.js PROGRAM.wasm
"""
import base64
import sys

out, shell_path, script_path, wasm_path = sys.argv[1:]
shell = open(shell_path, encoding="utf-8").read()
script = open(script_path, encoding="utf-8").read()
program = base64.b64encode(open(wasm_path, "rb").read()).decode("ascii")
if shell.count("{{{ SCRIPT }}}") != 1:
    sys.exit(f"{shell_path}: no single {{{{{{ SCRIPT }}}}}} to replace")
if "</script" in script.lower():
    sys.exit(f"{script_path}: would end its <script> element early")
# Not a script type: the parser hands its text over without compiling it.
page = shell.replace("{{{ SCRIPT }}}",
                     f'<script type="application/wasm" id="vcl-program">{program}</script>\n'
                     f"<script>\n{script}</script>")
open(out, "w", encoding="utf-8").write(page)
