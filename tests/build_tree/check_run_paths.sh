#!/usr/bin/env bash
# check_run_paths.sh READELF BUILD_DIR
#
# Every ELF file the build made (programs, shared libraries) names in its run path
# (RUNPATH or RPATH) only absolute folders or folders from $ORIGIN: the dynamic
# loader reads an empty entry, or a relative one, from the current folder, so a
# program run from a folder holding a library of the same name would load that one.
set -euo pipefail
readelf=$1 build=$2
checked=0 failures=0
while IFS= read -r -d '' file; do
  head -c 4 "$file" | cmp -s - <(printf '\177ELF') || continue
  checked=$((checked + 1))
  run_path=$("$readelf" -d "$file" | sed -nE 's/.*\((RUNPATH|RPATH)\).*\[(.*)\]$/\2/p')
  [ -n "$run_path" ] || continue
  # Every entry, an empty one at either end or between two colons included.
  bad=()
  while IFS= read -r entry; do
    case "$entry" in
      /* | '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'*) ;;
      *) bad+=("'$entry'") ;;
    esac
  done < <(printf '%s\n' "${run_path//:/$'\n'}")
  if [ ${#bad[@]} -gt 0 ]; then
    echo "FAIL: ${file#"$build"/} has the run path [$run_path], with the entries ${bad[*]}" >&2
    failures=$((failures + 1))
  fi
done < <(find "$build/bin" "$build/lib" -type f -print0 2>/dev/null)
[ "$checked" -gt 0 ] || { echo "FAIL: no ELF file in $build/bin or $build/lib" >&2; exit 1; }
[ "$failures" -eq 0 ] || exit 1
echo "run paths: $checked ELF files, no empty or relative entry"
