#!/usr/bin/env python3
"""Counts the requests that each Windows program made to Wine's server, from
its first thread's start to its second wait for messages after its window
was brought to the front: the start, up to the first frame's paint. Under
Wine that count follows the start's time closely, and unlike the time it
is the same from run to run.
  server_requests.py SERVER_LOG NAME...   (each run as traced-NAME.exe; the last is the floor)"""

import re
import sys
from collections import Counter


def main():
    log, names = sys.argv[1], sys.argv[2:]
    lines = open(log, encoding="utf-8", errors="replace").read().splitlines()
    # A program started from a shell has no new_process request that names
    # it; its own first thread is the first to ask about its file (traced-NAME.exe).
    threads = {}
    for name in names:
        mention = next((line for line in lines if f"traced-{name}.exe" in line), None)
        if mention is None:
            sys.exit(f"{name}: not in the server's log")
        threads[mention.split(":", 1)[0]] = name
    for line in lines:
        if (m := re.match(r"(\w+): new_thread\(\) = 0 \{ tid=(\w+)", line)) and m.group(1) in threads:
            threads[m.group(2)] = threads[m.group(1)]
    requests = {name: [] for name in names}
    for line in lines:
        m = re.match(r"(\w+): (\w+)\((.*)", line)
        if m and m.group(1) in threads and not m.group(3).startswith(") ="):  # requests, not replies
            requests[threads[m.group(1)]].append(m.group(2))
    counts = {}
    for name, made in requests.items():
        front = made.index("set_foreground_window") if "set_foreground_window" in made else None
        if front is None:
            sys.exit(f"{name}: its window never came to the front")
        waits = [i for i in range(front, len(made)) if made[i] == "get_message"]
        if len(waits) < 2:
            sys.exit(f"{name}: never waited for messages twice after its window came to the front")
        counts[name] = Counter(made[: waits[1]])
    floor = names[-1]
    print("program                 requests to Wine's server, to the first frame's paint")
    for name in names:
        print(f"{name:<22} {sum(counts[name].values()):>8}")
    for name in names[:-1]:
        more = counts[name] - counts[floor]
        fewer = counts[floor] - counts[name]
        print(f"ratio {name} / {floor}: {sum(counts[name].values()) / sum(counts[floor].values()):.3f}")
        print("  more:", ", ".join(f"{kind} +{n}" for kind, n in more.most_common(8)) or "none")
        print("  fewer:", ", ".join(f"{kind} -{n}" for kind, n in fewer.most_common(8)) or "none")


if __name__ == "__main__":
    main()
