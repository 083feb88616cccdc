#!/usr/bin/env bash
# The program when the world around it fails: no usable display, the signals
# that end a session, closed standard descriptors, limits too low to run,
# nonsense scale factors, a lost X server, a window or an error box destroyed
# from outside, an 8-bit screen, a tiny screen. Each ends with status 0, no
# core dump, and at most one line of its own on stderr.
#   faults.sh PROGRAM CLIPBOARD_OWNER
set -u
program=$(realpath "$1")
owner=$(realpath "$2") # tests/clipboard_owner.cpp
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
chmod 0700 "$work"
export XDG_RUNTIME_DIR="$work"
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
cd "$work" # a core file, if any, would land here
ulimit -c unlimited 2>/dev/null

. "$here/check.sh"
no_core() { ! ls "$work"/core* >/dev/null 2>&1; }

# No usable display: one Russian line naming what was tried, then 0.
start_fault() { # environment..., expected line
    local expected=${*: -1}
    local environment=("${@:1:$#-1}")
    env "${environment[@]}" LC_ALL=ru_RU.UTF-8 "$program" >"$work/out" 2>"$work/err"
    local code=$?
    local ours
    ours=$(grep -c '^branching: ' "$work/err")
    check "${environment[*]}: status 0 (got $code), one line «$expected» (got $(tr '\n' '|' <"$work/err"))" \
        test "$code" = 0 -a "$ours" = 1 -a "$(grep '^branching: ' "$work/err")" = "branching: $expected"
    check "${environment[*]}: no core dump" no_core
}
start_fault -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "Не удалось открыть дисплей: переменная DISPLAY не задана."
start_fault DISPLAY=:87 QT_QPA_PLATFORM=xcb "Не удалось открыть дисплей X11 «:87»."
start_fault DISPLAY=nohost.invalid:0 QT_QPA_PLATFORM=xcb "Не удалось открыть дисплей X11 «nohost.invalid:0»."
start_fault QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=no-compositor \
    "Не удалось подключиться к дисплею Wayland «no-compositor»."
start_fault QT_QPA_PLATFORM=no-such-platform "Не удалось открыть дисплей: платформа «no-such-platform» не найдена."
# Qt's platforms with no desktop window: the program's line and 0, where Qt
# aborted, blamed X11 or ran on showing nothing.
for platform in linuxfb eglfs minimalegl vkkhrdisplay "vnc:size=800x600"; do
    start_fault QT_QPA_PLATFORM=$platform \
        "Не удалось открыть дисплей: на платформе «${platform%%:*}» программа не может показать окно; нужны X11 (xcb) или Wayland."
done

# Standard error a pipe whose reader has gone: the line is dropped, and the
# program still ends with 0 rather than by SIGPIPE.
closed_pipe() { # environment...
    env "$@" LC_ALL=ru_RU.UTF-8 "$program" 2>&1 >/dev/null | true
    local code=${PIPESTATUS[0]}
    check "$*, standard error a closed pipe: status 0 (got $code)" test "$code" = 0
}
closed_pipe -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb
closed_pipe QT_QPA_PLATFORM=no-such-platform

