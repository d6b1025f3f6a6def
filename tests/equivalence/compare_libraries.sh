#!/usr/bin/env bash
# Compares what two builds of the library give a host, byte for byte, on every
# collection the project ships: the load fuzzer's corpus, the examples and the
# test fixtures, plus the benchmark's generated collections named in GENERATED
# (paths separated by spaces).
#
#   tests/equivalence/compare_libraries.sh DUMP OLD_LIBRARY NEW_LIBRARY
#
# DUMP is varnix_load_dump (or varnix_load_dump.exe, run under Wine) and each
# LIBRARY a libvarnix.so or varnix.dll with its stand-in Kestrin beside it.
# Exits 0 when the dumps are the same, 1 with the first differences otherwise.
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; }
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  usage
  exit 0
fi
if [ $# -ne 3 ]; then
  usage >&2
  exit 2
fi
dump=$1 old=$2 new=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
files=(fuzz/corpus/load/* examples/*.xml tests/inspect/fixtures/*.xml tests/package/fixtures/*.xml)
# shellcheck disable=SC2206 # the paths are meant to be split
[ -z "${GENERATED:-}" ] || files+=(${GENERATED})
run=()
case $dump in *.exe) run=(wine); export WINEDEBUG=-all ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"${run[@]}" "$dump" "$old" "${files[@]}" >"$work/old.txt"
"${run[@]}" "$dump" "$new" "${files[@]}" >"$work/new.txt"
if ! cmp -s "$work/old.txt" "$work/new.txt"; then
  echo "compare_libraries: $old and $new differ:" >&2
  diff "$work/old.txt" "$work/new.txt" | head -n 20 | cut -c1-300 >&2
  exit 1
fi
echo "compare_libraries: the same on ${#files[@]} files ($(wc -l <"$work/new.txt") lines of dump)"
