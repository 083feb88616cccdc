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
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$wxs")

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
# wixl knows no AllowSameVersionUpgrades: the upgrade's range is made to
# include this version (1 migrates the features, 512 includes the maximum),
# so that a rebuild of one version replaces its twin rather than sit beside
# it. The attributes are of the table's key: the row is written anew. The
# searches for an NSIS install are made secure, so that an install with a
# user interface passes them on to the part that runs elevated.
msibuild "$work/out.msi" \
    -q "UPDATE \`Property\` SET \`Value\` = '$name' WHERE \`Property\` = 'ProductName'" \
    -q "UPDATE \`Shortcut\` SET \`Name\` = '$name' WHERE \`Shortcut\` = 'StartMenu'" \
    -q "UPDATE \`LaunchCondition\` SET \`Description\` = '$downgrade' WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'" \
    -q "UPDATE \`Property\` SET \`Value\` = 'WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED;NSIS_MACHINE;NSIS_MACHINE_OLD;NSIS_USER;NSIS_USER_OLD' WHERE \`Property\` = 'SecureCustomProperties'" \
    -q "DELETE FROM \`Upgrade\` WHERE \`ActionProperty\` = 'WIX_UPGRADE_DETECTED'" \
    -q "INSERT INTO \`Upgrade\` (\`UpgradeCode\`, \`VersionMax\`, \`Attributes\`, \`ActionProperty\`) VALUES ('{$upgrade_code}', '$version', 513, 'WIX_UPGRADE_DETECTED')"
# The summary, which Explorer shows, is read in its own code page, 1251,
# where wixl wrote UTF-8: its subject is written again in that code page.
msibuild "$work/out.msi" -s "$(printf '%s %s' "$name" "$version" | iconv -t CP1251)" "The branching developers" "x64;1049"
# Nothing Russian may be left empty.
[ "$(msiinfo export "$work/out.msi" Property | tr -d '\r' | sed -n 's/^ProductName\t//p')" = "$name" ]
mv "$work/out.msi" "$out"
