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

# In CI (CI=true, which .ci/run sets) compiler warnings are errors in every build
# the steps configure; on a user's machine they stay warnings, so that a newer
# compiler with new warnings still builds.
if [ "${CI:-}" = true ]; then
  export VARNIX_WARNINGS_AS_ERRORS=ON
fi

say() { printf '\n==> %s\n' "$*"; }

# CMake keeps the compiler of an existing cache even when the preset or its
# toolchain file now names another one, and a cache made for another checkout of
# the tree cannot be configured from this one; such a build folder is configured
# afresh. The stamp lives in the build folder itself. (The libstdc++.a the Windows
# build links is followed by the build, cmake/LibstdcxxForLld.cmake; the builds
# outside the tree are made afresh by scripts/steps/reproducible.sh.)
configure() {
  local preset=$1 dir="$root/build/$1"
  local stamp
  stamp=$( { cat CMakePresets.json cmake/toolchain-*.cmake; echo "$root"; } | sha256sum | cut -d' ' -f1)
  if [ -f "$dir/CMakeCache.txt" ] && [ "$(cat "$dir/.presets-stamp" 2>/dev/null)" != "$stamp" ]; then
    echo "check.sh: build/$preset was configured from other presets, toolchain files or sources: configuring it afresh"
    cmake --fresh --preset "$preset"
  else
    cmake --preset "$preset"
  fi
  echo "$stamp" > "$dir/.presets-stamp"
}

build_and_test() {
  local preset=$1
  say "configure, build and test: $preset"
  configure "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

step_deps() { say "installing what is missing"; bash scripts/install-deps.sh; }

# The Windows, fuzz and benchmark builds compile Debian's sources of pugixml and
# Google Benchmark from .deps/, which the deps step fetches; a fresh clone gets
# them here before a step first needs them.
ensure_sources() {
  [ -f .deps/pugixml/src/pugixml.cpp ] && [ -f .deps/benchmark/include/benchmark/benchmark.h ] && return 0
  echo "check.sh: .deps/ lacks the pugixml or Google Benchmark sources: running the deps step first"
  step_deps || {
    echo "check.sh: the deps step failed; run 'sudo bash scripts/install-deps.sh', then this command again" >&2
    exit 1
  }
}

# The Windows suite packs the release archive (tests/package), which carries the
# web page: the one the web step built, built here only when it is missing or
# out of date (its build does nothing when the page is current).
ensure_web_page() {
  say "the web page, which the release archive carries"
  # shellcheck source=lib/web_page.sh
  source scripts/lib/web_page.sh
  build_web_page "$jobs" >/dev/null
}

step_native() { build_and_test native; }
step_windows() { ensure_sources; ensure_web_page; build_and_test windows; }
step_asan() { build_and_test asan; }
step_tsan() { build_and_test tsan; }
# The integration tests under valgrind, on the native build.
step_memcheck() {
  say "integration tests under valgrind"
  configure native
  cmake --build --preset native -j "$jobs"
  ctest --preset memcheck
}

# Steps kept in scripts/steps/<name>.sh by the part of the project they check.
run_step_script() {
  local name=$1
  ensure_sources
  say "$name"
  bash "scripts/steps/$name.sh"
}
step_fuzz() { run_step_script fuzz; }
step_bench() { run_step_script bench; }
step_package() { run_step_script package; }
step_reproducible() { run_step_script reproducible; }
step_vscode() { run_step_script vscode; }
step_web() { run_step_script web; }

# The web step comes early: it builds the page once and tests it (against the
# native build), and the steps that pack it (windows, package, reproducible)
# take that page.
steps=(deps native web windows vscode asan tsan memcheck fuzz bench package reproducible)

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
