#!/usr/bin/env bash
# The Windows installer per user under Wine, in a fresh prefix on Xvfb with
# openbox: /S /CurrentUser installs into %LOCALAPPDATA%\Programs, HKCU and
# the user's Start menu, and nothing per machine; the program started from
# its shortcut, driven and read back, «Выход» ending it with 0; the silent
# uninstall that the entry names leaves nothing; and /D= is kept per user.
#   per-user.sh path/to/branching-VERSION-setup.exe path/to/readback.exe
set -u
setup=$(realpath "$1")
readback_exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../check.sh"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
. "$here/wine-session.sh"
. "$here/program.sh"
wine "$readback_exe" >/dev/null 2>&1 # the desktop, before anything runs

user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v '/Public$' | head -n1)
installed="$user_dir/AppData/Local/Programs/branching"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Ветвления.lnk"
key='Software\Microsoft\Windows\CurrentVersion\Uninstall\branching'
machine_wide() {
    ls "$WINEPREFIX/drive_c/Program Files/branching" "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ветвления.lnk" 2>/dev/null
    wine reg query "HKLM\\$key" >/dev/null 2>&1 && echo "HKLM\\$key"
}
# The quiet uninstall the entry names, run as Windows runs it (the
# uninstaller goes on from a copy of itself): until the entry, its last
# step, is gone.
quiet_uninstall() {
    local command
    command=$(registry_value "HKCU\\$key" QuietUninstallString)
    eval "wine $(sed 's/\\/\\\\/g' <<<"$command")" # "C:\...\uninstall.exe" /S
    wait_until 20 sh -c "! wine reg query 'HKCU\\$key' >/dev/null 2>&1"
}

wine "$setup" /S /CurrentUser
code=$?
check "the silent install per user ends with 0 (got $code) and puts the program in %LOCALAPPDATA%\\Programs" \
    test "$code" = 0 -a -f "$installed/branching.exe"
check "a shortcut «Ветвления» in the user's Start menu" test -f "$shortcut"
check "an entry «Ветвления» in the user's installed programs (got $(registry_value "HKCU\\$key" DisplayName))" \
    test "$(registry_value "HKCU\\$key" DisplayName)" = Ветвления
location=$(registry_value "HKCU\\$key" InstallLocation)
check "the entry names the user's folder (got $location)" \
    test "$location" = "$(wine winepath -w "$installed" 2>/dev/null | tr -d '\r')"
check "and nothing per machine (got $(machine_wide | xargs))" test -z "$(machine_wide)"

run_from_shortcut "$shortcut"

quiet_uninstall
check "the entry's quiet uninstall removes the program's folder" test ! -e "$installed"
check "and the shortcut" test ! -e "$shortcut"
check "and the entry" sh -c "! wine reg query 'HKCU\\$key' >/dev/null 2>&1"

# /D= per user: the folder named, not the mode's default.
chosen="$user_dir/Учёба/Ветвления"
wine "$setup" /S /CurrentUser "/D=$(wine winepath -w "$user_dir" 2>/dev/null | tr -d '\r')\\Учёба\\Ветвления"
code=$?
check "/S /CurrentUser /D= installs into the folder named (status $code)" \
    test "$code" = 0 -a -f "$chosen/branching.exe" -a ! -e "$installed"
check "and nothing per machine (got $(machine_wide | xargs))" test -z "$(machine_wide)"
quiet_uninstall
check "and its uninstall leaves nothing (left: $(ls "$chosen" "$shortcut" 2>/dev/null | xargs))" \
    sh -c "[ ! -e '$chosen' ] && [ ! -e '$shortcut' ] && ! wine reg query 'HKCU\\$key' >/dev/null 2>&1"
report_checks
