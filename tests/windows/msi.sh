#!/usr/bin/env bash
# The MSI under Wine, in a fresh prefix on Xvfb with openbox: an older
# version (0.9, made here from the MSI's own program and icon) installed
# silently, then this one over it, which must leave one program, one
# shortcut and one entry; the program started from its shortcut, driven and
# read back, «Выход» ending it with 0; a silent uninstall that leaves nothing.
#   msi.sh path/to/branching-VERSION.msi path/to/readback.exe
set -u
msi=$(realpath "$1")
readback_exe=$(realpath "$2")
here=$(dirname "$(realpath "$0")")
. "$here/../check.sh"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
. "$here/wine-session.sh"
. "$here/program.sh"
wine "$readback_exe" >/dev/null 2>&1 # the desktop, before anything runs

old="$session_dir/branching-0.9.msi"
unpacked="$session_dir/unpacked"
mkdir -p "$unpacked"
msiextract -C "$unpacked" "$msi" >/dev/null
(cd "$unpacked" && msiinfo extract "$msi" Icon.branching.ico >branching.ico)
"$here/../../packaging/windows/make-msi.sh" "$old" 0.9.0 "$unpacked/branching/branching.exe" \
    "$unpacked/branching.ico"
check "an MSI of version 0.9 is made to upgrade from" test -s "$old"

installed="$WINEPREFIX/drive_c/Program Files/branching"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Wine puts a per-machine package's shortcut in the user's Start menu, not
# the common one that Windows uses: either counts, but only one.
shortcuts() {
    find "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" \
        "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu" -name '*.lnk' 2>/dev/null
}
# The entries of the installed programs named «Ветвления», as "version key".
entries() {
    wine reg query "$uninstall" /s 2>/dev/null | iconv -f CP866 -t UTF-8 | tr -d '\r' |
        awk 'BEGIN { RS = ""; FS = "\n" }
             { name = version = "" }
             { for (i = 2; i <= NF; i++) {
                   if ($i ~ /^ *DisplayName +REG_SZ +/) { name = $i; sub(/^ *DisplayName +REG_SZ +/, "", name) }
                   if ($i ~ /^ *DisplayVersion +REG_SZ +/) { version = $i; sub(/^ *DisplayVersion +REG_SZ +/, "", version) } } }
             name == "Ветвления" { print version, $1 }'
}
windows_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }

wine msiexec /i "$(windows_path "$old")" /qn
code=$?
check "the older MSI installs silently (status $code), as version 0.9.0 (got $(entries | cut -d' ' -f1))" \
    test "$code $(entries | cut -d' ' -f1)" = "0 0.9.0"

wine msiexec /i "$(windows_path "$msi")" /qn
code=$?
check "this one installs over it silently (status $code)" test "$code" = 0
version=$(basename "$msi" .msi | sed 's/^branching-//')
check "leaving one entry in the installed programs, of version $version (got $(entries | tr '\n' ';'))" \
    test "$(entries | cut -d' ' -f1 | xargs)" = "$version"
product_key=$(entries | cut -d' ' -f2)
check "the entry names the publisher" test "$(registry_value "$product_key" Publisher)" = "The branching developers"
product_code=${product_key##*\\}
check "and is removed by msiexec /x (got $(registry_value "$product_key" UninstallString))" \
    test "$(registry_value "$product_key" UninstallString)" = "MsiExec.exe /X$product_code"
check "its icon is kept for the entry" test -s "$WINEPREFIX/drive_c/windows/Installer/$product_code/branching.ico"
check "one program in Program Files (got $(ls "$installed" 2>&1 | xargs))" test "$(ls "$installed" 2>&1)" = branching.exe
check "one Start-menu shortcut, «Ветвления» (got $(shortcuts | sed 's|.*/||' | xargs))" \
    test "$(shortcuts | sed 's|.*/||')" = Ветвления.lnk

run_from_shortcut "$(shortcuts)"

wine msiexec /x "$(windows_path "$msi")" /qn
code=$?
check "the silent uninstall ends with 0 (got $code)" test "$code" = 0
check "and removes the program's folder" test ! -e "$installed"
check "and the shortcut (left: $(shortcuts | xargs))" test -z "$(shortcuts)"
check "and the entry in the installed programs (left: $(entries | xargs))" test -z "$(entries)"
report_checks
