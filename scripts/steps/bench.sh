#!/usr/bin/env bash
# Proves the benchmarks build and run: one pass at a tiny size, through the
# summary. Asserts nothing about time or memory (the machine is shared and noisy),
# so it prints no figures either: a tiny pass's "missed" targets and Google
# Benchmark's notes mean nothing. Its output is shown when the run fails.
#
#   bash scripts/steps/bench.sh                   smoke run on build/native
#   VARNIX_BUILD_DIR=build/x bash scripts/steps/bench.sh
#
# Full measurement: bench/measure.sh, see docs/performance.md.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=${VARNIX_BUILD_DIR:-build/native}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset native -B "$build"
fi
cmake --build "$build" --target varnix_bench varnix_bench_memory -j "$(nproc 2>/dev/null || echo 2)"
if [ ! -x "$build/bin/varnix_bench" ]; then
  echo "bench: $build/bin/varnix_bench was not built (is Google Benchmark installed? Debian: libbenchmark-dev)" >&2
  exit 1
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! SIZES=100 THREAD_SIZES=100 REPETITIONS=1 MIN_TIME=0.01 bash bench/measure.sh "$build" "$out/run" \
  >"$out/log" 2>&1; then
  cat "$out/log" >&2
  echo "bench: the smoke run failed (its output is above)" >&2
  exit 1
fi
if ! grep -q '^| presets ' "$out/run/summary.md"; then
  cat "$out/log" >&2
  echo "bench: the smoke run wrote no summary tables" >&2
  exit 1
fi
echo "bench: every benchmark, the peak-memory program and the summary ran (one tiny pass, nothing judged;"
echo "bench: measure with bench/measure.sh on a quiet machine, see docs/performance.md)"
