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
#
# Files are named from the folder you run it in, like any command's; the examples
# are found in the project whatever that folder is. VARNIX_BUILD_DIR names another
# native build folder to build and run varnix-inspect in (default build/native).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exec 3>&2  # what the script says, even while the build's own output is hidden
build_dir=${VARNIX_BUILD_DIR:-build/native}
build_dir=$(cd "$root" && realpath -m "$build_dir")
tool="$build_dir/bin/varnix-inspect"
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

# Configures and builds varnix-inspect in the build folder, saying so when it is
# not built yet (a first build takes about half a minute).
build() (
  cd "$root"
  if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    echo "inspect-example: configuring $build_dir (the native preset)" >&3
    cmake --preset native -B "$build_dir" >/dev/null
  fi
  if [ ! -x "$tool" ]; then
    echo "inspect-example: building varnix-inspect in $build_dir (a first build takes about half a minute)" >&3
  fi
  cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" --target varnix-inspect >/dev/null
)

if ! { command -v cmake >/dev/null && command -v ninja >/dev/null && build; } 2>/dev/null; then
  echo "inspect-example: installing what the build needs" >&2
  bash "$root/scripts/install-deps.sh"
  build
fi

if names_a_file "$@"; then
  exec "$tool" "$@"
fi
# The examples, named as in the project.
status=0
(cd "$root" && "$tool" "$@" "${examples[@]}") || status=$?
if [ $status = 1 ]; then
  echo "inspect-example: exit status 1: examples/presets-with-mistakes.xml holds errors on purpose" >&2
  exit 0
fi
exit $status