# A real X server from here on.
. "$here/xvfb.sh"
start_x() { # screen geometry, with the window manager or not
    start_xvfb "$work" "$1"
    wm=
    if [ "$2" = with-wm ]; then
        start_openbox "$work"
        wm=$wm_pid
    fi
}
stop_x() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
}
start_program() { # as from a terminal: a script's background job would ignore SIGINT
    LC_ALL=ru_RU.UTF-8 env --default-signal=INT,HUP "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
}
# Once the program is started as pid: its window found (window), «abc»
# typed into φ's field and «Вычислить» pressed by the keyboard, and the
# error box that comes (box; empty if none does).
make_error_box() {
    window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key --clearmodifiers ctrl+a 2>/dev/null
    xdotool type "abc" 2>/dev/null
    xdotool key Tab space 2>/dev/null
    box=$(timeout 5 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' 2>/dev/null | head -n1)
}
wait_exit() { # sets code: the program's status, or "still running" after 10 s
    for _ in $(seq 200); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.05
    done
    local stuck=
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        stuck=yes
    fi
    wait "$pid" 2>/dev/null
    code=$?
    [ -z "$stuck" ] || code="still running"
}

start_x 1024x768x24 with-wm
for signal in TERM INT HUP; do
    start_program
    kill -s "$signal" "$pid"
    wait_exit
    check "SIG$signal closes the window and ends with 0 (got $code)" test "$code" = 0
done
# Started under nohup, a closed terminal does not end it.
LC_ALL=ru_RU.UTF-8 nohup "$program" >"$work/out" 2>"$work/err" &
pid=$!
timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching >/dev/null
kill -s HUP "$pid"
sleep 0.3
check "under nohup SIGHUP leaves it running" kill -0 "$pid"
kill -s TERM "$pid"
wait_exit
check "and SIGTERM then ends it with 0 (got $code)" test "$code" = 0

# The window destroyed by another client, as a crashed window manager's
# cleanup does: the program ends with 0, with no line.
start_program
sleep 0.3
xdotool windowclose "$window"
wait_exit
check "the window destroyed from outside: status 0 (got $code), nothing on stderr (got $(tr '\n' '|' <"$work/err"))" \
    test "$code" = 0 -a ! -s "$work/err"

# With an error box open: the box closes first, then the window.
start_program
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+a
xdotool type "abc"
xdotool key Tab space
box=$(timeout 5 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' | head -n1)
kill -s TERM "$pid"
wait_exit
check "SIGTERM with an error box open ends with 0 (box seen: ${box:+yes}, got $code)" test -n "$box" -a "$code" = 0

# On X11 a double click on a result selects it whole and makes it the
# PRIMARY selection too, for a middle click to paste.
start_program
printf before | xclip -selection primary -i
xdotool windowfocus --sync "$window"
xdotool mousemove --window "$window" --sync 145 180 click 1 # «Вычислить»: 2,9739
sleep 0.5
xdotool mousemove --window "$window" --sync 168 106 click --repeat 2 --delay 60 1
sleep 0.3
primary=$(timeout 3 xclip -o -selection primary 2>/dev/null)
kill -s TERM "$pid"
wait_exit
check "a double click on the result makes it the PRIMARY selection (got «$primary»)" test "$primary" = "2,9739"

# Ctrl+A Ctrl+V with nothing on the clipboard (no owner, or one gone) keeps
# the field's text, where Qt deleted the selection: «Вычислить» still gives
# 2,9739, read back by a double click into PRIMARY, and no error box.
xclip -selection clipboard -i /dev/null -loops 1 2>/dev/null & # owns it, then leaves
sleep 0.2
kill $! 2>/dev/null
start_program
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+a ctrl+v
xdotool mousemove --window "$window" --sync 145 180 click 1
box=$(timeout 2 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' 2>/dev/null | head -n1)
xdotool mousemove --window "$window" --sync 168 106 click --repeat 2 --delay 60 1
sleep 0.3
primary=$(timeout 3 xclip -o -selection primary 2>/dev/null)
kill -s TERM "$pid"
wait_exit
check "a paste with nothing on the clipboard keeps the field: no error box (${box:+one}), the result «$primary»" \
    test -z "$box" -a "$primary" = "2,9739"

# An error box closed or unmapped by another client counts as closed: the
# window takes keys again, the focus back in the field: Tab and Space press
# «Вычислить» for a new box, and, that one closed, «Выход» ends it with 0.
for how in windowclose windowunmap; do
    start_program
    make_error_box
    xdotool "$how" "$box"
    sleep 0.5
    xdotool windowfocus --sync "$window" 2>/dev/null
    xdotool key Tab space
    again=$(timeout 5 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' 2>/dev/null | head -n1)
    xdotool key Return
    sleep 0.3
    xdotool key Tab Tab space
    wait_exit
    check "an error box gone by xdotool $how: the window presses again (box: ${box:+yes}, new box: ${again:+yes}), «Выход» ends it with 0 (got $code)" \
        test -n "$box" -a -n "$again" -a "$code" = 0
done

# Started with standard error closed, as some launchers do, with no runtime
# folder and on one core: the window comes, takes keys and SIGTERM ends it.
for locale in ru_RU.UTF-8 qq_QQ.UTF-8; do
    LC_ALL=$locale env -u XDG_RUNTIME_DIR taskset -c 0 "$program" >"$work/out" 2>&- &
    pid=$!
    make_error_box
    kill -s TERM "$pid"
    wait_exit
    check "standard error closed, LC_ALL=$locale: a window (${window:+yes}) that takes keys (box: ${box:+yes}), SIGTERM ends it with 0 (got $code)" \
        test -n "$window" -a -n "$box" -a "$code" = 0
done

# Limits too low to run: one line saying what is short, status 0, no core.
# A soft limit below a higher hard one is raised instead.
limit_fault() { # ulimit option and value, expected line
    # A program that hangs instead is killed: status 137, and the check fails.
    (ulimit "$1" "$2" && exec timeout -s KILL 20 env LC_ALL=ru_RU.UTF-8 "$program") >"$work/out" 2>"$work/err"
    local code=$?
    check "ulimit $1 $2: status 0 (got $code), one line «$3» (got $(tr '\n' '|' <"$work/err"))" \
        test "$code" = 0 -a "$(cat "$work/err")" = "branching: $3"
    check "ulimit $1 $2: no core dump" no_core
}
for descriptors in 6 8 9 10; do
    limit_fault -n "$descriptors" \
        "Слишком мало файловых дескрипторов: разрешено $descriptors, нужно не меньше 32 (ulimit -n)."
done
# AddressSanitizer reserves terabytes of address space for its shadow memory
# before the program starts, so a build with it cannot run under ulimit -v.
if ldd "$program" | grep -q libasan; then
    echo "skipped: ulimit -v, under AddressSanitizer"
else
    limit_fault -v 102400 "Не хватает памяти: программе разрешено 100 МиБ адресного пространства, нужно не меньше 192 МиБ (ulimit -v)."
fi
# Answers each error box the program shows with Return, each once it is up,
# until none comes for 3 s; sets answered to how many there were.
answer_boxes() {
    local box
    answered=0
    while [ "$answered" -lt 5 ] && box=$(timeout 3 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' 2>/dev/null | head -n1)
        [ -n "$box" ]; do
        xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key --clearmodifiers Return 2>/dev/null
        answered=$((answered + 1))
        for _ in $(seq 100); do
            xdotool search --all --onlyvisible --pid "$pid" --name '^branching$' >/dev/null 2>&1 || break
            sleep 0.05
        done
    done
}
# A limit on address space that the program accepts, then a paste longer
# than it leaves room for, a press and Return on the box: the program goes on.
if ! ldd "$program" | grep -q libasan; then
    for limit in "200000 1" "300000 3"; do
        read -r kilobytes megabytes <<<"$limit"
        head -c "${megabytes}000000" /dev/zero | tr '\0' 1 >"$work/long"
        xclip -selection clipboard -i "$work/long" &
        clipboard=$!
        # xclip owns the clipboard only once it has read the whole text: a
        # paste before that would paste nothing, and no box would come.
        wait_until 10 sh -c 'xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -q STRING'
        (ulimit -v "$kilobytes" && exec env LC_ALL=ru_RU.UTF-8 env --default-signal=INT,HUP "$program") \
            >"$work/out" 2>"$work/err" &
        pid=$!
        window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
        xdotool windowfocus --sync "$window" 2>/dev/null
        xdotool key --clearmodifiers ctrl+a ctrl+v
        answer_boxes # the refusal
        refused=$answered
        # A click, not keys: wherever the focus is, it cannot press «Выход».
        xdotool mousemove --window "$window" --sync 145 180 click 1
        answer_boxes
        running=$(kill -0 "$pid" 2>/dev/null && echo yes)
        kill -s TERM "$pid" 2>/dev/null
        wait_exit
        kill "$clipboard" 2>/dev/null
        check "ulimit -v $kilobytes, a paste of $megabytes MB: one box refuses it (got $refused), a press: still running (${running:-no}), SIGTERM ends it with 0 (got $code)" \
            test "$refused" = 1 -a -n "$running" -a "$code" = 0
        check "ulimit -v $kilobytes, a paste of $megabytes MB: no core dump" no_core
    done
fi
# Clipboard owners that misbehave: a paste over the selected field brings
# one box or nothing, and the field keeps its text, so «Вычислить» still
# gives 2,9739. Qt's own reader took any amount for as long as the owner sent
# it, and crashed past 2 GiB.
for row in "huge 1" "endless 1" "trickle 1" "stalled 1" "dies 1" "refuses 0"; do
    read -r how boxes <<<"$row"
    "$owner" "$how" >"$work/owner" 2>/dev/null &
    owner_pid=$!
    wait_until 5 grep -q ready "$work/owner"
    start_program
    xdotool windowfocus --sync "$window"
    pasted=$(date +%s%N)
    xdotool key --clearmodifiers ctrl+a ctrl+v
    # A transfer is given up after 5 s of silence or 10 s in all.
    box=$(timeout $((boxes ? 15 : 2)) xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' \
        2>/dev/null | head -n1)
    took=$((($(date +%s%N) - pasted) / 1000000))
    seen=0
    if [ -n "$box" ]; then
        seen=1
        xdotool windowfocus --sync "$box" 2>/dev/null
        xdotool key --clearmodifiers Return
        sleep 0.3
    fi
    xdotool mousemove --window "$window" --sync 145 180 click 1
    sleep 0.3
    xdotool mousemove --window "$window" --sync 168 106 click --repeat 2 --delay 60 1
    sleep 0.3
    primary=$(timeout 3 xclip -o -selection primary 2>/dev/null)
    kill -s TERM "$pid" 2>/dev/null
    wait_exit
    kill "$owner_pid" 2>/dev/null
    wait "$owner_pid" 2>/dev/null
    check "a clipboard owner that $how: $boxes box (got $seen, ${took} ms after the paste), the field kept (result «$primary»), SIGTERM ends it with 0 (got $code)" \
        test "$seen" = "$boxes" -a "$primary" = "2,9739" -a "$code" = 0
    check "a clipboard owner that $how: no core dump" no_core
done
# Under a limit the program accepts, or one it raises, it starts and works:
# the window, an error box, SIGTERM ending it with 0.
works_under() { # what, ulimit options...
    local what=$1
    shift
    (ulimit "$@" && exec env LC_ALL=ru_RU.UTF-8 env --default-signal=INT,HUP "$program") >"$work/out" 2>"$work/err" &
    pid=$!
    make_error_box
    kill -s TERM "$pid" 2>/dev/null
    wait_exit
    check "$what: the window (${window:+yes}) and its error box show (${box:+yes}), SIGTERM ends it with 0 (got $code)" \
        test -n "$window" -a -n "$box" -a "$code" = 0
    check "$what: no core dump" no_core
}
works_under "a soft limit of 10 descriptors is raised" -Sn 10
# fontconfig crashes on a stack of 96 KiB or less: a soft limit is raised,
# and a hard one that low is said.
works_under "a soft stack limit of 64 KiB is raised" -Ss 64
limit_fault -s 64 "Слишком мало памяти для стека: разрешено 64 КиБ, нужно не меньше 512 КиБ (ulimit -s)."
works_under "a stack limit of 512 KiB, the least accepted" -s 512
# Each thread's heap would reserve 64 MiB: from 192 MiB up, where it used to
# crash, hang with a black window or blame the display, it works.
if ! ldd "$program" | grep -q libasan; then
    for mebibytes in 192 208 224 232 236 240 256; do
        works_under "ulimit -v of $mebibytes MiB" -v $((mebibytes * 1024))
    done
fi

# A scale that no screen has is dropped with a line, and the window keeps its
# size: started with the environment given, ended by SIGTERM; sets width and
# code, with stderr in $work/err.
window_width() { # environment...
    env "$@" LC_ALL=ru_RU.UTF-8 "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
    width=$(xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {print $2}')
    kill -s TERM "$pid"
    wait_exit
}
# A scale factor that is no usable number.
for factor in 0 -1 0.1 x; do
    window_width QT_SCALE_FACTOR=$factor
    check "QT_SCALE_FACTOR=$factor: a window $width pixels wide, one line (got $(tr '\n' '|' <"$work/err")), status 0 (got $code)" \
        test "${width:-0}" -ge 390 -a "$(grep -c "^branching: Масштаб QT_SCALE_FACTOR=«$factor» не годится" "$work/err")" = 1 -a "$code" = 0
done
# Dots to the inch (Xft.dpi) that no screen has: Qt made a box of 98 x 3
# pixels for 1 and a window of 32,700 x 25,100 for 9600.
for dpi in 1 9600 1000000000; do
    echo "Xft.dpi: $dpi" | xrdb -load
    window_width
    check "Xft.dpi $dpi: a window $width pixels wide, one line (got $(tr '\n' '|' <"$work/err")), status 0 (got $code)" \
        test "${width:-0}" -ge 390 -a "${width:-0}" -le 460 -a \
        "$(grep -c "^branching: Разрешение экрана $dpi точек на дюйм (Xft.dpi) не годится" "$work/err")" = 1 -a "$code" = 0
done
xrdb -remove

# The ending signals from the moment they are blocked, before main, on.
while read -r line; do
    check "${line#*: }" test "${line%%:*}" = ok
done < <(python3 "$here/early_signals.py" "$program")

# A session bus that takes the connection and never answers (a dbus-daemon
# stopped with SIGSTOP, or a TCP address that never answers): the program
# gives it up with a line and shows its window; SIGTERM ends it with 0.
bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | tr '\n' ' ')
bus_pid=$(awk '{ print $2 }' <<<"$bus")
kill -STOP "$bus_pid"
coproc silent_tcp { exec python3 "$here/silent_server.py" tcp 0; }
read -r silent_port <&"${silent_tcp[0]}"
for address in "${bus%% *}" "tcp:host=127.0.0.1,port=$silent_port"; do
    LC_ALL=ru_RU.UTF-8 DBUS_SESSION_BUS_ADDRESS=$address "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
    kill -s TERM "$pid"
    wait_exit
    check "a session bus that never answers (${address%%,*}): a window (${window:+yes}), one line (got $(grep -c '^branching: Шина сеанса D-Bus не отвечает' "$work/err")), SIGTERM ends it with 0 (got $code)" \
        test -n "$window" -a "$(grep -c '^branching: Шина сеанса D-Bus не отвечает' "$work/err")" = 1 -a "$code" = 0
done
kill -CONT "$bus_pid"
kill "$bus_pid" "$silent_tcp_PID"

# The screen reader's bus (AT-SPI's) stopped, in a session whose bus answers:
# the program gives it up with a line and shows its window.
stopped_a11y() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    local launcher=$! a11y=
    for _ in $(seq 50); do
        a11y=$(pgrep -P "$launcher" dbus-daemon | head -n1)
        [ -n "$a11y" ] && break
        sleep 0.1
    done
    sleep 0.3
    kill -STOP "$a11y"
    LC_ALL=ru_RU.UTF-8 "$program" >"$work/out" 2>"$work/err" &
    pid=$!
    window=$(timeout 10 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching 2>/dev/null | head -n1)
    kill -s TERM "$pid"
    wait_exit
    kill -CONT "$a11y"
    kill "$launcher"
    echo "${a11y:+bus} ${window:+window} $code $(grep -c '^branching: Шина специальных возможностей (AT-SPI) не отвечает' "$work/err")"
}
export -f stopped_a11y wait_exit
export program work
result=$(dbus-run-session -- bash -c stopped_a11y 2>/dev/null | tail -n1)
check "a stopped accessibility bus: a window, status 0 and one line (got «$result»: bus, window, status, lines)" \
    test "$result" = "bus window 0 1"

# An X display that takes the connection and never answers: the program's
# line and 0 within seconds, where it waited for ever with no window.
python3 "$here/silent_server.py" unix /tmp/.X11-unix/X93 >/dev/null &
silent_x=$!
wait_until 5 test -S /tmp/.X11-unix/X93
start=$(date +%s%N)
(exec timeout -s KILL 30 env LC_ALL=ru_RU.UTF-8 DISPLAY=:93 QT_QPA_PLATFORM=xcb "$program") >"$work/out" 2>"$work/err"
code=$?
took=$((($(date +%s%N) - start) / 1000000))
kill "$silent_x"
rm -f /tmp/.X11-unix/X93
check "a display that never answers: status 0 (got $code) in $took ms, its line (got $(tr '\n' '|' <"$work/err"))" \
    test "$code" = 0 -a "$took" -lt 10000 -a "$(grep -c '^branching: Дисплей X11 «:93» не отвечает.$' "$work/err")" = 1

# The X server dies under the program.
start_program
kill -KILL "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null
wait_exit
check "a lost X server: status 0 (got $code), one line (got $(tr '\n' '|' <"$work/err"))" \
    test "$code" = 0 -a "$(grep -c '^branching: Соединение с X-сервером' "$work/err")" = 1
stop_x

# Debian's Qt cannot paint on an 8-bit screen: said before the first paint,
# on the terminal and, for whoever started it from a menu, as a desktop
# notification, seen here on a session bus of the test's own.
start_x 1024x768x8 no-wm
bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 | tr '\n' ' ')
bus_address=${bus%% *}
bus_pid=$(awk '{ print $2 }' <<<"$bus")
dbus-monitor --address "$bus_address" "interface='org.freedesktop.Notifications',member='Notify'" >"$work/notifications" 2>&1 &
monitor=$!
sleep 0.3
LC_ALL=ru_RU.UTF-8 DBUS_SESSION_BUS_ADDRESS=$bus_address timeout 20 "$program" >"$work/out" 2>"$work/err"
code=$?
sleep 0.3
kill "$monitor" "$bus_pid" 2>/dev/null
check "an 8-bit screen: status 0 (got $code), one line (got $(tr '\n' '|' <"$work/err"))" \
    test "$code" = 0 -a "$(grep -c '^branching: Экран с глубиной цвета 8 бит' "$work/err")" = 1
check "an 8-bit screen: and a desktop notification that says so (got $(grep -c 'Экран с глубиной' "$work/notifications"))" \
    grep -q 'string "Экран с глубиной цвета 8 бит не поддерживается' "$work/notifications"
check "an 8-bit screen: no core dump" no_core
stop_x

# A screen smaller than the window: the title bar and the left edge stay on it.
start_x 320x240x24 with-wm
start_program
sleep 0.5
frame=$(xwininfo -tree -id "$window" | sed -n 's/^  Parent window id: \(0x[0-9a-f]*\).*/\1/p')
read -r fx fy < <(xwininfo -id "$frame" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
check "on a 320 x 240 screen the frame starts on the screen (at $fx, $fy)" test "$fx" -ge 0 -a "$fy" -ge 0
kill -TERM "$pid"
wait_exit
stop_x

report_checks
