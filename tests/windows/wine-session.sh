# Sourced by what runs Windows programs under Wine: an X session (Xvfb and
# openbox, from x11-session.sh) and a fresh prefix in it, with its server and
# desktop up before anything else runs. Started by a later program, they
# would hold its output open, and whatever reads that would wait for ever.
# Both end when the sourcing script exits.
. "$(dirname "${BASH_SOURCE[0]}")/../x11-session.sh"
export WINEPREFIX="$session_dir/prefix" WINEDEBUG=-all
stop_wine() {
    wineserver -k 2>/dev/null || true # gone already when idle
    stop_session
}
trap stop_wine EXIT
wineboot -i >/dev/null 2>&1
wineserver -p 2>/dev/null || true # stays up; "already running" while wineboot's still is
