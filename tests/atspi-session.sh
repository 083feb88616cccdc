#!/usr/bin/env bash
# Runs a test under Xvfb and openbox, in a D-Bus session with the
# accessibility bus: a Python script against the real program, or, after
# --, any command.
#   atspi-session.sh SCRIPT.py PROGRAM [ARGUMENTS...]
#   atspi-session.sh -- COMMAND [ARGUMENTS...]
set -u
if [ -z "${ATSPI_IN_SESSION:-}" ]; then
    exec env ATSPI_IN_SESSION=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\[' >&2)
fi
if [ "$1" = -- ]; then
    shift
    command=("$@")
else
    command=(/usr/bin/python3 "$(realpath "$1")" "$(realpath "$2")" "${@:3}")
fi
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
sleep 0.5
"${command[@]}"
status=$?
kill "$launcher" 2>/dev/null
exit $status
