# Sourced by the tests of an installed program under Wine, after
# wine-session.sh and check.sh, with readback_exe set: reading its window
# back, waiting for it to end, and a run from its shortcut.

# reg prints in the console's code page.
registry_value() { # key name
    wine reg query "$1" /v "$2" 2>/dev/null | iconv -f CP866 -t UTF-8 | sed -n "s/^ *$2 *REG_[A-Z_]* *//p" | tr -d '\r'
}
readback() { wine "$readback_exe" 2>/dev/null | tr -d '\r' | sed 's/\xe2\x81\xa8\|\xe2\x81\xa9//g'; }
# The controls' ids: numbered from 100 in the order of the window's description.
rez=103 branch=105 phi=107 theta=110
# The text of the child with that id.
text_of() { readback | awk -F'\t' -v id="$1" '$1 == "child" && $3 == id { print $5; exit }'; }

# Once the program started in the background as program_pid: its window
# shown and focused, its X window in $window.
wait_for_window() {
    wait_until 30 sh -c "wine '$readback_exe' 2>/dev/null | grep -q '^window	BranchingForm'"
    # Bounded: a program that never shows its window fails the checks after
    # this, where an unbounded search would hang the run.
    window=$(timeout 30 xdotool search --sync --onlyvisible --class branching.exe | head -n1)
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep 0.3
}

# Waits up to 20 s for program_pid to end; sets code to its status.
wait_exit() {
    local waited=0
    while kill -0 "$program_pid" 2>/dev/null && [ $waited -lt 200 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    if kill -0 "$program_pid" 2>/dev/null; then
        code="still running"
        return
    fi
    wait "$program_pid"
    code=$?
}

# With the focus in φ's field: φ = 6 and θ = -1 by the keyboard, Tab round to
# «Вычислить» and Space; checked as DESCRIPTION: branch 2, rez 4,3175.
press_worked_example() { # description
    xdotool type --delay 50 "6"
    xdotool key --delay 50 Tab Tab Tab ctrl+a
    xdotool type --delay 50 -- "-1"
    xdotool key --delay 50 Tab Tab space
    wait_until 5 sh -c "[ \"\$(wine '$readback_exe' 2>/dev/null | awk -F'\t' '\$3 == $branch { print \$5 }' | tr -d '\r')\" = 2 ]"
    check "$1: branch 2, rez 4,3175 (got $(text_of $branch) / $(text_of $rez))" \
        test "$(text_of $branch) $(text_of $rez)" = "2 4,3175"
}

# Started from its shortcut (start /wait ends with the program's status):
# its window as designed, φ = 6 and θ = -1 by the keyboard, «Выход»; checked.
run_from_shortcut() { # the .lnk
    (exec wine start /wait /unix "$1") >"$session_dir/program.log" 2>&1 &
    program_pid=$!
    wait_for_window
    check "started from the shortcut, the program shows its window (fields $(text_of $phi) and $(text_of $theta))" \
        test "$(text_of $phi) $(text_of $theta)" = "1,3 1"
    press_worked_example "φ = 6, θ = -1"
    xdotool key --delay 50 Tab space # «Выход»
    wait_exit
    check "«Выход» ends it with 0 (got $code)" test "$code" = 0
}
