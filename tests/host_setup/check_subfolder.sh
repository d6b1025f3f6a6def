#!/usr/bin/env bash
# Lays out a host as the guide describes it (the program in a folder, varnix.dll
# and kestrin.dll in its subfolder sub\) and runs subfolder_host in every mode,
# from another working folder, so that neither DLL is found by accident.
#
#   check_subfolder.sh SUBFOLDER_HOST VARNIX_DLL KESTRIN_DLL COLLECTION
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: check_subfolder.sh SUBFOLDER_HOST VARNIX_DLL KESTRIN_DLL COLLECTION" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/host/sub" "$work/elsewhere"
cp "$1" "$work/host/"
cp "$2" "$3" "$work/host/sub/"
cp "$4" "$work/collection.xml"
program="$work/host/$(basename "$1")"
failures=0
for mode in plain altered dll-load-dir dll-directory; do
  if ! (cd "$work/elsewhere" && WINEDEBUG=-all "${WINE:-wine}" "$program" "$mode" ../collection.xml | tr -d '\r'); then
    echo "FAIL: $mode did not behave as the host guide says" >&2
    failures=$((failures + 1))
  fi
done
# The host's own kestrin.dll beside the program, varnix.dll alone in sub\.
mkdir -p "$work/beside/sub"
cp "$1" "$3" "$work/beside/"
cp "$2" "$work/beside/sub/"
if ! (cd "$work/elsewhere" && WINEDEBUG=-all "${WINE:-wine}" "$work/beside/$(basename "$1")" beside ../collection.xml |
      tr -d '\r'); then
  echo "FAIL: beside did not behave as the host guide says" >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
