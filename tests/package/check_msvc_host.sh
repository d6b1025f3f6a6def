#!/usr/bin/env bash
# Builds the MSVC-ABI example host (examples/msvc-host/main.cpp) for the MSVC ABI
# (clang and lld-link, kernel32 and version.dll only, no C or C++ runtime), links
# it with the MSVC import libraries varnix.lib and kestrin.lib, and runs it under
# Wine beside the DLLs on a collection.
#
#   check_msvc_host.sh INCLUDE_DIR LIB_DIR VARNIX_DLL KESTRIN_DLL COLLECTION [SOURCE]
#     INCLUDE_DIR  the public headers; LIB_DIR  varnix.lib and kestrin.lib;
#     SOURCE       the host's source (default: examples/msvc-host/main.cpp here)
set -euo pipefail

[ $# -eq 5 ] || [ $# -eq 6 ] ||
  { echo "usage: check_msvc_host.sh INCLUDE_DIR LIB_DIR VARNIX_DLL KESTRIN_DLL COLLECTION [SOURCE]" >&2; exit 2; }
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
include_dir=$1 lib_dir=$2 varnix_dll=$3 kestrin_dll=$4 collection=$5
source=${6:-$here/../../examples/msvc-host/main.cpp}
source "$here/msvc_flags.sh"
linker=${LLD_LINK:-lld-link}
mingw_lib=${MINGW_LIB:-${MINGW_SYSROOT:-/usr/i686-w64-mingw32}/lib}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$clang" "${msvc_flags[@]}" -O1 -fno-exceptions -fno-rtti -I "$include_dir" -I "$include_dir/varnix-standin" -c "$source" \
  -o "$work/msvc_host.obj"

# mingw-w64's kernel32 and version import libraries are long-format ones, which
# /safeseh refuses like any object without a SafeSEH marking; the functions the
# host imports from them become short-import libraries here, as MSVC's own are.
dlltool=${LLVM_DLLTOOL:-llvm-dlltool}
nm=${LLVM_NM:-llvm-nm}
"$nm" -u "$work/msvc_host.obj" | sed -nE 's/^ *U __imp__(.*@[0-9]+)$/\1/p' > "$work/imports.txt"
for system_dll in kernel32 version; do
  "$nm" --defined-only "$mingw_lib/lib$system_dll.a" 2>/dev/null | sed -nE 's/^[0-9a-f]+ T _//p' > "$work/$system_dll.txt"
  { echo "LIBRARY $system_dll.dll"; echo EXPORTS; grep -xFf "$work/$system_dll.txt" "$work/imports.txt" || true; } \
    > "$work/$system_dll.def"
  "$dlltool" -m i386 -k -d "$work/$system_dll.def" -l "$work/$system_dll.lib"
done

# /safeseh: the host keeps its SafeSEH table with varnix.lib and kestrin.lib.
"$linker" /nologo /entry:hostEntry /subsystem:console /nodefaultlib /safeseh /out:"$work/msvc-host.exe" \
  "$work/msvc_host.obj" "$lib_dir/varnix.lib" "$lib_dir/kestrin.lib" "$work/kernel32.lib" "$work/version.lib"
cp "$varnix_dll" "$kestrin_dll" "$work/"
WINEDEBUG=-all "${WINE:-wine}" "$work/msvc-host.exe" "$collection" | tr -d '\r'
