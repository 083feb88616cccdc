#!/usr/bin/env bash
# One scripted session of the real program under valgrind memcheck: a press, an
# error box, Exit. Fails on any definite or indirect leak whose allocation
# stack passes through our code.   memcheck.sh PROGRAM
set -u
program=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
source_dir=$(dirname "$here")
. "$here/x11-session.sh"
log=${MEMCHECK_LOG:-$session_dir/memcheck.log}

LC_ALL=ru_RU.UTF-8 valgrind --leak-check=full --show-leak-kinds=definite,indirect --num-callers=40 \
    --log-file="$log" "$program" &
pid=$!
window=$(timeout 120 xdotool search --all --sync --onlyvisible --pid "$pid" --class branching | head -n1)
[ -n "$window" ] || { echo "FAILED: no window"; exit 1; }
sleep 2
read -r X Y < <(xwininfo -id "$window" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} END{print x, y}')
xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((X + 145)) $((Y + 180)) click 1 # Вычислить with 1,3 and 1
sleep 1
xdotool mousemove --sync $((X + 80)) $((Y + 26)) click 1 key --clearmodifiers ctrl+a type "abc"
xdotool mousemove --sync $((X + 145)) $((Y + 180)) click 1 # an error box
box=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^branching$' | head -n1)
[ -n "$box" ] && xdotool windowfocus --sync "$box" && xdotool key Return
sleep 1
xdotool windowfocus --sync "$window"
xdotool mousemove --sync $((X + 257)) $((Y + 180)) click 1 # Выход
wait "$pid"
code=$?

# Leak records whose stacks name a file of ours.
ours=$(awk -v src="$source_dir/" '
    /are (definitely|indirectly) lost/ { record = $0; inrecord = 1; next }
    inrecord && /^==[0-9]+== *$/ { if (mine) print record; inrecord = 0; mine = 0; next }
    inrecord { record = record "\n" $0; if (index($0, src "vcl/") || index($0, src "ui/") || index($0, src "calc/") || index($0, src "app/")) mine = 1 }
' "$log")
grep -E "definitely lost:|indirectly lost:|ERROR SUMMARY" "$log" | sed 's/^==[0-9]*== *//'
failures=0
if [ "$code" != 0 ]; then echo "FAILED: exit code $code"; failures=$((failures + 1)); fi
if [ -n "$ours" ]; then echo "FAILED: leaks in our code:"; echo "$ours"; failures=$((failures + 1)); fi
echo "$((2 - failures)) passed, $failures failed"
[ "$failures" = 0 ]
