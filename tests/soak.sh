#!/usr/bin/env bash
# The soak test: the real program under Xvfb and openbox, in a D-Bus session
# with the accessibility bus.   soak.sh PROGRAM [PRESSES [SEED [rss|no-rss]]]
here=$(dirname "$(realpath "$0")")
exec "$here/atspi-session.sh" "$here/soak.py" "$1" "${2:-200}" "${3:-1}" "${4:-rss}"
