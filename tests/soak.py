"""Soak test of the real program in a real window: presses with seeded random
field texts, typed by xdotool and xclip, the labels read back through AT-SPI
and checked against an independent model; each error box is read and
dismissed. Run by soak.sh inside a D-Bus session with Xvfb and openbox.

    soak.py PROGRAM PRESSES SEED rss|no-rss
With SOAK_TRACE set it prints the peak RSS every 100 presses.
"""
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compute_model  # noqa: E402
from atspi_window import Window, application, box_text, click, paste, run, text_of, wait_for  # noqa: E402

program, presses, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
check_rss = sys.argv[4] == "rss"
rng = random.Random(seed)


def number_text():
    kind = rng.randrange(10)
    sign = rng.choice(["", "", "-", "+"])
    if kind < 4:  # plain decimals of every size
        whole = str(rng.randrange(10 ** rng.randrange(1, 9)))
        fraction = "".join(rng.choice("0123456789") for _ in range(rng.randrange(0, 8)))
        return sign + whole + ("," + fraction if fraction or rng.random() < 0.2 else "")
    if kind < 7:  # exponents, including beyond single and extended precision
        mantissa = f"{rng.randrange(1, 100)},{rng.randrange(1000)}"
        return sign + mantissa + rng.choice("eE") + rng.choice(["", "-", "+"]) + str(
            rng.choice([rng.randrange(50), rng.randrange(30, 60), 5000]))
    if kind < 8:
        return rng.choice([" 12 ", "\t3", " -0,5\t", "0", "-0", ",5", "5,"])
    return str(rng.randrange(1, 200)) + "," + str(rng.randrange(10))


# The first presses put 100 KB into both fields at once, the heaviest state the
# random texts can reach, so that it lies before the peak-RSS baseline at press
# 100 and a later growth means a leak, not the first visit to that state.
LONG = ["1" * 100000, "z" * 100000, "0," + "0" * 99990 + "25"]
WARM_UP = [(a, b) for a in LONG for b in LONG]


def pair():
    if WARM_UP:
        return WARM_UP.pop(0)
    kind = rng.randrange(20)
    if kind < 12:
        return number_text(), number_text()
    if kind < 14:  # both bounds: exactly 5|θ| and 7,5|θ|
        theta = fraction_text(rng.randrange(1, 64), 8)
        factor = rng.choice(["5", "7,5"])
        value = compute_model.parse(theta) * (5 if factor == "5" else compute_model.Fraction(15, 2))
        return decimal_text(value * rng.choice([1, -1])), theta
    if kind < 16:
        return rng.choice(["abc", "1,3x", "e5", "1.5", "", " ", "1,,3", "inf", "nan", "2б5",
                           "1.000,5", "1 000", "\u22122", "1,5\u00a0"]), number_text()
    if kind < 17:
        return number_text(), rng.choice(["", "1.5", "x", "--1"])
    if kind < 18:  # very long pastes
        long = rng.choice(LONG)
        return (long, "1") if rng.random() < 0.5 else ("1,3", long)
    return "0,28125", "0,052734375"  # the logarithm of zero


def fraction_text(numerator, denominator):
    return decimal_text(compute_model.Fraction(numerator, denominator))


def decimal_text(value):
    # Exact decimal expansion of a dyadic fraction, with the user's separator.
    sign = "-" if value < 0 else ""
    value = abs(value)
    whole = value.numerator // value.denominator
    rest = value - whole
    digits = ""
    while rest:
        rest *= 10
        digit = rest.numerator // rest.denominator
        digits += str(digit)
        rest -= digit
    return sign + str(whole) + ("," + digits if digits else "")


process = subprocess.Popen([program], env=dict(os.environ, LC_ALL="ru_RU.UTF-8",
                                                QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))


app = wait_for(application, "the program on the accessibility bus")
window = Window(app)
found = window.found
label6, label8, edit3, edit1 = window.label6, window.label8, window.edit3, window.edit1
compute_button = window.compute
error_boxes = window.error_boxes


