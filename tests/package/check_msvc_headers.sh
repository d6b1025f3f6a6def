#!/usr/bin/env bash
# Compiles every public header on its own, and all of them together, as C++ for
# the MSVC ABI (clang, --target=i686-pc-windows-msvc), with warnings as errors:
# the headers a host compiles must not rely on GCC-only constructs.
#
#   check_msvc_headers.sh INCLUDE_DIR...
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: check_msvc_headers.sh INCLUDE_DIR..." >&2; exit 2; }
source "$(dirname "${BASH_SOURCE[0]}")/msvc_flags.sh"
flags=("${msvc_flags[@]}" -fsyntax-only)
headers=()
for dir in "$@"; do
  flags+=(-I "$dir")
  while IFS= read -r header; do headers+=("${header#"$dir"/}"); done < <(find "$dir" -name '*.h' | sort)
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
compile() {  # compile NAME INCLUDE...
  local name=$1; shift
  local source="$work/$name.cpp" header
  : > "$source"
  for header in "$@"; do echo "#include \"$header\"" >> "$source"; done
  if ! "$clang" "${flags[@]}" "$source"; then
    echo "FAIL: $name does not compile for the MSVC ABI" >&2
    failures=$((failures + 1))
  fi
}
# clang accepts most GNU extensions even for the MSVC ABI; name the common ones.
for dir in "$@"; do
  if grep -rnE '__attribute__|__builtin_|__extension__|__typeof__|\btypeof\b|__asm__|#include_next' "$dir" --include='*.h'; then
    echo "FAIL: GCC-only constructs in the public headers (above)" >&2
    failures=$((failures + 1))
  fi
done
for header in "${headers[@]}"; do compile "$(echo "$header" | tr '/.' '__')" "$header"; done
compile all_headers "${headers[@]}"

[ "$failures" -eq 0 ] || exit 1
echo "check_msvc_headers: ${#headers[@]} headers compile for i686-pc-windows-msvc"
