#!/usr/bin/env bash
# Proves the benchmarks build and run, natively and for Windows under Wine: one
# pass at a tiny size each, through the summary. Asserts nothing about time or
# memory (the machine is shared and noisy), so it prints no figures either: a
# tiny pass's "missed" targets and Google Benchmark's notes (such as its
# ***WARNING*** that Debian's library is a debug build) mean nothing here. The
# output of a run is shown when it fails.
#
#   bash scripts/steps/bench.sh                   smoke runs on build/native and build/windows
#   VARNIX_BUILD_DIR=build/x bash scripts/steps/bench.sh            (native build folder)
#   VARNIX_WINDOWS_BUILD_DIR=build/y bash scripts/steps/bench.sh    (Windows build folder)
#
# Full measurement: bench/measure.sh, see docs/performance.md.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
native_build=${VARNIX_BUILD_DIR:-build/native}
windows_build=${VARNIX_WINDOWS_BUILD_DIR:-build/windows}
jobs=$(nproc 2>/dev/null || echo 2)

# Configures BUILD from PRESET if needed, builds TARGETS and checks PROGRAM exists.
build_bench() {
  local preset=$1 build=$2 program=$3
  shift 3
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset "$preset" -B "$build"
  fi
  cmake --build "$build" --target "$@" -j "$jobs"
  if [ ! -f "$build/bin/$program" ]; then
    echo "bench: $build/bin/$program was not built (Google Benchmark: libbenchmark-dev natively, its" \
      "sources in .deps/benchmark for Windows; scripts/install-deps.sh installs both)" >&2
    exit 1
  fi
}

# One tiny pass through bench/measure.sh; its output only when it fails or writes no tables.
smoke_run() {
  local name=$1 build=$2 out
  out=$(mktemp -d)
  if ! SIZES=100 THREAD_SIZES=100 REPETITIONS=1 MIN_TIME=0.01 bash bench/measure.sh "$build" "$out/run" \
    >"$out/log" 2>&1 || ! grep -q '^| presets ' "$out/run/summary.md" 2>/dev/null; then
    cat "$out/log" >&2
    echo "bench: the $name smoke run failed or wrote no summary tables (its output is above)" >&2
    rm -rf "$out"
    exit 1
  fi
  rm -rf "$out"
  echo "bench: $name: every benchmark and the summary ran (one tiny pass, nothing judged)"
}

# The inspector's benchmarks, one tiny pass; their output only when they fail.
inspect_smoke_run() {
  local build=$1 log
  log=$(mktemp)
  if ! "$build/bin/varnix_bench_inspect" --sizes=100 --findings=100 --benchmark_min_time=0.01 >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "bench: the inspector's smoke run failed (its output is above)" >&2
    exit 1
  fi
  rm -f "$log"
  echo "bench: inspector: its benchmarks ran (one tiny pass, nothing judged)"
}

build_bench native "$native_build" varnix_bench varnix_bench varnix_bench_memory
smoke_run native "$native_build"
# varnix-inspect --check against the library's own load (docs/inspect.md, "Speed and memory").
build_bench native "$native_build" varnix_bench_inspect varnix_bench_inspect varnix_bench_inspect_memory
inspect_smoke_run "$native_build"
build_bench windows "$windows_build" varnix_bench.exe varnix_bench
WINEDEBUG=-all smoke_run windows "$windows_build"

# The language server's benchmark (bench/lsp/), once at its small size; its
# output only when it fails.
language_server_smoke_run() {
  local name=$1 log
  shift
  log=$(mktemp)
  if ! "$@" --benchmark_filter='/1000$' --benchmark_min_time=0.01 >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "bench: the $name language server's smoke run failed (its output is above)" >&2
    exit 1
  fi
  rm -f "$log"
  echo "bench: $name language server: its benchmark ran (one tiny pass, nothing judged)"
}
build_bench native "$native_build" varnix_bench_language_server varnix_bench_language_server
language_server_smoke_run native "$native_build/bin/varnix_bench_language_server"
build_bench windows "$windows_build" varnix_bench_language_server.exe varnix_bench_language_server
WINEDEBUG=-all language_server_smoke_run windows wine "$windows_build/bin/varnix_bench_language_server.exe"

# Typing with a code action per keystroke (bench/lsp/typing_with_requests.py), a
# few keystrokes in a small collection; its output only when it fails.
typing_smoke_run() {
  local log folder
  log=$(mktemp)
  folder=$(mktemp -d)
  cmake --build "$native_build" --target varnix-language-server -j "$jobs" >/dev/null
  if ! "$native_build/bin/varnix_bench_inspect_memory" write "$folder" 100 >"$log" 2>&1 ||
    ! python3 bench/lsp/typing_with_requests.py --keystrokes 3 --rate 50 "$native_build/bin/varnix-language-server" \
      "$folder/collection-100.xml" >>"$log" 2>&1; then
    cat "$log" >&2
    rm -rf "$log" "$folder"
    echo "bench: the typing run of the language server failed (its output is above)" >&2
    exit 1
  fi
  rm -rf "$log" "$folder"
  echo "bench: language server: the typing run ran (a few keystrokes, nothing judged)"
}
typing_smoke_run
echo "bench: to measure, run bench/measure.sh on a quiet machine (docs/performance.md)"
