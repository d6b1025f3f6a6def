#!/usr/bin/env bash
# Proves the benchmarks build and run: one pass at a tiny size, through the
# summary. Asserts nothing about time or memory (the machine is shared and noisy).
#
#   bash scripts/steps/bench.sh                   smoke run on build/native
#   VARNIX_BUILD_DIR=build/x bash scripts/steps/bench.sh
#
# Full measurement: see docs/performance.md.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
build=${VARNIX_BUILD_DIR:-build/native}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake --preset native -B "$build"
fi
cmake --build "$build" --target varnix_bench varnix_bench_memory -j 2
bench="$build/bin/varnix_bench"
memory="$build/bin/varnix_bench_memory"
if [ ! -x "$bench" ]; then
  echo "bench: $bench was not built (is Google Benchmark installed? Debian: libbenchmark-dev)" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$bench" --sizes=100 --thread-sizes=100 --benchmark_min_time=0.01 \
  --benchmark_out="$work/bench.json" --benchmark_out_format=json
"$memory" write "$work" 100
for kind in parse records load; do
  "$memory" measure "$kind" "$work/collection-100.xml" 100 >>"$work/memory.jsonl"
done
python3 bench/summarize.py "$work/bench.json" "$work/memory.jsonl"
