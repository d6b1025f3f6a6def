#!/usr/bin/env bash
# inspect_example_test.sh SCRIPT
#
# scripts/inspect-example.sh as a user runs it, from a folder of their own with
# relative paths (VARNIX_BUILD_DIR names the build folder under test): the user's
# file is read from that folder, a missing one is reported by the name given,
# and without a file the project's examples are still found.
set -euo pipefail
script=$1
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
cd "$here"
mkdir own
printf '%s\n' '<PresetCollection Version="1"><Preset Name="a" Colour="red"/></PresetCollection>' > own/my.xml
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

out=$(bash "$script" --check own/my.xml 2>&1) || true
grep -q '^own/my.xml:1:[0-9]*: warning: attribute Colour of <Preset> is not read' <<<"$out" || fail "own/my.xml, given from the user's folder, was not inspected: $out"
out=$(bash "$script" --check own/missing.xml 2>&1) && fail "a missing file did not fail"
grep -q '^own/missing.xml:.*no such file' <<<"$out" || fail "a missing file was not reported by its name: $out"
out=$(bash "$script" --check 2>&1) || fail "the examples, inspected from the user's folder, failed: $out"
grep -q '^examples/presets-with-mistakes.xml:' <<<"$out" || fail "the examples were not inspected: $out"
[ "$failures" -eq 0 ] || exit 1
echo "inspect-example.sh: the user's relative paths from the user's folder, the examples from anywhere"
