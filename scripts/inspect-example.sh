#!/usr/bin/env bash
# Shows what a host gets from the example preset collections: examples/presets.xml
# and examples/presets-with-mistakes.xml, whose mistakes varnix-inspect points out.
# Builds varnix-inspect with the native preset first; installs packages (Debian
# 12, as root) only when the build cannot find what it needs, so a second run on
# a built tree needs neither root nor the network.
#
# Arguments go to varnix-inspect as they are, in their order; without a FILE
# among them the two examples are inspected:
#   bash scripts/inspect-example.sh                 both examples, full report
#   bash scripts/inspect-example.sh --check         both examples, one line per finding
#   bash scripts/inspect-example.sh --json my-presets.xml
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
tool=build/native/bin/varnix-inspect
examples=(examples/presets.xml examples/presets-with-mistakes.xml)

# A FILE among the arguments: anything that is not an option or an option's value.
names_a_file() {
  local expecting_value=0 argument
  for argument in "$@"; do
    if [ $expecting_value = 1 ]; then expecting_value=0; continue; fi
    case "$argument" in
      --format|--max-size) expecting_value=1 ;;
      -) return 0 ;;
      --) return 0 ;;
      -*) ;;
      *) return 0 ;;
    esac
  done
  return 1
}

build() {
  [ -f build/native/CMakeCache.txt ] || cmake --preset native >/dev/null
  cmake --build build/native -j "$(nproc 2>/dev/null || echo 2)" --target varnix-inspect >/dev/null
}

if ! { command -v cmake >/dev/null && command -v ninja >/dev/null && build; } 2>/dev/null; then
  echo "inspect-example: installing what the build needs" >&2
  bash scripts/install-deps.sh
  cmake --preset native >/dev/null
  build
fi

if names_a_file "$@"; then
  exec "$tool" "$@"
fi
status=0
"$tool" "$@" "${examples[@]}" || status=$?
if [ $status = 1 ]; then
  echo "inspect-example: exit status 1: examples/presets-with-mistakes.xml holds errors on purpose" >&2
  exit 0
fi
exit $status