def set_field(edit, value):
    """Pastes value and returns what the field keeps of it."""
    click(edit)
    run("xdotool", "key", "--clearmodifiers", "ctrl+a")
    if value:
        paste(value)
    else:
        run("xdotool", "key", "Delete")
    kept = compute_model.pasted(value)
    wait_for(lambda: text_of(edit) == kept, f"the field to hold {kept[:30]!r}")
    return kept


def peak_rss_kib():
    with open(f"/proc/{process.pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise SystemExit("FAILED: no VmHWM")


failures = 0
# What a screen reader hears of the window before any press.
heard = {
    "window": (app[0].getRoleName(), app[0].name),
    "φ field": (edit3.getRoleName(), edit3.name),
    "θ field": (edit1.getRoleName(), edit1.name),
    "picture": (found["image"][0].getRoleName(), found["image"][0].name[:30]),
    "result": (label6.getRoleName(), label6.description),
    "branch": (label8.getRoleName(), label8.description),
}
expected_heard = {
    "window": ("frame", "ЛР№ 2. Пример 2.1. Ветвления."),
    "φ field": ("text", "f (φ)"),
    "θ field": ("text", "Q (θ)"),
    "picture": ("image", "Формула: rez = ln(|2φ − 3e²θ|)"),
    "result": ("label", "Ответ: rez"),
    "branch": ("label", "Номер ветви"),
}
for what, value in heard.items():
    if value != expected_heard[what]:
        print(f"FAILED: the {what} is heard as {value}, not {expected_heard[what]}")
        failures += 1
def field(text):
    return repr(text) if len(text) <= 60 else f"{text[:60]!r}… ({len(text)} characters)"


def mismatch(press, phi, theta, model, got):
    """Says all there is to say of a press that went wrong; the soak stops there."""
    global failures
    failures += 1
    print(f"FAILED: press {press}, φ {field(phi)}, θ {field(theta)}:\n"
          f"  the model says {model}\n  the window shows {got}")


errors = 0
previous = (label8.name, label6.name)
rss_at_100 = None
started = time.monotonic()
press = 0
try:
    for press in range(1, presses + 1):
        phi, theta = pair()
        phi = set_field(edit3, phi)
        theta = set_field(edit1, theta)
        expected8, expected6, message = compute_model.show(phi, theta, previous)
        click(compute_button)
        if message:
            box = wait_for(lambda: (error_boxes() or [None])[0], "the error box")
            said = box_text(box)
            if message not in said:
                mismatch(press, phi, theta, f"an error box: {message!r}", f"a box that says {said}")
                break
            errors += 1
            run("xdotool", "key", "Return")
            wait_for(lambda: not error_boxes(), "the error box to close")
        else:
            wait_for(lambda: (label8.name, label6.name) == (expected8, expected6) or error_boxes(),
                     "the labels", seconds=5, or_else="return")
        got = (label8.name, label6.name)
        if got != (expected8, expected6) or (not message and error_boxes()):
            shown = f"labels {got}" + (f" and a box that says {box_text(error_boxes()[0])}" if error_boxes() else "")
            mismatch(press, phi, theta, f"labels {(expected8, expected6)}" + (f", box {message!r}" if message else ""),
                     shown)
            break
        previous = got
        if process.poll() is not None:
            raise SystemExit(f"FAILED: the program ended at press {press} with {process.returncode}")
        if press == 100:
            rss_at_100 = peak_rss_kib()
        if os.environ.get("SOAK_TRACE") and press % 100 == 0:
            print(f"press {press}: peak RSS {peak_rss_kib()} KiB", flush=True)
except BaseException:
    process.kill()
    raise

rss_end = peak_rss_kib()
seconds = time.monotonic() - started
growth = rss_end - (rss_at_100 if rss_at_100 is not None else rss_end)
print(f"soak: {press} presses ({errors} error boxes) in {seconds:.0f} s, seed {seed}; "
      f"peak RSS {rss_end / 1024:.1f} MiB, growth from press 100: {growth} KiB")
process.terminate()
process.wait()
if check_rss and growth >= 1024:
    print("FAILED: peak RSS grew by 1 MiB or more")
    failures += 1
print(f"{max(press + len(heard) - failures, 0)} passed, {failures} failed")
sys.exit(1 if failures else 0)
