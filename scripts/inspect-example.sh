#!/usr/bin/env bash
# Shows what a host gets from the example preset collection: installs whatever is
# missing (Debian 12, as root), configures and builds the native preset, and runs
# varnix-inspect on examples/presets.xml. Extra arguments go to varnix-inspect,
# e.g. `bash scripts/inspect-example.sh --json` or `... --check my-presets.xml`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh
cmake --preset native
cmake --build --preset native -j "$(nproc 2>/dev/null || echo 2)" --target varnix-inspect

files=()
options=()
for argument in "$@"; do
  case "$argument" in
    -*) options+=("$argument") ;;
    *) files+=("$argument") ;;
  esac
done
[ ${#files[@]} -gt 0 ] || files=(examples/presets.xml)
exec build/native/bin/varnix-inspect "${options[@]}" "${files[@]}"
