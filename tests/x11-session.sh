# Sourced by the tests that drive a real window: starts Xvfb on a free display,
# with a light window manager, and gives Qt its own runtime directory.
# Everything started here is stopped when the sourcing script exits.

session_dir=$(mktemp -d)
chmod 0700 "$session_dir"
export XDG_RUNTIME_DIR="$session_dir"

stop_session() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null || true # the killed ones end with their signal
    rm -rf "$session_dir"
}
trap stop_session EXIT

. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
start_xvfb "$session_dir" 1024x768x24
if [ "${WITH_WINDOW_MANAGER:-1}" = 1 ]; then
    start_openbox "$session_dir"
fi
