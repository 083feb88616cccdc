"""The keyboard, the clipboard and a screen reader's queries, on the real
program in a real X session: Return on the focused «Вычислить» computes, a
multi-line clipboard pastes its first line, the keypad's decimal key types a
comma, the result is announced to the screen reader without the focus moving,
every text query of an edit answers, and Return on «Выход» ends the program
with 0. Run by atspi-session.sh.

    desktop_use.py PROGRAM
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_window import (Window, application, bind_keysyms, box_text, focused, paste, run, text_of,  # noqa: E402
                          wait_for)

# A query that hangs the program must fail the test, not stall it for 25 s.
Atspi.set_timeout(2000, 2000)

failures = 0
passed = 0


def check(what, ok, detail=""):
    global failures, passed
    if ok:
        passed += 1
        print(f"ok: {what}")
    else:
        failures += 1
        print(f"FAILED: {what} {detail}")


# Notifications that appear, as a screen reader is told of them.
notifications = []


def on_showing(event):
    if event.detail1 and event.source.getRoleName() == "notification":
        notifications.append(event.source.name)


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

# Every key typed below, in the server's map before the program reads it.
bind_keysyms("Tab", "Return", "KP_Enter", "KP_1", "KP_5", "KP_Decimal", "KP_Separator", "Delete")

process = subprocess.Popen([sys.argv[1]], env=dict(os.environ, LC_ALL="ru_RU.UTF-8",
                                                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
window = Window(wait_for(application, "the program on the accessibility bus"))
run("xdotool", "search", "--sync", "--onlyvisible", "--pid", str(process.pid), "--class", "branching",
    "windowfocus", "--sync")
wait_for(lambda: focused(window.edit3), "the φ field to have the focus")


def key(*names):
    run("xdotool", "key", "--clearmodifiers", *names)


# Tab to «Вычислить», Return: it computes, and the screen reader is told the
# result while the focus stays on the button.
key("Tab")
wait_for(lambda: focused(window.compute), "«Вычислить» to have the focus")
key("Return")
got = wait_for(lambda: window.labels() if window.labels() != ("...", "...") else None, "the labels", 5)
check("Return on the focused «Вычислить» computes", got == ("1", "2,9739"), got)
wait_for(lambda: notifications, "the announcement", 5)
check("the screen reader is told the result", notifications == ["Номер ветви 1, Ответ: rez 2,9739"], notifications)
check("the focus stays on «Вычислить»", focused(window.compute))

# A spreadsheet cell on the clipboard: its line break never reaches the field.
key("shift+Tab")
wait_for(lambda: focused(window.edit3), "the φ field to have the focus")
key("ctrl+a")
paste("6\r\n")
wait_for(lambda: text_of(window.edit3) != "1,3", "the paste")
check("a pasted cell keeps its first line", text_of(window.edit3) == "6", repr(text_of(window.edit3)))
key("Tab", "KP_Enter")
got = wait_for(lambda: window.labels() if window.labels()[0] == "2" else None, "the labels", 5)
check("the keypad's Enter on «Вычислить» computes the pasted number", got == ("2", "4,2341"), got)

# The keypad's decimal key types the comma, whichever keysym the layout sends.
key("shift+Tab")
wait_for(lambda: focused(window.edit3), "the φ field to have the focus")
key("ctrl+a", "KP_1", "KP_Decimal", "KP_5", "KP_Separator")
wait_for(lambda: len(text_of(window.edit3)) == 4, "the keypad's keys")
check("KP_Decimal and KP_Separator type the comma", text_of(window.edit3) == "1,5,", repr(text_of(window.edit3)))

# Every text query of a screen reader answers, at every offset and boundary.
key("ctrl+a")
paste("1 234,5 ab. Cd")
wait_for(lambda: text_of(window.edit3) == "1 234,5 ab. Cd", "the text")
text = window.edit3.queryText()
slowest = 0.0
broken = []
for boundary in (pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
                 pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
                 pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END):
    for offset in range(text.characterCount + 1):
        for query in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
            started = time.monotonic()
            try:
                query(offset, boundary)
            except Exception as error:  # a timeout: the program did not answer
                broken.append((query.__name__, boundary, offset, str(error)[:60]))
            slowest = max(slowest, time.monotonic() - started)
check("every text query answers", not broken, broken[:3])
check(f"every text query answers within a second (slowest {slowest * 1000:.1f} ms)", slowest < 1.0)
at_end = text.getTextAtOffset(text.characterCount, pyatspi.TEXT_BOUNDARY_WORD_START)
check("the word at the end of the text is the last word", at_end[0] == "Cd", at_end)
key("ctrl+a")
paste("8")
key("Tab", "Return")
got = wait_for(lambda: window.labels() if window.labels()[0] == "0" else None, "the labels", 5)
check("the window computes after the queries", got == ("0", "Нет значения!"), got)

# A field whose text is no number: the box names it, and once the box is
# closed the focus is back in that field, its text selected to be typed anew.
key("Tab", "Tab")  # past «Выход» to the θ field
wait_for(lambda: focused(window.edit1), "the θ field to have the focus")
key("ctrl+a")
paste("x")
wait_for(lambda: text_of(window.edit1) == "x", "the θ field to hold x")
key("Tab", "Tab")  # round to the φ field, then «Вычислить»
wait_for(lambda: focused(window.compute), "«Вычислить» to have the focus")
key("Return")
box = wait_for(lambda: (window.error_boxes() or [None])[0], "the error box")
said = box_text(box)
check("the error box names the refused field", any(line.startswith("Поле «Q (θ)»: значение") for line in said), said)
key("Return")
wait_for(lambda: not window.error_boxes(), "the error box to close")
back = wait_for(lambda: focused(window.edit1), "the θ field to have the focus back", 5, or_else="return")
selection = window.edit1.queryText().getSelection(0) if back else None
check("the focus is back in the θ field with its text selected", back and tuple(selection) == (0, 1), selection)
key("Tab", "Tab")
wait_for(lambda: focused(window.compute), "«Вычислить» to have the focus")

# Return on «Выход» ends the program with 0.
key("Tab")
wait_for(lambda: focused(window.exit), "«Выход» to have the focus")
key("Return")
try:
    code = process.wait(timeout=10)
except subprocess.TimeoutExpired:
    process.kill()
    code = "still running"
check("Return on the focused «Выход» ends the program with 0", code == 0, code)

print(f"{passed} passed, {failures} failed")
sys.exit(1 if failures else 0)
