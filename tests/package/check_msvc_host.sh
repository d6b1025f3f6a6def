#!/usr/bin/env bash
# Builds msvc_host.cpp for the MSVC ABI (clang and lld-link, kernel32 only, no C
# or C++ runtime), links it with the MSVC import libraries varnix.lib and
# kestrin.lib, and runs it under Wine beside the MinGW-built DLLs on a collection.
#
#   check_msvc_host.sh INCLUDE_DIR LIB_DIR BIN_DIR COLLECTION
#     INCLUDE_DIR  the public headers; LIB_DIR  varnix.lib and kestrin.lib;
#     BIN_DIR      varnix.dll and kestrin.dll
set -euo pipefail

[ $# -eq 4 ] || { echo "usage: check_msvc_host.sh INCLUDE_DIR LIB_DIR BIN_DIR COLLECTION" >&2; exit 2; }
include_dir=$1 lib_dir=$2 bin_dir=$3 collection=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/msvc_flags.sh"
linker=${LLD_LINK:-lld-link}
kernel32=${KERNEL32_LIB:-/usr/i686-w64-mingw32/lib/libkernel32.a}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$clang" "${msvc_flags[@]}" -O1 -fno-exceptions -fno-rtti -I "$include_dir" -c "$here/msvc_host.cpp" \
  -o "$work/msvc_host.obj"
# /safeseh:no: dlltool's import libraries carry no SafeSEH marking, which lld-link
# (unlike link.exe, which then just omits the table) treats as an error.
"$linker" /nologo /entry:hostEntry /subsystem:console /nodefaultlib /safeseh:no /out:"$work/msvc-host.exe" \
  "$work/msvc_host.obj" "$lib_dir/varnix.lib" "$lib_dir/kestrin.lib" "$kernel32"
cp "$bin_dir/varnix.dll" "$bin_dir/kestrin.dll" "$work/"
WINEDEBUG=-all "${WINE:-wine}" "$work/msvc-host.exe" "$collection" | tr -d '\r'
