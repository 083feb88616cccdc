#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own that holds Wine's
# own fonts (Debian's fonts-wine), as a prefix does where they were installed
# into it: among them an «MS Sans Serif» to be found by name.
#   with-wine-fonts.sh program.exe [arguments]
set -eu
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all EXPECTED_FACE="MS Sans Serif"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine "$@"
