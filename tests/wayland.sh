#!/usr/bin/env bash
# The window under a headless Wayland compositor (weston): it starts, computes
# the default texts by a click, and Exit ends the program with 0.
#   wayland.sh path/to/window_test
# weston's headless backend has no keyboard, and Qt's Wayland client crashes on
# a key event without one, so only mouse-driven tests run here.
set -u
window_test=$(realpath "$1")
runtime=$(mktemp -d)
chmod 0700 "$runtime"
trap 'kill $weston 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=wayland-test --idle-time=0 \
    >"$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do
    [ -S "$runtime/wayland-test" ] && break
    sleep 0.05
done
[ -S "$runtime/wayland-test" ] || { echo "weston did not start:"; cat "$runtime/weston.log"; exit 1; }
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland LC_ALL=ru_RU.UTF-8 \
    "$window_test" computeShowsTheBranchAndValue exitEndsTheLoop closingTheWindowEndsTheLoop programReturnsZeroAfterExit
