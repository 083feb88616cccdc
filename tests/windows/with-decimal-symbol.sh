#!/bin/sh
# Runs a Windows program under Wine in a prefix of its own whose user has
# made SYMBOL the decimal symbol, as Windows' regional settings allow;
# "(none)" for an empty one.
#   with-decimal-symbol.sh SYMBOL program.exe [arguments]
set -eu
symbol=$1
[ "$symbol" != "(none)" ] || symbol=
shift
WINEPREFIX=$(mktemp -d)
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\International' /v sDecimal /t REG_SZ /d "$symbol" /f >/dev/null 2>&1
wineserver -w
wine "$@"
