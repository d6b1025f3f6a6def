#!/usr/bin/env bash
# Checks that a PDB symbolises its DLL the way a debugger or crash tool needs:
# the PDB's GUID and age are those of the DLL's CodeView debug record, the PDB
# places loadPresetCollection where the DLL's export table does, and an address
# in the middle of that function resolves to its name, its source file and a
# line inside it (llvm-pdbutil and llvm-symbolizer, Debian package llvm).
#
#   check_symbols.sh DLL PDB [SOURCE_DIR]
#     SOURCE_DIR  the sources the DLL was built from, to check the line number
set -euo pipefail

[ $# -ge 2 ] && [ $# -le 3 ] || { echo "usage: check_symbols.sh DLL PDB [SOURCE_DIR]" >&2; exit 2; }
dll=$1 pdb=$2 sources=${3:-}
readobj=${LLVM_READOBJ:-llvm-readobj}
pdbutil=${LLVM_PDBUTIL:-llvm-pdbutil}
symbolizer=${LLVM_SYMBOLIZER:-llvm-symbolizer}
function=loadPresetCollection
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The DLL's CodeView record: 16 GUID bytes as the file stores them, and the age.
debug=$("$readobj" --coff-debug-directory "$dll")
guid_bytes=$(echo "$debug" | sed -nE 's/.*PDBGUID: \(([0-9A-F ]+)\).*/\1/p')
dll_age=$(echo "$debug" | sed -nE 's/.*PDBAge: ([0-9]+).*/\1/p')
[ -n "$guid_bytes" ] || { echo "FAIL: $dll has no CodeView debug record" >&2; exit 1; }
read -r -a b <<< "$guid_bytes"
dll_guid="{${b[3]}${b[2]}${b[1]}${b[0]}-${b[5]}${b[4]}-${b[7]}${b[6]}-${b[8]}${b[9]}-${b[10]}${b[11]}${b[12]}${b[13]}${b[14]}${b[15]}}"
summary=$("$pdbutil" dump -summary "$pdb")
pdb_guid=$(echo "$summary" | sed -nE 's/^ *GUID: (\{[0-9A-F-]+\}).*/\1/p')
pdb_age=$(echo "$summary" | sed -nE 's/^ *Age: ([0-9]+).*/\1/p')
[ "$dll_guid" = "$pdb_guid" ] || fail "the PDB's GUID $pdb_guid is not the DLL's $dll_guid"
# The whole GUID is a hash of the DLL: lld's own is 8 bytes of hash and 8 fixed ones.
[ "${b[*]:8}" != "4C 4C 44 20 50 44 42 2E" ] || fail "the GUID $dll_guid ends in lld's fixed text 'LLD PDB.'"
[ "$dll_age" = "$pdb_age" ] || fail "the PDB's age $pdb_age is not the DLL's $dll_age"

# Where the export table puts the function, and where the PDB does.
export_rva=$("$readobj" --coff-exports "$dll" | awk -v name="$function" '$1 == "Name:" {n = $2} $1 == "RVA:" && n == name {print $2}')
procedure=$("$pdbutil" dump -symbols "$pdb" | grep -A1 "S_GPROC32 .*\`$function\`" | tail -n 1)
section=$(echo "$procedure" | sed -nE 's/.*addr = ([0-9]+):([0-9]+).*/\1/p')
offset=$(echo "$procedure" | sed -nE 's/.*addr = ([0-9]+):([0-9]+).*/\2/p')
size=$(echo "$procedure" | sed -nE 's/.*code size = ([0-9]+).*/\1/p')
[ -n "$export_rva" ] && [ -n "$section" ] && [ -n "$size" ] || { echo "FAIL: $function not found in the DLL's exports or the PDB" >&2; exit 1; }
section_va=$("$readobj" --sections "$dll" | awk -v want="$section" '$1 == "Number:" {n = $2} $1 == "VirtualAddress:" && n == want {print $2}')
pdb_rva=$((section_va + offset))
[ $((export_rva)) -eq "$pdb_rva" ] ||
  fail "the PDB places $function at RVA $(printf 0x%x "$pdb_rva"), the export table at $export_rva"

# A debugger finds the PDB beside the DLL; so does llvm-symbolizer.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$dll" "$work/$(basename "$dll")"
cp "$pdb" "$work/$(basename "$pdb")"
base=$("$readobj" --file-headers "$dll" | sed -nE 's/^ *ImageBase: (0x[0-9A-Fa-f]+).*/\1/p')
address=$(printf '0x%x' $((base + export_rva + size / 2)))
# One function and location pair per inlined frame, the outermost last.
mapfile -t resolved < <(cd "$work" && "$symbolizer" --inlining --obj="$(basename "$dll")" "$address" | sed '/^$/d')
count=${#resolved[@]}
name=${resolved[count - 2]:-}
location=${resolved[count - 1]:-}
file=${location%:*:*}
line=$(echo "$location" | sed -nE 's/.*:([0-9]+):[0-9]+$/\1/p')
echo "check_symbols: $address -> $name at $location"
[ "$name" = "$function" ] || fail "$address resolves to '$name', not $function"
case ${file//\\//} in
  */modules/varnix/src/varnix.cpp) ;;
  *) fail "$address resolves to the file '$file', not modules/varnix/src/varnix.cpp" ;;
esac
if [ -n "$sources" ] && [ -n "$line" ]; then
  # The line lies inside the function's body in the sources.
  start=$(grep -n "^VARNIX_EXPORT .* $function(" "$sources/modules/varnix/src/varnix.cpp" | cut -d: -f1)
  end=$(awk -v from="$start" 'NR > from && /^}/ {print NR; exit}' "$sources/modules/varnix/src/varnix.cpp")
  [ -n "$start" ] && [ "$line" -ge "$start" ] && [ "$line" -le "$end" ] ||
    fail "line $line is not inside $function (lines ${start:-?} to ${end:-?} of varnix.cpp)"
elif [ -z "$line" ] || [ "$line" -eq 0 ]; then
  fail "$address resolves to no line"
fi
[ "$failures" -eq 0 ]
