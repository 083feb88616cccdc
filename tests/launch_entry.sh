#!/usr/bin/env bash
# A desktop entry starts the program from a menu whose PATH knows nothing of
# its prefix: dex launches the entry and the window must appear.
#   launch_entry.sh path/to/invalid.labwork.branching.desktop path/to/installed/branching
set -u
entry=$1
binary=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"

PATH=/usr/bin:/bin LC_ALL=ru_RU.UTF-8 dex "$entry" >"$session_dir/dex.log" 2>&1 &
window=$(timeout 20 xdotool search --all --sync --onlyvisible --class branching | head -n1)
if [ -z "$window" ]; then
    echo "FAILED: no window appeared from $entry"
    cat "$session_dir/dex.log"
    exit 1
fi
pid=$(xdotool getwindowpid "$window")
started=$(readlink "/proc/$pid/exe")
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
done
if [ "$started" != "$binary" ]; then
    echo "FAILED: the entry started $started, not $binary"
    exit 1
fi
echo "ok: the entry started $binary"
