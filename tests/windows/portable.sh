#!/usr/bin/env bash
# The portable zip under Wine, in a fresh prefix on Xvfb with openbox: its two
# files, the program run from a folder whose name has spaces and Cyrillic,
# its window read back (readback.exe), «Выход» ending it with 0, and the
# prefix left as it was, but for what Wine itself keeps up to date.
#   portable.sh path/to/branching-VERSION-windows-portable.zip path/to/readback.exe
set -u
zip=$(realpath "$1")
readback_exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../check.sh"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
. "$here/wine-session.sh"
wine "$readback_exe" >/dev/null 2>&1 # the desktop, before anything is measured

names=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
check "the zip holds branching.exe and ПРОЧТИ.txt (got $names)" test "$names" = "branching.exe ПРОЧТИ.txt"
folder="$WINEPREFIX/drive_c/users/Public/Практическая работа №2"
mkdir -p "$folder"
python3 -m zipfile -e "$zip" "$folder"
# A first run settles what Wine keeps of its own for a program.
(cd "$folder" && exec wine branching.exe) >/dev/null 2>&1 &
first_pid=$!
wait_until 30 sh -c "wine '$readback_exe' 2>/dev/null | grep -q '^window	BranchingForm'"
xdotool windowfocus --sync "$(timeout 30 xdotool search --sync --onlyvisible --class branching.exe | head -n1)" 2>/dev/null
xdotool key --clearmodifiers alt+F4
wait_until 20 sh -c "! kill -0 $first_pid 2>/dev/null"

# What the prefix holds, but for what Wine keeps of its own (its system
# folder, its own keys, the network cards its services list): the files'
# names and sizes, and the keys that programs write, as the server has them.
snapshot() {
    (cd "$WINEPREFIX" && find drive_c -path drive_c/windows -prune -o -type f -printf '%p %s\n' | sort)
    for hive in HKCU 'HKLM\Software'; do # HKLM\System is Windows' own
        wine reg query "$hive" /s 2>/dev/null | tr -d '\r' |
            awk 'BEGIN { RS = ""; ORS = "\n\n" } { split($0, line, "\n") }
                 line[1] !~ /\\Software\\Wine(\\|$)|\\NetworkCards(\\|$)/'
    done
}
before=$(snapshot)

(cd "$folder" && exec wine branching.exe) >"$session_dir/program.log" 2>&1 &
program_pid=$!
check "the program runs from «$(basename "$folder")»" \
    wait_until 30 sh -c "wine '$readback_exe' 2>/dev/null | grep -q '^window	BranchingForm'"
state=$(wine "$readback_exe" 2>/dev/null | tr -d '\r')
# The fields' ids: numbered from 100 in the order of the window's description.
fields=$(awk -F'\t' '$1 == "child" && ($3 == 107 || $3 == 110) { printf "%s ", $5 }' <<<"$state")
check "its fields hold 1,3 and 1 (got $fields)" test "$fields" = "1,3 1 "
window=$(timeout 30 xdotool search --sync --onlyvisible --class branching.exe | head -n1) # bounded, as in program.sh
xdotool windowfocus --sync "$window" 2>/dev/null
xdotool key --delay 50 Tab Tab space # «Выход»
wait_until 20 sh -c "! kill -0 $program_pid 2>/dev/null"
wait "$program_pid"
code=$?
check "«Выход» ends it with 0 (got $code)" test "$code" = 0

after=$(snapshot)
changed=$(diff <(echo "$before") <(echo "$after") | head -20)
check "the run left the prefix as it was (changed: ${changed:-nothing})" test -z "$changed"
report_checks
