#!/usr/bin/env bash
# The real program in a real window: Xvfb, openbox, xdotool.
#   end_to_end.sh path/to/branching
set -u
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"
. "$here/check.sh"

start_program() {
    LC_ALL=ru_RU.UTF-8 "$program" >"$session_dir/program.log" 2>&1 &
    program_pid=$!
    # xdotool cannot match a Cyrillic title; at the start the main window is the only one.
    window=$(xdotool search --all --sync --onlyvisible --pid "$program_pid" --class branching | head -n1)
    # Wait until the window manager has framed it and the client has its final size.
    root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
    for _ in $(seq 100); do
        [ "$(frame_of "$window")" != "$root" ] && break
        sleep 0.05
    done
    sleep 0.2
    # The client area; xdotool's own geometry counts the frame twice under a reparenting manager.
    read -r X Y WIDTH HEIGHT < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF}
        /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
}

# Waits up to 20 s for the program to end; sets code to its exit status.
wait_for_exit() {
    local waited=0
    while kill -0 "$program_pid" 2>/dev/null && [ "$(ps -o stat= -p "$program_pid")" != Z ] && [ $waited -lt 400 ]; do
        sleep 0.05
        waited=$((waited + 1))
    done
    if [ $waited -ge 400 ]; then
        kill "$program_pid"
        code="still running"
        return
    fi
    wait "$program_pid"
    code=$?
}

click() { # x y in the client area
    xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1
}

frame_of() {
    xwininfo -tree -id "$1" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p'
}

# Start: centred on the 1024 x 768 desktop, outer size 421 x 251, client holds 401 x 193.
start_program
frame=$(frame_of "$window")
frame_geometry=$(xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} /Width/{w=$NF} /Height/{h=$NF} END{print x, y, w, h}')
check "the window is centred with outer size 421 x 251 (got $frame_geometry)" \
    test "$frame_geometry" = "301 258 421 251"
check "the client area holds 401 x 193 (got $WIDTH x $HEIGHT)" test "$WIDTH" -ge 401 -a "$HEIGHT" -ge 193

# A bad number opens an error box; Enter dismisses it and the program goes on.
xdotool windowfocus --sync "$window"
click 80 26
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "abc"
click $((108 + 37)) $((168 + 12))
box=$(timeout 5 xdotool search --all --sync --onlyvisible --pid "$program_pid" --name '^branching$' | head -n1)
check "the error box shows, titled with the program's name" test -n "$box"
if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box"
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --all --onlyvisible --pid "$program_pid" --name '^branching$' >/dev/null || break
        sleep 0.05
    done
fi
check "Enter dismisses the error box" bash -c "! xdotool search --all --onlyvisible --pid $program_pid --name '^branching\$' >/dev/null"
check "the program is still running after the error" kill -0 "$program_pid"

# The window manager's close ends the program with exit code 0.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
wait_for_exit
check "closing by the window manager exits with 0 (got $code)" test "$code" = 0

# "Выход" ends it with exit code 0.
start_program
xdotool windowfocus --sync "$window"
click $((220 + 37)) $((168 + 12))
wait_for_exit
check "Выход exits with 0 (got $code)" test "$code" = 0

# Escape in a field presses nothing; Ctrl+Q closes the window as «Выход» does.
start_program
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers Escape
sleep 0.3
check "Escape leaves the window open" kill -0 "$program_pid"
xdotool key --clearmodifiers ctrl+q
wait_for_exit
check "Ctrl+Q exits with 0 (got $code)" test "$code" = 0

# At Xft.dpi 192 the toolkit scales the window by 2.
echo "Xft.dpi: 192" | xrdb -merge
start_program
check "at Xft.dpi 192 the client area doubles (got $WIDTH x $HEIGHT)" test "$WIDTH" -ge 802 -a "$HEIGHT" -ge 386
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
wait_for_exit

report_checks
