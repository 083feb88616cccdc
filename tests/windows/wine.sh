#!/bin/sh
# Runs a Windows program under Wine, quietly, in the prefix that WINEPREFIX
# names (tools/windows makes one per run).
if [ -z "${WINEPREFIX:-}" ]; then
    echo "wine.sh: WINEPREFIX is not set" >&2
    exit 2
fi
export WINEDEBUG=-all
exec wine "$@"
