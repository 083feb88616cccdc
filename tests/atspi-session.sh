#!/usr/bin/env bash
# Runs a test script against the real program under Xvfb and openbox, in a
# D-Bus session with the accessibility bus.
#   atspi-session.sh SCRIPT.py PROGRAM [ARGUMENTS...]
set -u
if [ -z "${ATSPI_IN_SESSION:-}" ]; then
    exec env ATSPI_IN_SESSION=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\[' >&2)
fi
script=$(realpath "$1")
program=$(realpath "$2")
shift 2
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
sleep 0.5
/usr/bin/python3 "$script" "$program" "$@"
status=$?
kill "$launcher" 2>/dev/null
exit $status
