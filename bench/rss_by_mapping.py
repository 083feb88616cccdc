#!/usr/bin/env python3
"""Where two programs' resident memory differs at their first frame.

    rss_by_mapping.py DIR NAME FLOOR

reads the DIR/NAME-*.smaps and DIR/FLOOR-*.smaps that `first_frame --smaps
DIR` keeps, sorts each mapping's Rss into a kind (the program's own file, its
libraries, fonts, translations, heap, other anonymous memory), and prints the
median of each kind over the rounds, for both, and their difference in KiB.
"""
import collections
import glob
import re
import statistics
import sys

MAPPING = re.compile(r'^[0-9a-f]+-[0-9a-f]+ \S+ \S+ \S+ \S+\s*(.*)$')
RSS = re.compile(r'^Rss:\s+(\d+) kB')


def kind(path, executable):
    if path == executable:
        return "the program's own file"
    if path == '[heap]':
        return 'heap'
    if not path or path.startswith('['):
        return 'anonymous, stacks, vdso'
    if '/fonts/' in path:
        return 'fonts'
    if path.endswith('.qm'):
        return 'translations'
    if '.so' in path:
        return 'libraries'
    return 'other files'


def kinds(smaps):
    totals = collections.Counter()
    executable = None  # the first file mapped is the program itself
    current = None
    with open(smaps) as lines:
        for line in lines:
            mapping = MAPPING.match(line)
            if mapping:
                current = mapping.group(1)
                if executable is None and current.startswith('/'):
                    executable = current
                continue
            rss = RSS.match(line)
            if rss:
                totals[kind(current, executable)] += int(rss.group(1))
    totals['all'] = sum(totals.values())
    return totals


def main():
    directory, name, floor = sys.argv[1:4]
    runs = {who: [kinds(f) for f in sorted(glob.glob(f'{directory}/{who}-*.smaps'))] for who in (name, floor)}
    if not runs[name] or not runs[floor]:
        sys.exit(f'no smaps of {name} or {floor} in {directory}')
    print(f'resident KiB at the first frame, medians of {len(runs[name])} and {len(runs[floor])} rounds')
    print(f'{"":28} {name:>12} {floor:>12} {"difference":>12}')
    names = sorted(set().union(*runs[name], *runs[floor]) - {'all'}) + ['all']
    for k in names:
        ours, theirs = (statistics.median(run[k] for run in runs[who]) for who in (name, floor))
        print(f'{k:28} {ours:12.0f} {theirs:12.0f} {ours - theirs:+12.0f}')


if __name__ == '__main__':
    main()
