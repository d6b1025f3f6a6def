#!/usr/bin/env bash
# Runs every benchmark once per heap mode and the peak-memory program once per kind
# and size, each in its own process, and writes the JSON and a Markdown summary.
# A Windows build (BUILD_DIR/bin/varnix_bench.exe) runs under Wine in one process,
# with the heap as it is and its repetitions interleaved; no thread runs, no memory
# program there.
#
#   bench/measure.sh BUILD_DIR OUT_DIR
#
# Environment (defaults in brackets): SIZES [100,1000,20000,100000], THREAD_SIZES
# [1000,20000], REPETITIONS [5], MIN_TIME [0.5] seconds per benchmark run.
# With --keep-heap the repetitions run interleaved in random order, so a change of
# machine load spreads over every kind instead of biasing one. Long: run it under
# `nice -n 10` on a quiet machine. Asserts nothing about the numbers.
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; }
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  usage
  exit 0
fi
if [ $# -ne 2 ]; then
  usage >&2
  exit 2
fi
build=$1
out=$2
sizes=${SIZES:-100,1000,20000,100000}
thread_sizes=${THREAD_SIZES:-1000,20000}
repetitions=${REPETITIONS:-5}
min_time=${MIN_TIME:-0.5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The Windows build: one process under Wine, then its summary.
if [ -f "$build/bin/varnix_bench.exe" ]; then
  load_before=$(cut -d' ' -f1-3 /proc/loadavg)
  export WINEDEBUG=${WINEDEBUG:--all}
  # Wine reads a path from / as one on the drive of the Unix root.
  (cd "$build/bin" && wine ./varnix_bench.exe --sizes="$sizes" \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_enable_random_interleaving=true \
    --benchmark_out="$out/windows.json" --benchmark_out_format=json) >"$out/windows.txt"
  {
    echo "## Windows build under Wine (its heap as it is)"
    echo
    echo "Linux load average before and after the run: $load_before; $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    python3 "$here/summarize.py" "$out/windows.json"
    if [ -f "$build/bin/varnix_bench_library_load.exe" ]; then
      echo
      echo "### LoadLibrary and FreeLibrary (kestrin.dll loaded before)"
      echo
      echo '```'
      (cd "$build/bin" && wine ./varnix_bench_library_load.exe --benchmark_repetitions="$repetitions" \
        --benchmark_min_time="$min_time" \
        --benchmark_report_aggregates_only=true 2>/dev/null)
      echo '```'
    fi
  } >"$out/summary.md"
  cat "$out/summary.md"
  exit 0
fi

bench="$build/bin/varnix_bench"
memory="$build/bin/varnix_bench_memory"
for program in "$bench" "$memory"; do
  if [ ! -x "$program" ]; then
    echo "measure.sh: $program is missing; build the targets varnix_bench and varnix_bench_memory" >&2
    exit 1
  fi
done

run_bench() {
  local name=$1
  shift
  "$bench" "$@" --sizes="$sizes" --thread-sizes="$thread_sizes" \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt"
}
# With the system's heap, what one benchmark leaves mapped decides the page faults
# of the next, so the order stays fixed; the kept heap faults nothing, and there the
# repetitions run interleaved in random order.
run_bench system-heap
run_bench kept-heap --keep-heap --benchmark_enable_random_interleaving=true

collections=$(mktemp -d)
trap 'rm -rf "$collections"' EXIT
: >"$out/memory.jsonl"
for n in ${sizes//,/ }; do
  "$memory" write "$collections" "$n"
  for kind in parse records load; do
    "$memory" measure "$kind" "$collections/collection-$n.xml" "$n" >>"$out/memory.jsonl"
  done
  rm -f "$collections/collection-$n.xml"
done

{
  echo "## C heap as the system gives it (freed memory returned, new memory faulted in)"
  echo
  python3 "$here/summarize.py" "$out/system-heap.json" "$out/memory.jsonl"
  echo "## C heap keeping freed memory (--keep-heap)"
  echo
  python3 "$here/summarize.py" "$out/kept-heap.json"
} >"$out/summary.md"
cat "$out/summary.md"
