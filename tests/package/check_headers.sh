#!/usr/bin/env bash
# Compiles every public header on its own, and all of them together, with the
# given C++ compiler and its own flags (C++17, warnings as errors, pedantic): a
# header must include what it uses and build as it is, with g++ and clang alike.
# check_msvc_headers.sh does the same for the MSVC ABI. A host whose own Kestrin
# SDK headers lie at kestrin/ on its include path, ahead of ours, still builds:
# our declarations live at varnix/kestrin/ and never reach for kestrin/.
#
#   check_headers.sh INCLUDE_DIR COMPILER [FLAGS...]
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: check_headers.sh INCLUDE_DIR COMPILER [FLAGS...]" >&2; exit 2; }
include_dir=$1 compiler=$2
shift 2
flags=(-std=c++17 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Werror -fsyntax-only
       -I "$include_dir" "$@")
mapfile -t headers < <(cd "$include_dir" && find . -name '*.h' | sed 's|^\./||' | sort)
[ ${#headers[@]} -gt 0 ] || { echo "check_headers: no headers under $include_dir" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compile() {  # compile NAME HEADER...
  local name=$1 header
  shift
  : > "$work/$name.cpp"
  for header in "$@"; do echo "#include \"$header\"" >> "$work/$name.cpp"; done
  if ! "$compiler" "${flags[@]}" "$work/$name.cpp"; then
    echo "FAIL: $name does not compile with $compiler" >&2
    failures=$((failures + 1))
  fi
}
for header in "${headers[@]}"; do compile "$(echo "$header" | tr '/.' '__')" "$header"; done
compile all_headers "${headers[@]}"

mkdir -p "$work/host_sdk/kestrin"
for name in object object_ptr dictionary logger services platform; do
  echo "#error the host's own kestrin/$name.h was included by a Varnix header" > "$work/host_sdk/kestrin/$name.h"
done
flags=(-I "$work/host_sdk" "${flags[@]}")
compile beside_host_sdk "${headers[@]}"
[ "$failures" -eq 0 ] || { echo "check_headers: $failures failure(s)" >&2; exit 1; }
echo "check_headers: ${#headers[@]} headers compile alone and together with $(basename "$compiler")"
