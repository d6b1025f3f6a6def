#!/usr/bin/env bash
# Checks the symbol tables of a built Varnix library as a host's loader sees them:
# it exports exactly createPreset, loadPresetCollection and savePresetCollection
# by their plain names, and takes createLogger and createDictionary from Kestrin.
# The Windows DLL must in addition need no DLL but kestrin.dll and Windows' own,
# and import nothing that installs state for the whole process or outlives it
# (the host guide lists what the DLL does to the process).
set -euo pipefail

usage() {
  cat <<'EOF'
usage: check_tables.sh --pe OBJDUMP VARNIX_DLL
       check_tables.sh --elf NM READELF LIBVARNIX LIBKESTRIN

  --pe    read a Windows DLL with OBJDUMP -p (i686-w64-mingw32-objdump)
  --elf   read a Linux shared object with NM -D and READELF -d
Exit status: 0 when every check holds, 1 when one fails, 2 on bad usage.
EOF
}

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$1" ] || { echo "check_tables: no file at $1 (build the project first)" >&2; exit 2; }; }

readonly exports_wanted="createPreset loadPresetCollection savePresetCollection"
readonly kestrin_imports_wanted="createDictionary createLogger"
readonly process_wide_unwanted="TlsAlloc FlsAlloc AddVectoredExceptionHandler AddVectoredContinueHandler
  SetUnhandledExceptionFilter CreateThread _beginthread _beginthreadex DuplicateHandle CreateEventA CreateEventW
  CreateSemaphoreA CreateSemaphoreW"

# Words of stdin, sorted, on one line.
sorted_line() { tr -s ' \n' '\n' | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//'; }

check_pe() {
  local objdump=$1 dll=$2
  need_file "$dll"
  local table
  table=$("$objdump" -p "$dll")

  local exports
  exports=$(echo "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
    sed -nE 's/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+([^[:space:]]+)$/\1/p' | sorted_line)
  [ "$exports" = "$exports_wanted" ] || fail "$dll exports [$exports], not exactly [$exports_wanted]"

  # "dll function" for every imported function, DLL names lowered.
  local imports
  imports=$(echo "$table" | awk '
    /DLL Name:/ { dll = tolower($3); next }
    /^[ \t]*$/ { dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && NF == 3 { print dll, $3 }')

  local from_kestrin
  from_kestrin=$(echo "$imports" | awk '$1 == "kestrin.dll" { print $2 }' | sorted_line)
  [ "$from_kestrin" = "$kestrin_imports_wanted" ] ||
    fail "$dll imports [$from_kestrin] from kestrin.dll, not exactly [$kestrin_imports_wanted]"

  local unwanted
  for unwanted in $process_wide_unwanted; do
    if echo "$imports" | awk -v name="$unwanted" '$2 == name { found = 1 } END { exit !found }'; then
      fail "$dll imports $unwanted: it may install nothing process-wide and keep no handle beyond a call"
    fi
  done

  local dll_name
  for dll_name in $(echo "$table" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z' | sort -u); do
    case $dll_name in
      kestrin.dll | kernel32.dll | msvcrt.dll | ntdll.dll | user32.dll | advapi32.dll | ucrtbase.dll | api-ms-win-*) ;;
      *) fail "$dll needs $dll_name; it may need only kestrin.dll and Windows' own DLLs (link the compiler runtime statically)" ;;
    esac
  done
}

check_elf() {
  local nm=$1 readelf=$2 lib=$3 kestrin=$4
  need_file "$lib"
  need_file "$kestrin"

  local exports
  exports=$("$nm" -D --defined-only "$lib" | awk '{ print $NF }' | sorted_line)
  [ "$exports" = "$exports_wanted" ] || fail "$lib exports [$exports], not exactly [$exports_wanted]"

  local undefined name
  undefined=$("$nm" -D --undefined-only "$lib" | awk '{ print $NF }')
  for name in $kestrin_imports_wanted; do
    echo "$undefined" | grep -qx "$name" || fail "$lib does not import $name"
    "$nm" -D --defined-only "$kestrin" | awk '{ print $NF }' | grep -qx "$name" ||
      fail "$kestrin does not define $name"
  done

  local kestrin_name
  kestrin_name=$(basename "$kestrin")
  "$readelf" -d "$lib" | grep -F "(NEEDED)" | grep -qF "[$kestrin_name]" ||
    fail "$lib does not name $kestrin_name among the libraries it needs"
}

case ${1:-} in
  -h | --help) usage; exit 0 ;;
  --pe) [ $# -eq 3 ] || { usage >&2; exit 2; }; check_pe "$2" "$3" ;;
  --elf) [ $# -eq 5 ] || { usage >&2; exit 2; }; check_elf "$2" "$3" "$4" "$5" ;;
  *) usage >&2; exit 2 ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "check_tables: $failures problem(s)" >&2
  exit 1
fi
echo "check_tables: exports and imports are as a host expects"
