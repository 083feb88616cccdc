#!/usr/bin/env python3
"""SIGTERM, SIGINT and SIGHUP sent as the program starts: from the moment the
three are blocked (seen in /proc/PID/status, before main and before their
handler) to well after the window is up, each must end the program with 0. Before the block, the dynamic
loader is still at work and the signal's default action is all there is.

    early_signals.py PROGRAM

Prints a line a case, "ok:" or "FAILED:", and ends with 1 if any failed."""

import os
import signal
import subprocess
import sys
import time

ENDING = {"TERM": signal.SIGTERM, "INT": signal.SIGINT, "HUP": signal.SIGHUP}
DELAYS_MS = [0, 0.5, 1, 2, 5, 10, 30, 100, 300]


def state(pid):
    """Whether the three are blocked in the process's main thread before any
    handler of theirs is in place (the program's own block from before main,
    not the moment's block of all signals that GLib makes around each thread
    it starts later): "blocked"; "caught" once their handler is; else None."""
    fields = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    if "SigBlk" not in fields or "SigCgt" not in fields:
        return None
    mask, caught = int(fields["SigBlk"], 16), int(fields["SigCgt"], 16)
    bit = lambda number: 1 << (number - 1)
    if caught & bit(signal.SIGTERM):
        return "caught"
    if all(mask & bit(number) for number in ENDING.values()):
        return "blocked"
    return None


def run(program, number, delay_ms):
    """The status after the signal, or a word for what went wrong; and
    whether the block was seen before the handler."""
    process = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=dict(os.environ, LC_ALL="ru_RU.UTF-8"))
    deadline = time.monotonic() + 5
    seen = None
    # Past the fork: until exec, the child has the parent's mask.
    while time.monotonic() < deadline and process.poll() is None:
        try:
            if os.readlink(f"/proc/{process.pid}/exe") == os.path.realpath(program):
                seen = state(process.pid)
                if seen:
                    break
        except (FileNotFoundError, ProcessLookupError):
            break
    if not seen:
        process.kill()
        process.wait()
        return "neither blocked nor caught", False
    time.sleep(delay_ms / 1000)
    process.send_signal(number)
    try:
        return process.wait(timeout=10), seen == "blocked"
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return "still running", seen == "blocked"


def main():
    program = sys.argv[1]
    failed = 0
    runs = blocked = 0
    for name, number in ENDING.items():
        for delay in DELAYS_MS:
            status, before_handler = run(program, number, delay)
            runs += 1
            blocked += before_handler
            verdict = "ok" if status == 0 else "FAILED"
            failed += status != 0
            when = "the signals are blocked" if before_handler else "their handler is in place"
            print(f"{verdict}: SIG{name} {delay} ms after {when}: status {status}")
    # A poll of /proc can miss the few milliseconds between the block and the
    # handler; it cannot see them in every run, but in none means no block.
    verdict = "ok" if blocked else "FAILED"
    print(f"{verdict}: the signals seen blocked before their handler, from before main, in {blocked} of {runs} runs")
    return 1 if failed or not blocked else 0


if __name__ == "__main__":
    sys.exit(main())
