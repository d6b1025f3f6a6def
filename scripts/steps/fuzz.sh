#!/usr/bin/env bash
# Builds the libFuzzer targets (preset `fuzz`, clang) and runs them for a short
# while from the committed starting corpus and its dictionary. Any finding
# (crash, sanitizer report, leak, failed check, timeout) fails the step; the
# input that caused it is kept in the temporary folder printed below.
#
# The four targets run at once, each for FUZZ_SECONDS, so the step takes that
# long on any machine; the cores decide how much is fuzzed in that time: with
# more cores than targets each target runs as many libFuzzer workers (-fork) as
# its share of the cores.
#
# Then the language server's differential test runs with DIFFERENTIAL_EDITS
# random edits (5000) on the asan build.
#
#   scripts/steps/fuzz.sh            about 60 s, and the differential test
#   FUZZ_SECONDS=600 DIFFERENTIAL_EDITS=20000 scripts/steps/fuzz.sh
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
seconds=${FUZZ_SECONDS:-60}
build_dir=${FUZZ_BUILD_DIR:-build/fuzz}
targets=(load integer inspect language_server)
cores=$(nproc 2>/dev/null || echo 2)
workers=$((cores / ${#targets[@]}))

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  sed -n '2,16p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi

cmake --preset fuzz -B "$build_dir"
cmake --build "$build_dir" -j "$cores" --target varnix_load_fuzzer varnix_integer_fuzzer varnix_inspect_fuzzer varnix_language_server_fuzzer

# New corpus entries go to a temporary copy, never into the repository.
work=$(mktemp -d "${TMPDIR:-/tmp}/varnix-fuzz.XXXXXX")
echo "fuzz: working folder $work"
# fuzz_target TARGET: one target for the time given, its log in the working folder.
fuzz_target() {
  local target=$1 corpus="$work/corpus-$1" parallel=()
  cp -r "fuzz/corpus/$target" "$corpus"
  # The inspector starts from the loader's corpus too.
  [ "$target" != inspect ] || cp fuzz/corpus/load/* "$corpus/"
  mkdir -p "$work/findings-$target"
  [ "$workers" -lt 2 ] || parallel=(-fork="$workers")
  TMPDIR="$work" "$build_dir/bin/varnix_${target}_fuzzer" "${parallel[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -error_exitcode=77 -timeout_exitcode=78 \
    -print_final_stats=1 -dict="fuzz/$target.dict" -artifact_prefix="$work/findings-$target/" \
    "$corpus" >"$work/$target.log" 2>&1
}

echo "fuzz: ${targets[*]} at once for ${seconds}s, $([ "$workers" -lt 2 ] && echo "one worker" || echo "$workers workers") each"
declare -A running
for target in "${targets[@]}"; do
  fuzz_target "$target" &
  running[$target]=$!
done
status=0
for target in "${targets[@]}"; do
  if ! wait "${running[$target]}"; then
    echo "fuzz: varnix_${target}_fuzzer found a problem; its log:" >&2
    tail -n 60 "$work/$target.log" >&2
    echo "fuzz: the input is in $work/findings-$target/; add it to fuzz/corpus/$target with a regression test" >&2
    status=1
  else
    echo "fuzz: varnix_${target}_fuzzer:"
    # One worker's final statistics, or the last status line of several.
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|^#[0-9]+ +DONE' "$work/$target.log" ||
      grep -E '^#[0-9]+: cov:' "$work/$target.log" | tail -n 1 || true
  fi
done
[ "$status" -ne 0 ] || rm -rf "$work"
[ "$status" -eq 0 ] || exit "$status"

# The language server's differential test, longer than the test command runs it:
# thousands of random edits, each followed by a comparison with a whole check,
# on the sanitizers' build.
edits=${DIFFERENTIAL_EDITS:-5000}
echo "fuzz: the language server's differential test, $edits edits (asan)"
cmake --preset asan >/dev/null
cmake --build build/asan -j "$cores" --target varnix_language_server_tests
VARNIX_DIFFERENTIAL_EDITS="$edits" build/asan/bin/varnix_language_server_tests --gtest_filter='Differential.*' --gtest_brief=1
