# Sourced: starting an X server and a window manager for the tests.

# start_xvfb DIR GEOMETRY: Xvfb on a free display, its log in DIR; sets
# xvfb_pid and exports DISPLAY. -noreset: without it every client that
# disconnects costs a server reset.
start_xvfb() {
    exec 3>"$1/display"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "$2" >"$1/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$1/display" ] && break
        sleep 0.05
    done
    export DISPLAY=":$(head -n1 "$1/display")"
    rm -f "$1/display"
    [ "$DISPLAY" != ":" ] || { echo "Xvfb did not start"; cat "$1/xvfb.log"; exit 1; }
}

# start_openbox DIR: openbox on DISPLAY, once it manages the screen; sets wm_pid.
start_openbox() {
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
}
