"""What the tests that drive the real window over AT-SPI share: finding the
program on the accessibility bus, its controls, and xdotool and xclip."""
import subprocess
import time

import pyatspi
from gi.repository import GLib


def run(*command, stdin=None):
    subprocess.run(command, input=stdin, check=True, stdout=subprocess.DEVNULL)


def wait_for(condition, what, seconds=10.0, or_else="fail"):
    """Polls condition, letting AT-SPI events in, until it gives a true value.
    On time-out it fails the test, or with or_else="return" gives the last value."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        value = condition()
        if value or time.monotonic() >= deadline:
            break
        time.sleep(0.01)
    if value or or_else == "return":
        return value
    raise SystemExit(f"FAILED: timed out waiting for {what}")


def bind_keysyms(*names):
    """Gives each keysym that the X server's key map lacks a free keycode of its
    own. xdotool would otherwise type it by remapping a spare keycode for a
    moment, and a slow client can read the key under the map restored."""
    table = subprocess.run(["xmodmap", "-pke"], check=True, capture_output=True, text=True).stdout
    mapped = set(table.split())
    free = [line.split()[1] for line in table.splitlines() if line.split()[2:] == ["="]]
    for name in names:
        if name not in mapped:
            run("xmodmap", "-e", f"keycode {free.pop()} = {name}")


def application(name="branching"):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == name:
            return app
    return None


def by_role(window):
    """The window's accessible objects by role name, in tree order."""
    found = {}

    def walk(node):
        for child in node:
            if child is None:
                continue
            found.setdefault(child.getRoleName(), []).append(child)
            walk(child)

    walk(window)
    return found


class Window:
    """The main window's controls, as a screen reader sees them."""

    def __init__(self, app):
        self.app = app
        found = wait_for(lambda: (lambda c: c if len(c.get("label", [])) == 6 else None)(by_role(app[0])),
                         "the controls")
        self.found = found
        labels = found["label"]  # creation order: Label3, Label4, Label5, Label6, Label7, Label8
        self.label6, self.label8 = labels[3], labels[5]
        self.edit3, self.edit1 = found["text"]  # Edit3 is created before Edit1
        buttons = {button.name: button for button in found["push button"]}
        self.compute, self.exit = buttons["Вычислить"], buttons["Выход"]

    def labels(self):
        return self.label8.name, self.label6.name

    def error_boxes(self):
        return [window for window in self.app if window is not None and window.getRoleName() in ("alert", "dialog")]


def centre(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def click(accessible):
    x, y = centre(accessible)
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def text_of(edit):
    text = edit.queryText()
    return text.getText(0, text.characterCount)


def focused(accessible):
    return accessible.getState().contains(pyatspi.STATE_FOCUSED)


def paste(text):
    """Puts text on the clipboard and pastes it with Ctrl+V."""
    run("xclip", "-selection", "clipboard", "-loops", "1", stdin=text.encode())
    run("xdotool", "key", "--clearmodifiers", "ctrl+v")


def box_text(box):
    texts = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            if child.getRoleName() == "label" and child.name:
                texts.append(child.name)
            walk(child)

    walk(box)
    return texts
