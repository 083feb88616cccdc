#!/usr/bin/env bash
# CPU ticks that the started program uses over 5 s left alone, with the focus in
# an edit (its caret blinks) and on a button.
#   idle.sh path/to/branching
set -u
program=$(realpath "$1")
. "$(dirname "$(realpath "$0")")/../tests/x11-session.sh"

ticks() { # utime + stime of the process, in clock ticks
    awk '{print $14 + $15}' "/proc/$1/stat"
}

cpu_ns() { # time on a CPU of all its threads, in nanoseconds
    cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'
}

measure() { # what
    local ticks_before cpu_before
    ticks_before=$(ticks "$pid")
    cpu_before=$(cpu_ns "$pid")
    sleep 5
    echo "idle, $1: $(($(ticks "$pid") - ticks_before)) ticks in 5 s ($(getconf CLK_TCK) a second)," \
        "$(( ($(cpu_ns "$pid") - cpu_before) / 1000 )) µs on a CPU"
}

LC_ALL=ru_RU.UTF-8 "$program" >/dev/null 2>&1 &
pid=$!
window=$(xdotool search --all --sync --onlyvisible --pid "$pid" --class branching | head -n1)
xdotool windowfocus --sync "$window"
sleep 1
measure "focus in an edit"
xdotool key Tab # Edit3 -> Button1
sleep 1
measure "focus on a button"
kill "$pid"
