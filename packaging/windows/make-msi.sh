#!/usr/bin/env bash
# Builds the MSI from branching.wxs with wixl.
#   make-msi.sh OUT.msi VERSION PROGRAM.exe ICON.ico
# wixl leaves the database's code page neutral, and a neutral database
# stores no Cyrillic: the Russian texts of its tables come out empty (and an
# empty shortcut is not made at all). So the code page is set to 1251
# afterwards, and those texts are written again. (wixl also refuses Cyrillic
# in a -D value: the texts stay in the .wxs.)
set -euo pipefail
export LC_ALL=C.UTF-8 # msibuild reads its queries as the locale's text
out=$(realpath -m "$1")
version=$2
program=$(realpath "$3")
icon=$(realpath "$4")
wxs=$(dirname "$(realpath "$0")")/branching.wxs

# The texts as branching.wxs defines them.
text() { sed -n "s/^<?define $1 = \"\(.*\)\" ?>\$/\1/p" "$wxs"; }
name=$(text Name)
downgrade=$(text Downgrade)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# wixl finds files relative to its working folder only.
ln -s "$program" "$work/branching.exe"
ln -s "$icon" "$work/branching.ico"
(cd "$work" && wixl -a x64 -D Version="$version" -D Program=branching.exe -D Icon=branching.ico \
     -o "$work/out.msi" "$wxs" 2>&1 | grep -v 'builder.vala:.*: unimplemented' >&2 || true)
[ -f "$work/out.msi" ]
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$work/_ForceCodepage.idt"
msibuild "$work/out.msi" -i "$work/_ForceCodepage.idt"
msibuild "$work/out.msi" \
    -q "UPDATE \`Property\` SET \`Value\` = '$name' WHERE \`Property\` = 'ProductName'" \
    -q "UPDATE \`Shortcut\` SET \`Name\` = '$name' WHERE \`Shortcut\` = 'StartMenu'" \
    -q "UPDATE \`LaunchCondition\` SET \`Description\` = '$downgrade' WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'"
# Nothing Russian may be left empty.
[ "$(msiinfo export "$work/out.msi" Property | tr -d '\r' | sed -n 's/^ProductName\t//p')" = "$name" ]
mv "$work/out.msi" "$out"
