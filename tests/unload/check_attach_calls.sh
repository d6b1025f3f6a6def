#!/usr/bin/env bash
# What varnix.dll calls while it attaches and detaches, read from a Wine +relay
# trace of attach_host (LoadLibrary, then FreeLibrary): every function called
# from inside the DLL's image must be one that the host guide's table of what
# the DLL does to the process accounts for. A new call there fails this test
# until the table (and the list below) say why.
#
#   check_attach_calls.sh ATTACH_HOST
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_attach_calls.sh ATTACH_HOST" >&2; exit 2; }
host=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$(dirname "$host")" && WINEDEBUG=+relay "${WINE:-wine}" "./$(basename "$host")" > "$work/out.txt" 2> "$work/trace.txt")
base=$(sed -nE 's/^loaded at (0x)?([0-9a-fA-F]+).*/\2/p' "$work/out.txt")
[ -n "$base" ] || { echo "check_attach_calls: attach_host did not load varnix.dll:"; cat "$work/out.txt"; exit 1; } >&2
# Calls whose return address lies in the DLL's image (its first 2 MB).
python3 - "$base" "$work/trace.txt" > "$work/called.txt" <<'FILTER'
import re, sys
base = int(sys.argv[1], 16)
called = set()
with open(sys.argv[2], errors="replace") as trace:
    for line in trace:
        match = re.match(r"^[0-9a-f]+:Call ([A-Za-z0-9_.]+)\(.* ret=([0-9a-f]+)$", line.rstrip())
        if match and base <= int(match.group(2), 16) < base + 0x200000:
            called.add(match.group(1))
print("\n".join(sorted(called)))
FILTER
# Each with the line of the table that accounts for it.
accounted='
msvcrt._initterm              the C start-up code runs the static initialisers
msvcrt._lock                  the exit lock guarding the on-exit table
msvcrt._unlock                the exit lock guarding the on-exit table
msvcrt.calloc                 the on-exit table, 128 bytes
msvcrt.realloc                the on-exit table grown
msvcrt.malloc                 the emergency exception pool
msvcrt.free                   the on-exit table and the emergency pool given back
KERNEL32.GetModuleHandleA     whether the host holds libgcc_s_dw2-1.dll
KERNEL32.LoadLibraryA         libgcc_s_dw2-1.dll kept loaded while it holds the unwind tables
KERNEL32.FreeLibrary          the same, let go at detach
KERNEL32.GetProcAddress       the registration functions of libgcc_s_dw2-1.dll
kernelbase.InitOnceBeginInitialize  the one-time initialisation of the unwinder lock
kernelbase.InitOnceComplete         the one-time initialisation of the unwinder lock
ntdll.RtlAcquireSRWLockExclusive  the slim lock of the unwind tables registration
ntdll.RtlReleaseSRWLockExclusive  the slim lock of the unwind tables registration
ntdll.RtlInitializeCriticalSection  the critical section of thread-key destructors
ntdll.RtlDeleteCriticalSection      the critical section of thread-key destructors
'
unaccounted=$(awk 'NF { print $1 }' <<< "$accounted" | LC_ALL=C sort -u | LC_ALL=C comm -23 "$work/called.txt" -)
echo "calls from varnix.dll at attach and detach: $(tr '\n' ' ' < "$work/called.txt")"
if [ -n "$unaccounted" ]; then
  echo "check_attach_calls: varnix.dll calls what the host guide's table does not account for: $unaccounted" >&2
  exit 1
fi
