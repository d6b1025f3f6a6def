#!/usr/bin/env bash
# Instructions a preset by callgrind, which do not move with the machine's load:
# one load of the 1,000-preset collection of each shape through the cost-free host
# (b), the contract floor with each of its integer readers (cf) and the combined
# floor (f), each counted over its benchmark's body only. Prints a Markdown table.
#
#   bench/instructions.sh BUILD_DIR [SHAPES]     SHAPES: mixed,full,sparse,unmatched,long
#
# BUILD_DIR is a native build (bin/varnix_bench); valgrind must be installed. The
# five shapes run at once, one valgrind each (about a minute).
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; }
if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  usage
  exit 0
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  usage >&2
  exit 2
fi
bench=$1/bin/varnix_bench
IFS=, read -r -a shapes <<<"${2:-mixed,full,sparse,unmatched,long}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# count SHAPE BENCHMARK FUNCTION: instructions a preset inside FUNCTION, the body of BENCHMARK.
count() {
  local shape=$1 benchmark=$2 function=$3 out="$work/$2.$1"
  valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect="VarnixBench::(anonymous namespace)::$function(*" "$bench" \
    --sizes=1000 --shapes="$shape" --thread-sizes=1000 --thread-shapes="$shape" \
    --benchmark_filter="^$benchmark/$shape/1000\$" --benchmark_min_time=0 >"$out.log" 2>&1
  awk '/^(summary|totals):/ { printf "%.0f\n", $2 / 1000 }' "$out" | tail -n 1 >"$out.count"
}

for shape in "${shapes[@]}"; do
  (
    count "$shape" load_free_host loadWith
    count "$shape" contract_floor contractFloor
    count "$shape" contract_floor_from_chars contractFloor
    count "$shape" floor parseWalk
  ) &
done
wait

echo "| shape | b: load | cf: contract floor, digit loop / from_chars | f: combined floor | b/cf | b/f |"
echo "|---|---:|---:|---:|---:|---:|"
for shape in "${shapes[@]}"; do
  b=$(cat "$work/load_free_host.$shape.count")
  cf=$(cat "$work/contract_floor.$shape.count")
  cfc=$(cat "$work/contract_floor_from_chars.$shape.count")
  f=$(cat "$work/floor.$shape.count")
  awk -v s="$shape" -v b="$b" -v cf="$cf" -v cfc="$cfc" -v f="$f" 'BEGIN {
    low = cf < cfc ? cf : cfc
    printf "| %s | %d | %d / %d | %d | %.3f | %.3f |\n", s, b, cf, cfc, f, b / low, b / f }'
done
