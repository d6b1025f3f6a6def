#!/usr/bin/env bash
# Runs every benchmark once per heap mode and the peak-memory program once per kind,
# shape and size, each in its own process, and writes the JSON and a Markdown summary.
# A Windows build (BUILD_DIR/bin/varnix_bench.exe) runs under Wine in one process,
# with the heap as it is and its repetitions interleaved; no memory program there,
# and thread runs only for the sizes in WINE_THREAD_SIZES (none by default).
#
#   bench/measure.sh BUILD_DIR OUT_DIR
#
# Environment (defaults in brackets): SIZES [1000,20000,100000], SHAPES
# [mixed,full,sparse,unmatched,long], THREAD_SIZES [1000,20000], THREAD_SHAPES
# [mixed,full], REPETITIONS [5], MIN_TIME [0.5] seconds per benchmark run, HEAPS
# [system,kept]: the native runs, with the C heap as the system gives it and with
# --keep-heap; WINE_THREAD_SIZES [none]: thread runs of the Windows build.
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
sizes=${SIZES:-1000,20000,100000}
shapes=${SHAPES:-mixed,full,sparse,unmatched,long}
thread_sizes=${THREAD_SIZES:-1000,20000}
thread_shapes=${THREAD_SHAPES:-mixed,full}
heaps=${HEAPS:-system,kept}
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
  wine_threads=()
  [ -z "${WINE_THREAD_SIZES:-}" ] || wine_threads=(--thread-sizes="$WINE_THREAD_SIZES" --thread-shapes="$thread_shapes")
  (cd "$build/bin" && wine ./varnix_bench.exe --sizes="$sizes" --shapes="$shapes" "${wine_threads[@]}" \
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

rm -f "$out/system-heap.json" "$out/kept-heap.json"
run_bench() {
  local name=$1
  shift
  "$bench" "$@" --sizes="$sizes" --shapes="$shapes" --thread-sizes="$thread_sizes" \
    --thread-shapes="$thread_shapes" \
    --benchmark_repetitions="$repetitions" --benchmark_min_time="$min_time" \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >"$out/$name.txt"
}
# With the system's heap, what one benchmark leaves mapped decides the page faults
# of the next, so the order stays fixed; the kept heap faults nothing, and there the
# repetitions run interleaved in random order.
case ",$heaps," in *,system,*) run_bench system-heap ;; esac
case ",$heaps," in *,kept,*) run_bench kept-heap --keep-heap --benchmark_enable_random_interleaving=true ;; esac

collections=$(mktemp -d)
trap 'rm -rf "$collections"' EXIT
: >"$out/memory.jsonl"
for shape in ${shapes//,/ }; do
  for n in ${sizes//,/ }; do
    file="$collections/collection-$shape-$n.xml"
    "$memory" write "$collections" "$shape" "$n"
    for kind in parse records load; do
      "$memory" measure "$kind" "$shape" "$file" "$n" >>"$out/memory.jsonl"
    done
    rm -f "$file"
  done
done

{
  if [ -f "$out/system-heap.json" ]; then
    echo "## C heap as the system gives it (freed memory returned, new memory faulted in)"
    echo
    python3 "$here/summarize.py" "$out/system-heap.json" "$out/memory.jsonl"
  fi
  if [ -f "$out/kept-heap.json" ]; then
    echo "## C heap keeping freed memory (--keep-heap)"
    echo
    python3 "$here/summarize.py" "$out/kept-heap.json"
  fi
} >"$out/summary.md"
cat "$out/summary.md"
