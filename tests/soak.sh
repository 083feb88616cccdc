#!/usr/bin/env bash
# The soak test: the real program under Xvfb and openbox, in a D-Bus session
# with the accessibility bus.   soak.sh PROGRAM [PRESSES [SEED [rss|no-rss]]]
set -u
if [ -z "${SOAK_IN_SESSION:-}" ]; then
    exec env SOAK_IN_SESSION=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\[' >&2)
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
sleep 0.5
/usr/bin/python3 "$here/soak.py" "$program" "${2:-200}" "${3:-1}" "${4:-rss}"
status=$?
kill "$launcher" 2>/dev/null
exit $status
