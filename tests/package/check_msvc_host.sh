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
"$clang" "${msvc_flags[@]}" -O1 -fno-exceptions -fno-rtti -I "$include_dir" -c "$source" \
  -o "$work/msvc_host.obj"
# /safeseh:no: dlltool's import libraries carry no SafeSEH marking, which lld-link
# (unlike link.exe, which then just omits the table) treats as an error.
"$linker" /nologo /entry:hostEntry /subsystem:console /nodefaultlib /safeseh:no /out:"$work/msvc-host.exe" \
  "$work/msvc_host.obj" "$lib_dir/varnix.lib" "$lib_dir/kestrin.lib" "$mingw_lib/libkernel32.a" "$mingw_lib/libversion.a"
cp "$varnix_dll" "$kestrin_dll" "$work/"
WINEDEBUG=-all "${WINE:-wine}" "$work/msvc-host.exe" "$collection" | tr -d '\r'
