#!/usr/bin/env bash
# Runs each Windows program once under a Wine server that traces every
# request, and prints how many each made up to its first frame's paint
# (server_requests.py). Sourced after tests/windows/wine-session.sh and
# tests/check.sh.
#   server_requests NAME=PROGRAM.exe... FLOOR_NAME=FLOOR.exe
server_requests() {
    local names=() pair name server
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    wineserver -f -d1 2>"$session_dir/server.log" &
    server=$!
    # The desktop up first, as for the timed runs, with its own requests.
    (exec wine notepad) >/dev/null 2>&1 &
    wait_until 30 sh -c "xdotool search --onlyvisible --class notepad.exe >/dev/null"
    for pair in "$@"; do
        name=${pair%%=*}
        names+=("$name")
        cp "${pair#*=}" "$session_dir/traced-$name.exe"
        wine "$session_dir/traced-$name.exe" >/dev/null 2>&1 &
        sleep 3 # long past its first frame
        pkill -f "$session_dir/traced-$name.exe" || true
        wait $! 2>/dev/null || true # killed, as meant
    done
    wineserver -k 2>/dev/null || true
    wait "$server" || true
    python3 "$(dirname "${BASH_SOURCE[0]}")/server_requests.py" "$session_dir/server.log" "${names[@]}"
}
