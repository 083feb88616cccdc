#!/usr/bin/env bash
# Runs a Windows program under Wine on an X screen of DEPTH bits of its own,
# in a prefix of its own: at 8 bits, a palette screen.
#   at-depth.sh DEPTH program.exe [arguments]
set -eu
depth=$1
shift
session_dir=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../xvfb.sh"
start_xvfb "$session_dir" "1024x768x$depth"
export WINEPREFIX="$session_dir/prefix" WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$session_dir"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -w
wine "$@"
