#!/usr/bin/env bash
# What Orca says: started before the program, it hears the window, the φ field,
# «Вычислить» reached by Tab, and after Space the branch number and the value.
#   orca.sh PROGRAM
set -u
if [ -z "${ORCA_IN_SESSION:-}" ]; then
    exec env ORCA_IN_SESSION=1 dbus-run-session -- "$0" "$@" 2> >(grep -v 'dbus-daemon\[' >&2)
fi
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/x11-session.sh"
. "$here/check.sh" # wait_until
export HOME="$session_dir/home" # Orca's settings stay in the session
mkdir -p "$HOME"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
launcher=$!
log="$session_dir/orca.log"
# No braille display here: with braille on, Orca waits for one. Not --replace:
# that kills every other Orca of this user, those of tests running beside this
# one included; this session's bus has no Orca to replace.
/usr/bin/python3 "$here/orca_line_buffered.py" -d speech -d braille --debug-file "$log" \
    >"$session_dir/orca.out" 2>&1 &
orca=$!
pid=
# Whatever happens, nothing started here outlives the test: a process left
# holding the session's output would keep dbus-run-session waiting for ever.
trap 'kill $pid $orca $launcher 2>/dev/null; stop_session' EXIT
said() { grep -o "SPEECH OUTPUT: '[^']*'" "$log" 2>/dev/null | sed "s/^SPEECH OUTPUT: //"; }
has_said() { said | grep -qxF "$1"; }
wait_until 20 grep -qs "ORCA: Starting registry" "$log" || { echo "FAILED: Orca did not start"; cat "$session_dir/orca.out"; exit 1; }

LC_ALL=ru_RU.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$session_dir/program.log" 2>&1 &
pid=$!
window=$(xdotool search --all --sync --onlyvisible --pid "$pid" --class branching | head -n1)
xdotool windowfocus --sync "$window"
failures=0
expect() { # what, the text Orca must have said
    if wait_until 10 has_said "$2"; then
        echo "ok: Orca says $1"
    else
        echo "FAILED: Orca did not say $1 ($2)"
        failures=$((failures + 1))
    fi
}
expect "the window" "'ЛР№ 2. Пример 2.1. Ветвления. frame.'"
expect "the φ field by its meaning" "'f (φ) text.'"
expect "the number whole" "'1,3 selected.'"
xdotool key Tab
expect "the button" "'Вычислить push button.'"
xdotool key space
expect "the result" "'notification Номер ветви 1, Ответ: rez 2,9739.'"

echo "Orca said:"
said | sed 's/^/  /'
echo "$((5 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
