#!/usr/bin/env bash
# The project's test command: installs what is missing (Debian 12, as root), then
# builds and tests every target. CI runs exactly this (.ci/run).
#
#   scripts/check.sh            everything
#   scripts/check.sh native     only the named steps (see `steps` below)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

say() { printf '\n==> %s\n' "$*"; }

build_and_test() {
  local preset=$1
  say "configure, build and test: $preset"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

step_deps() { say "installing what is missing"; bash scripts/install-deps.sh; }
step_native() { build_and_test native; }
step_windows() { build_and_test windows; }

steps=(deps native windows)

main() {
  local selected=("$@")
  [ ${#selected[@]} -gt 0 ] || selected=("${steps[@]}")
  local step
  for step in "${selected[@]}"; do
    if ! declare -F "step_$step" >/dev/null; then
      echo "check.sh: unknown step '$step'; the steps are: ${steps[*]}" >&2
      exit 2
    fi
    "step_$step"
  done
  say "all checks passed: ${selected[*]}"
}

main "$@"
