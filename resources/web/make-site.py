#!/usr/bin/env python3
"""Writes the folder to publish on a static host, from which the page installs
as an app and opens offline: the page as index.html, with its web app
manifest linked and its service worker registered; the manifest; the worker,
versioned by a digest of the files it keeps; the icons.

    make-site.py OUT-FOLDER PAGE.html SERVICE-WORKER.js ICON-192.png ICON-512.png
"""
import hashlib
import json
import re
import shutil
import sys
from pathlib import Path

out, page_path, worker_path, icon_192, icon_512 = sys.argv[1:]
out = Path(out)
if out.exists():
    shutil.rmtree(out)
(out / "icons").mkdir(parents=True)
shutil.copyfile(icon_192, out / "icons" / "branching-192.png")
shutil.copyfile(icon_512, out / "icons" / "branching-512.png")

page = Path(page_path).read_text(encoding="ascii")
title = re.search(r"<title>(.*?)</title>", page, re.S).group(1)
description = re.search(r'<meta name="description" content="([^"]*)"', page).group(1)


def text(html):
    """HTML's character references, back to the characters."""
    return re.sub(r"&#x([0-9A-Fa-f]+);", lambda match: chr(int(match.group(1), 16)), html)


manifest = {
    "name": text(title),
    "short_name": "Ветвления",
    "description": text(description),
    "lang": "ru",
    "dir": "ltr",
    "start_url": "./",
    "scope": "./",
    "id": "./",
    "display": "standalone",
    "background_color": "#6b7f94",
    "theme_color": "#dde3ea",
    "icons": [
        {"src": "icons/branching-192.png", "sizes": "192x192", "type": "image/png"},
        {"src": "icons/branching-512.png", "sizes": "512x512", "type": "image/png"},
    ],
}
(out / "manifest.webmanifest").write_text(json.dumps(manifest, ensure_ascii=False, indent=2) + "\n", encoding="utf-8")

# Linked from the page's head; the worker registered once the page has
# loaded, so that its download waits for the program's start.
head = ('<link rel="manifest" href="manifest.webmanifest">\n'
        '<link rel="apple-touch-icon" href="icons/branching-192.png">\n'
        '<meta name="theme-color" content="#dde3ea">\n')
register = ("<script>\nif ('serviceWorker' in navigator)\n"
            "    addEventListener('load', function () { navigator.serviceWorker.register('service-worker.js'); });\n"
            "</script>\n")
if page.count("</title>\n") != 1 or page.count("</body>") != 1:
    sys.exit(f"{page_path}: no single </title> and </body> to add to")
page = page.replace("</title>\n", "</title>\n" + head, 1).replace("</body>", register + "</body>", 1)
(out / "index.html").write_text(page, encoding="ascii")

files = ["./", "manifest.webmanifest", "icons/branching-192.png", "icons/branching-512.png"]
digest = hashlib.sha256()
for file in ["index.html"] + files[1:]:
    digest.update((out / file).read_bytes())
worker = Path(worker_path).read_text(encoding="utf-8")
worker = worker.replace("{{{ VERSION }}}", "branching-" + digest.hexdigest()[:16]).replace("{{{ FILES }}}", json.dumps(files))
(out / "service-worker.js").write_text(worker, encoding="utf-8")
