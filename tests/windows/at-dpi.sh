#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own whose screen has
# DPI dots to the inch (Wine's LogPixels), as a scaled Windows desktop does.
#   at-dpi.sh DPI program.exe [arguments]
set -eu
dpi=$1
shift
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all EXPECTED_DPI="$dpi"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -w
wine "$@"
