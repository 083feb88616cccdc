#!/usr/bin/env python3
"""Takes the page's first frame from the program itself: opens the page that
the program builds its window in (make-page.py without a first frame) in
headless Chromium, whose program writes its window, once shown, into a
<template> (dom.js, writeFirstFrame), and writes out the document's title
and that markup.

    first-frame.py OUT.html PAGE.html
"""
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

out, page = sys.argv[1:]
browser = shutil.which("chromium")
if not browser:
    sys.exit("first-frame.py: the page's first frame is built in Chromium (tools/setup web)")
with tempfile.TemporaryDirectory() as profile:
    # The window is centred in whatever the viewport is: the markup is
    # centred by its style sheet instead, so the size chosen here is no matter.
    dumped = subprocess.run(
        [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", f"--user-data-dir={profile}",
         "--window-size=800,600", "--virtual-time-budget=10000", "--dump-dom",
         pathlib.Path(page).resolve().as_uri() + "?vcl-prerender"],
        check=True, capture_output=True, text=True, encoding="utf-8", timeout=300).stdout
window = re.search(r'<template id="vcl-first-frame">(.*?)</template>', dumped, re.S)
title = re.search(r"<title>(.*?)</title>", dumped, re.S)
if not window or not title:
    sys.exit(f"first-frame.py: {page} wrote no first frame")
open(out, "w", encoding="utf-8").write(f"<title>{title.group(1)}</title>\n{window.group(1)}\n")
