#!/usr/bin/env bash
# A room's redeployments under Wine, in one fresh prefix on Xvfb with openbox,
# each ending with one install, one entry and one shortcut: the version
# information read back as Windows reads it; builds before and after this
# one, and a rebuild of it, by NSIS and by the MSI, upgrading in place, and a
# downgrade refused; an entry of the earlier builds' name taken over; per user
# then per machine, and the NSIS installer and the MSI over each other; an
# install while the program runs, changing nothing; the uninstall that waits
# (_?=), leaving nothing, and a quoted one refused; the parents of a new
# folder removed with it.
#   deployments.sh BUILD-DIR   (build-windows/build: the packages, the
#                               configured branching.nsi, the test tools)
set -u
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
. "$here/../check.sh"
export LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
. "$here/wine-session.sh"
readback_exe="$build/tests/windows/readback.exe"
. "$here/program.sh"
wine "$readback_exe" >/dev/null 2>&1 # the desktop, before anything runs

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
setup="$build/branching-$version-setup.exe"
msi="$build/branching-$version.msi"
older_version=${version%.*}.$((${version##*.} - 1))
work="$session_dir/builds"
mkdir -p "$work"

# Runs a command line as a teacher's script would, word for word: Wine
# would quote each argument that holds a blank. Its status is the command's.
command_line() { # line
    printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" | iconv -t CP866 >"$WINEPREFIX/drive_c/line.bat"
    wine cmd /c 'C:\line.bat'
}
windows_path() { wine winepath -w "$1" 2>/dev/null | tr -d '\r'; }
version_info() { wine "$build/tests/windows/version-info.exe" "$(windows_path "$1")" 2>/dev/null | tr -d '\r'; }
# An installer of this script at another version (NSIS's own build of it).
nsis_build() { # version output
    makensis -V1 -INPUTCHARSET UTF8 "-DVERSION=$1" "-DOUTFILE=$2" "$build/packaging/windows/branching.nsi" >/dev/null
}
# An MSI of this program at another version, or a rebuild of this one.
msi_build() { # version output
    local unpacked="$work/unpacked"
    rm -rf "$unpacked" && mkdir -p "$unpacked"
    msiextract -C "$unpacked" "$msi" >/dev/null
    (cd "$unpacked" && msiinfo extract "$msi" Icon.branching.ico >branching.ico)
    "$here/../../packaging/windows/make-msi.sh" "$2" "$1" "$unpacked/branching/branching.exe" "$unpacked/branching.ico"
}

machine="$WINEPREFIX/drive_c/Program Files/branching"
user_dir=$(ls -d "$WINEPREFIX"/drive_c/users/* | grep -v '/Public$' | head -n1)
personal="$user_dir/AppData/Local/Programs/branching"
uninstall='Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Every entry named «Ветвления», per machine and per user: "ROOT VERSION KEY".
entries() {
    local root
    for root in HKLM HKCU; do
        wine reg query "$root\\$uninstall" /s 2>/dev/null | iconv -f CP866 -t UTF-8 | tr -d '\r' |
            awk -v root=$root 'BEGIN { RS = ""; FS = "\n" }
                 { name = version = "" }
                 { for (i = 2; i <= NF; i++) {
                       if ($i ~ /^ *DisplayName +REG_SZ +/) { name = $i; sub(/^ *DisplayName +REG_SZ +/, "", name) }
                       if ($i ~ /^ *DisplayVersion +REG_SZ +/) { version = $i; sub(/^ *DisplayVersion +REG_SZ +/, "", version) } } }
                 name == "Ветвления" { key = $1; sub(/.*\\/, "", key); print root, version, key }'
    done
}
# Entries as "ROOT VERSION KIND", KIND nsis or msi, on one line.
summary() { entries | awk '{ print $1, $2, ($3 ~ /^{/ ? "msi" : $3) }' | sort | xargs; }
# Every shortcut and every program file of any install, one line.
shortcuts() {
    find "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu" \
        "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Microsoft/Windows/"Start Menu" -name '*.lnk' 2>/dev/null |
        sed 's|.*/||' | sort | xargs
}
programs() { find "$WINEPREFIX/drive_c" -iname branching.exe -not -path '*/windows/*' 2>/dev/null | sort | xargs; }
one_install() { # what ROOT VERSION KIND FOLDER
    local where=$5
    check "$1: one entry, $2 $3 $4 (got $(summary))" test "$(summary)" = "$2 $3 $4"
    check "$1: one shortcut (got $(shortcuts))" test "$(shortcuts)" = Ветвления.lnk
    check "$1: one program, in $(basename "$(dirname "$where")")/branching (got $(programs))" \
        test "$(programs)" = "$where/branching.exe"
}
# Removes whatever is installed, between the cases.
remove_all() {
    local root version key
    entries | while read -r root version key; do
        case "$key" in
        "{"*) wine msiexec /x "$key" /qn ;;
        *) location=$(registry_value "$root\\$uninstall\\$key" InstallLocation)
           command_line "\"$location\\uninstall.exe\" /S _?=$location"
           wait_until 10 test ! -e "$(wine winepath -u "$location" 2>/dev/null)" ;;
        esac
    done
    check "cleared for the next case (left: $(summary) $(shortcuts))" test -z "$(summary)$(shortcuts)"
}

# The version information, as Task Manager and Explorer's Details read it.
info=$(version_info "$build/packaging/windows/branching.exe")
for pair in "FileDescription	Ветвления" "ProductName	Ветвления" "FileVersion	$version" "ProductVersion	$version" \
            "fixed	$version.0" "CompanyName	The branching developers" "translation	0419 1200"; do
    check "the program's version information: ${pair/	/ = }" grep -qxF "$pair" <<<"$info"
done
info=$(version_info "$setup")
for pair in "FileDescription	Установка программы «Ветвления»" "ProductName	Ветвления" "FileVersion	$version" \
            "fixed	$version.0"; do
    check "the installer's version information: ${pair/	/ = }" grep -qxF "$pair" <<<"$info"
done
info=$(version_info "$msi")
for pair in "Subject	Ветвления $version" "ProductName	Ветвления" "ProductVersion	$version" "Comments	"; do
    check "the MSI's summary and properties: ${pair/	/ = }" grep -qxF "$pair" <<<"$info"
done

# NSIS: the build before this one, then this one, then a rebuild of it:
# each in place. The entry says the version, and the whole size.
nsis_build "$older_version" "$work/older-setup.exe"
nsis_build "$version" "$work/rebuilt-setup.exe"
wine "$work/older-setup.exe" /S
wine "$setup" /S
code=$?
check "this build over the one before it ends with 0 (got $code)" test "$code" = 0
one_install "over the build before" HKLM "$version" branching "$machine"
wine "$work/rebuilt-setup.exe" /S
one_install "a rebuild of this version over it" HKLM "$version" branching "$machine"
size=$(registry_value "HKLM\\$uninstall\\branching" EstimatedSize)
exe_kb=$(($(stat -c %s "$machine/branching.exe") / 1024))
check "the entry's size counts more than the program alone ($((size)) KiB against $exe_kb)" test "$((size))" -gt "$exe_kb"
program_sum=$(md5sum <"$machine/branching.exe")
uninstaller_sum=$(md5sum <"$machine/uninstall.exe")
nsis_build "${version%.*}.$((${version##*.} + 1))" "$work/newer-setup.exe"
wine "$work/older-setup.exe" /S
code=$?
check "the build before, over this one, is refused (status $code)" test "$code" = 2
one_install "after the refused downgrade" HKLM "$version" branching "$machine"

# An install while the program runs: refused, with every file as it was.
(cd "$machine" && exec wine branching.exe) >"$session_dir/program.log" 2>&1 &
program_pid=$!
wait_for_window
wine "$work/newer-setup.exe" /S
code=$?
check "an install while the program runs is refused (status $code)" test "$code" = 2
check "and keeps the program and its uninstaller as they were" \
    test "$(md5sum <"$machine/branching.exe") $(md5sum <"$machine/uninstall.exe")" = "$program_sum $uninstaller_sum"
one_install "after the refused install" HKLM "$version" branching "$machine"
xdotool key alt+F4
wait_exit
wine "$work/newer-setup.exe" /S
code=$?
check "once the program is closed, the newer build installs (status $code)" test "$code" = 0
newer=$(registry_value "HKLM\\$uninstall\\branching" DisplayVersion)
one_install "the newer build" HKLM "$newer" branching "$machine"
remove_all

# An install of the earlier builds, whose entry had another name: taken over.
wine "$setup" /S
wine reg copy "HKLM\\$uninstall\\branching" "HKLM\\$uninstall\\ru.labwork.branching" /s /f >/dev/null 2>&1
wine reg delete "HKLM\\$uninstall\\branching" /f >/dev/null 2>&1
wine reg add "HKLM\\$uninstall\\ru.labwork.branching" /v DisplayVersion /d 1.0 /f >/dev/null 2>&1
check "an install of an earlier build, entry ru.labwork.branching 1.0, is made" test "$(summary)" = "HKLM 1.0 ru.labwork.branching"
wine "$setup" /S
one_install "this build over it" HKLM "$version" branching "$machine"
remove_all

# Per user, then per machine: the per-machine install takes over the user's.
wine "$setup" /S /CurrentUser
one_install "per user" HKCU "$version" branching "$personal"
wine "$setup" /S /AllUsers
code=$?
check "per machine over it ends with 0 (got $code)" test "$code" = 0
one_install "per machine over per user" HKLM "$version" branching "$machine"
check "the user's folder is gone" test ! -e "$personal"
# A per-user install under a per-machine one is refused: it would be a second.
wine "$setup" /S /CurrentUser
code=$?
check "per user under per machine is refused (status $code)" test "$code" = 2
one_install "after the refused per-user install" HKLM "$version" branching "$machine"

# The MSI over the NSIS install, and back; its rebuild in place; its downgrade refused.
wine msiexec /i "$(windows_path "$msi")" /qn
code=$?
check "the MSI over the NSIS install ends with 0 (got $code)" test "$code" = 0
one_install "the MSI over NSIS" HKLM "$version" msi "$machine"
wine "$setup" /S
code=$?
check "NSIS over the MSI ends with 0 (got $code)" test "$code" = 0
one_install "NSIS over the MSI" HKLM "$version" branching "$machine"
wine msiexec /i "$(windows_path "$msi")" /qn
msi_build "$version" "$work/rebuilt.msi"
wine msiexec /i "$(windows_path "$work/rebuilt.msi")" /qn
code=$?
check "a rebuilt MSI of this version installs over it (status $code)" test "$code" = 0
one_install "the rebuilt MSI" HKLM "$version" msi "$machine"
msi_build "$older_version" "$work/older.msi"
wine msiexec /i "$(windows_path "$work/older.msi")" /qn
code=$?
check "the MSI of the build before is refused (status $code)" test "$code" != 0
one_install "after the refused MSI" HKLM "$version" msi "$machine"
wine "$work/older-setup.exe" /S
code=$?
check "the NSIS installer of the build before is refused over the MSI too (status $code)" test "$code" = 2
one_install "after the refused NSIS install" HKLM "$version" msi "$machine"
# The MSI over a per-user NSIS install: the user's, removed as the user.
remove_all
wine "$setup" /S /CurrentUser
wine msiexec /i "$(windows_path "$msi")" /qn
code=$?
check "the MSI over a per-user NSIS install ends with 0 (got $code)" test "$code" = 0
one_install "the MSI over per-user NSIS" HKLM "$version" msi "$machine"
remove_all

# The uninstall that waits: its status the uninstall's, and nothing left.
wine "$setup" /S
command_line '"C:\Program Files\branching\uninstall.exe" /S _?=C:\Program Files\branching'
code=$?
check "uninstall.exe /S _?=C:\\Program Files\\branching ends with 0 (got $code)" test "$code" = 0
check "with no entry and no shortcut left (left: $(summary) $(shortcuts))" test -z "$(summary)$(shortcuts)"
wait_until 5 test ! -e "$machine"
check "and, a moment later, no folder (left: $(ls "$machine" 2>/dev/null | xargs))" test ! -e "$machine"
wine "$setup" /S
# Quoted, _?= is not what NSIS reads: the folder would keep its quotes, or
# the uninstaller would not wait. Refused, with nothing removed; only the
# first form reaches the uninstaller's status, the second is NSIS's own
# launch of a copy, which ends with 0 before the copy refuses.
command_line '"C:\Program Files\branching\uninstall.exe" /S _?="C:\Program Files\branching"'
code=$?
check "uninstall.exe /S _?=\"…\" is refused (status $code)" test "$code" = 2
command_line '"C:\Program Files\branching\uninstall.exe" /S "_?=C:\Program Files\branching"'
sleep 3 # a copy that went on would have removed it by now
check "neither quoted form removes anything (left: $(summary))" test -f "$machine/branching.exe" -a -n "$(summary)"
remove_all

# A folder that the install made, parents and all, goes with the uninstall.
wine "$setup" /S '/D=C:\Учёба\Программы\branching'
check "/D= into folders that are not there installs there" test -f "$WINEPREFIX/drive_c/Учёба/Программы/branching/branching.exe"
command_line 'C:\Учёба\Программы\branching\uninstall.exe /S _?=C:\Учёба\Программы\branching'
wait_until 5 test ! -e "$WINEPREFIX/drive_c/Учёба"
check "and its uninstall removes the folders it made (left: $(ls -d "$WINEPREFIX/drive_c/Учёба" 2>/dev/null))" \
    test ! -e "$WINEPREFIX/drive_c/Учёба"
report_checks
