#!/usr/bin/env bash
# The Windows installer under Wine, in a fresh prefix on Xvfb with openbox:
# a silent install, the installed program driven with xdotool and read back
# (readback.exe), «Выход», the close box and Alt+F4 each ending it with 0, a
# silent uninstall that leaves nothing behind; an install into a folder that
# cannot be written, and an uninstall while the program runs, each fail and
# change nothing.
#   installed.sh path/to/branching-VERSION-setup.exe path/to/readback.exe
set -u
setup=$(realpath "$1")
readback_exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../check.sh"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
. "$here/wine-session.sh"
. "$here/program.sh"

installed="$WINEPREFIX/drive_c/Program Files/branching"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ветвления.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\branching'

registry() { registry_value "$key" "$1"; }
version=$(basename "$setup" | sed 's/^branching-\(.*\)-setup\.exe$/\1/')

# A folder that cannot be written, even by root: a drive on /sys. The silent
# install fails, and registers nothing.
ln -s /sys "$WINEPREFIX/dosdevices/r:"
wine "$setup" /S '/D=R:\branching'
code=$?
check "an install into a folder that cannot be written fails (status $code)" test "$code" != 0
check "and registers nothing" sh -c "! wine reg query '$key' >/dev/null 2>&1"
check "and makes no shortcut" test ! -e "$shortcut"

wine "$setup" /S
code=$?
check "the silent install ends with 0 (got $code) and puts the program in Program Files" \
    test "$code" = 0 -a -f "$installed/branching.exe"
imports=$(LC_ALL=C x86_64-w64-mingw32-objdump -p "$installed/branching.exe" | sed -n 's/^\tDLL Name: //p' | tr a-z A-Z | sort | xargs)
check "the program needs no DLL but Windows' own (got $imports)" \
    test "$imports" = "COMCTL32.DLL GDI32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL"
check "a Start-menu shortcut «Ветвления»" test -f "$shortcut"
check "an entry «Ветвления» in the installed programs (got $(registry DisplayName))" test "$(registry DisplayName)" = Ветвления
check "the entry names the version and the icon" test "$(registry DisplayVersion) $(registry DisplayIcon)" = \
    "$version C:\\Program Files\\branching\\branching.exe,0"

start_program() {
    (cd "$installed" && exec wine branching.exe) >"$session_dir/program.log" 2>&1 &
    program_pid=$!
    wait_for_window
}

start_program
state=$(readback)
title=$(awk -F'\t' '$1 == "window" { print $4; exit }' <<<"$state")
check "the window is titled as designed (got $title)" test "$title" = "ЛР№ 2. Пример 2.1. Ветвления."
geometry=$(awk -F'\t' '$1 == "window" { print $3; exit }' <<<"$state")
check "421 x 251, centred on the 1024 x 768 desktop (got $geometry)" test "$geometry" = "301 258 421 251"
check "the fields hold 1,3 and 1" test "$(text_of $phi) $(text_of $theta)" = "1,3 1"
focus=$(awk -F'\t' '$1 == "focus" { print $2, $4; exit }' <<<"$state")
check "φ's field has the focus, its text selected (got $focus)" test "$focus" = "Edit 0 3"

# The keyboard alone: the focus starts in φ's field, Tab goes to «Вычислить»,
# «Выход» and θ's field, and round again.
press_worked_example "φ = 6, θ = -1 by the keyboard"

# Return in a field presses nothing; Return on a button presses it.
xdotool key --delay 50 Tab Tab ctrl+a
xdotool type --delay 50 "0"
xdotool key Return
sleep 0.5
check "Return in a field presses nothing" test "$(text_of $branch) $(readback | grep -c '^window	#32770')" = "2 0"
xdotool key --delay 50 Tab Tab Return
wait_until 5 sh -c "[ \"\$(wine '$readback_exe' 2>/dev/null | awk -F'\t' '\$3 == $branch { print \$5 }' | tr -d '\r')\" = 1 ]"
check "Return on «Вычислить» presses it: φ = 6, θ = 0 gives branch 0 (got $(text_of $branch))" test "$(text_of $branch)" = 0
check "and «Нет значения!» (got $(text_of $rez))" test "$(text_of $rez)" = "Нет значения!"

# Letters: the error box names the field; once it is closed, the labels are
# as they were and the field has the focus with its text selected.
xdotool key --delay 50 Tab Tab Tab ctrl+a
xdotool type --delay 50 "abc"
xdotool key --delay 50 Tab space
wait_until 5 sh -c "wine '$readback_exe' 2>/dev/null | grep -q '^window	#32770'"
box=$(readback | awk -F'\t' '$1 == "window" { box = $2 == "#32770" } box && $1 == "child" && $2 == "Static" && $5 != "" { print $5 }')
check "an error box names φ's field (got $box)" test "$box" = "Поле «f (φ)»: значение «abc» — не число."
xdotool key Return
wait_until 5 sh -c "! wine '$readback_exe' 2>/dev/null | grep -q '^window	#32770'"
check "the labels are kept" test "$(text_of $branch) $(text_of $rez)" = "0 Нет значения!"
focus=$(readback | awk -F'\t' '$1 == "focus" { print $2, $4, $5; exit }')
check "φ's field has the focus again, its text selected (got $focus)" test "$focus" = "Edit 0 3 abc"

# «Выход» ends it with 0.
xdotool key --delay 50 Tab Tab space
wait_exit
check "«Выход» ends the program with 0 (got $code)" test "$code" = 0

# So do the close box (the window manager's request to close) and Alt+F4.
start_program
wmctrl -i -c "$window"
wait_exit
check "closing the window ends it with 0 (got $code)" test "$code" = 0
start_program
xdotool key alt+F4
wait_exit
check "Alt+F4 ends it with 0 (got $code)" test "$code" = 0

# Uninstalling while the program runs is refused and changes nothing. With
# _?= the uninstaller runs from its folder rather than from a copy, so that
# its status is the uninstall's; the folder's short name, as NSIS reads _?=
# to the end of the line and a quoted one would not be seen.
start_program
wine "$installed/uninstall.exe" /S "_?=$(wine winepath -s 'C:\Program Files\branching' 2>/dev/null | tr -d '\r')"
code=$?
check "uninstalling while the program runs fails (status $code)" test "$code" != 0
check "and leaves the program, the shortcut and the entry" \
    sh -c "test -f '$installed/branching.exe' -a -f '$shortcut' && wine reg query '$key' >/dev/null 2>&1"
xdotool key alt+F4
wait_exit

kill "$program_pid" 2>/dev/null # one left running would keep its files
wine "$installed/uninstall.exe" /S
wait_until 20 sh -c "[ ! -e '$installed' ]"
check "the silent uninstall removes the program's folder" test ! -e "$installed"
check "and the shortcut" test ! -e "$shortcut"
check "and the entry in the installed programs" sh -c "! wine reg query '$key' >/dev/null 2>&1"
report_checks
