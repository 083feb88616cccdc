#!/usr/bin/env bash
# What the program has loaded when its first frame is on the screen: no
# image-format plugin, and no font file but the faces the window draws, the
# regular and the bold of the design font's substitute: not the desktop's
# default face, which Qt's line edit would open while it is being made (it
# lays out its empty text in the application's font before it takes its own).
# And on another platform, the X11 plugin that the program loads ahead is not
# loaded.
#   mapped_files.sh PROGRAM FIRST_FRAME
set -u
program=$(realpath "$1")
first_frame=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
WITH_WINDOW_MANAGER=0
. "$here/x11-session.sh"

maps=$(LC_ALL=ru_RU.UTF-8 "$first_frame" --maps "$program" | sort -u)
[ -n "$maps" ] || { echo "FAILED: no first frame"; exit 1; }
failures=0
plugins=$(grep '/qt6/plugins/imageformats/' <<<"$maps")
if [ -z "$plugins" ]; then
    echo "ok: no image-format plugin is mapped"
else
    echo "FAILED: image-format plugins are mapped: $plugins"
    failures=$((failures + 1))
fi
allowed=$(printf '%s\n' "$(fc-match -f '%{file}' 'Liberation Sans:regular')" \
    "$(fc-match -f '%{file}' 'Liberation Sans:bold')" | sort -u)
fonts=$(grep -E '\.(ttf|ttc|otf|pfb|pcf|pcf\.gz)$' <<<"$maps")
extra=$(comm -23 <(echo "$fonts") <(echo "$allowed"))
if [ -z "$extra" ] && grep -q 'LiberationSans-Bold' <<<"$fonts"; then
    echo "ok: the font files mapped are $(echo $fonts)"
else
    echo "FAILED: font files mapped beyond the window's faces: $extra (all: $(echo $fonts))"
    failures=$((failures + 1))
fi
LC_ALL=ru_RU.UTF-8 QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
    grep -q 'platforms/libqoffscreen\.so' "/proc/$pid/maps" 2>/dev/null && break
    sleep 0.05
done
sleep 0.3 # the window is made by now
if ! grep -q 'platforms/libqoffscreen\.so' "/proc/$pid/maps"; then
    echo "FAILED: the program did not start on the offscreen platform"
    failures=$((failures + 1))
elif grep -q 'platforms/libqxcb\.so' "/proc/$pid/maps"; then
    echo "FAILED: the X11 platform plugin is mapped on the offscreen platform"
    failures=$((failures + 1))
else
    echo "ok: on the offscreen platform the X11 plugin is not loaded"
fi
kill -TERM "$pid"
wait "$pid" 2>/dev/null

echo "$((3 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
