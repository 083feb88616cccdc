# Sourced by the tests that drive a real window: starts Xvfb on a free display,
# with a light window manager, and gives Qt its own runtime directory.
# Everything started here is stopped when the sourcing script exits.

session_dir=$(mktemp -d)
chmod 0700 "$session_dir"
export XDG_RUNTIME_DIR="$session_dir"

stop_session() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$session_dir"
}
trap stop_session EXIT

# -noreset: without it every client that disconnects costs a server reset.
exec 3>"$session_dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 >"$session_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$session_dir/display" ] && break
    sleep 0.05
done
export DISPLAY=":$(head -n1 "$session_dir/display")"
[ "$DISPLAY" != ":" ] || { echo "Xvfb did not start"; cat "$session_dir/xvfb.log"; exit 1; }

if [ "${WITH_WINDOW_MANAGER:-1}" = 1 ]; then
    openbox --sm-disable >"$session_dir/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi
