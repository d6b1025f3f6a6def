#!/usr/bin/env bash
# Runs shared_runtime_host beside varnix.dll, kestrin.dll and the shared MinGW
# runtime DLLs (libgcc_s_dw2-1.dll needs libwinpthread-1.dll), on a good
# collection and on one with an unreadable number.
#
#   check_shared_runtime.sh HOST VARNIX_DLL KESTRIN_DLL COLLECTION RUNTIME_DLL...
set -euo pipefail
[ $# -ge 5 ] || { echo "usage: check_shared_runtime.sh HOST VARNIX_DLL KESTRIN_DLL COLLECTION RUNTIME_DLL..." >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
host=$(basename "$1")
cp "$1" "$2" "$3" "$work/"
cp "$4" "$work/good.xml"
shift 4
cp "$@" "$work/"
printf '%s\n' '<PresetCollection><Preset name="n" id="i"><Stream type="audio"><Bitrate>fast</Bitrate></Stream></Preset></PresetCollection>' \
  > "$work/bad.xml"
cd "$work"
WINEDEBUG=-all "${WINE:-wine}" "./$host" good.xml bad.xml 2>/dev/null | tr -d '\r'
