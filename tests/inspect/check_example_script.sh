#!/usr/bin/env bash
# scripts/inspect-example.sh in a copy of the project whose build is already
# there: it must not install anything, must pass its arguments to varnix-inspect
# in their order, and must add the two examples only when no FILE is given. Run
# from a folder of the user's, it runs varnix-inspect there, so the user's relative
# paths name the user's files, and the examples from the project.
# cmake, ninja and varnix-inspect are stand-ins that record how they were called.
#
#   check_example_script.sh SCRIPT
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/project/scripts" "$work/project/build/native/bin" "$work/project/examples" "$work/bin" "$work/user"
cp "$script" "$work/project/scripts/inspect-example.sh"
touch "$work/project/build/native/CMakeCache.txt"
printf '#!/bin/sh\necho "install-deps ran" >&2\nexit 99\n' > "$work/project/scripts/install-deps.sh"
printf '#!/bin/sh\necho "cmake $*" >> "%s/calls"\n' "$work" > "$work/bin/cmake"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/ninja"
printf '#!/bin/sh\npwd > "%s/folder"\nprintf "%%s\\n" "$@" > "%s/arguments"\n[ -n "$FAKE_STATUS" ] && exit "$FAKE_STATUS"\nexit 0\n' \
  "$work" "$work" \
  > "$work/project/build/native/bin/varnix-inspect"
chmod +x "$work/bin/"* "$work/project/build/native/bin/varnix-inspect"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# run EXPECTED_STATUS EXPECTED_ARGUMENTS... -- ARGUMENTS...
run() {
  local wanted=$1 expected=() status=0
  shift
  while [ "$1" != "--" ]; do expected+=("$1"); shift; done
  shift
  rm -f "$work/arguments"
  (cd "$work/user" && PATH="$work/bin:$PATH" bash "$work/project/scripts/inspect-example.sh" "$@") 2>"$work/stderr" ||
    status=$?
  [ "$status" = "$wanted" ] || fail "inspect-example.sh $*: exit status $status, expected $wanted"
  ! grep -q "install-deps ran" "$work/stderr" || fail "inspect-example.sh $*: installed packages on a built tree"
  local actual
  actual=$(cat "$work/arguments" 2>/dev/null || true)
  [ "$actual" = "$(printf '%s\n' "${expected[@]}")" ] ||
    fail "inspect-example.sh $*: varnix-inspect got [$(echo $actual)], expected [${expected[*]}]"
  # The examples are named from the project; anything else from the user's folder.
  local folder="$work/user"
  [ "${expected[-1]}" != examples/presets-with-mistakes.xml ] || folder="$work/project"
  [ "$(cat "$work/folder")" = "$folder" ] ||
    fail "inspect-example.sh $*: varnix-inspect ran in $(cat "$work/folder"), not $folder"
}

run 0 examples/presets.xml examples/presets-with-mistakes.xml --
run 0 --check examples/presets.xml examples/presets-with-mistakes.xml -- --check
run 0 --format sarif --strict examples/presets.xml examples/presets-with-mistakes.xml -- --format sarif --strict
run 0 b.xml --json a.xml -- b.xml --json a.xml
run 0 --format json - -- --format json -
FAKE_STATUS=1 run 1 mine.xml -- mine.xml
FAKE_STATUS=1 run 0 examples/presets.xml examples/presets-with-mistakes.xml --
FAKE_STATUS=2 run 2 --colour examples/presets.xml examples/presets-with-mistakes.xml -- --colour
# Another build folder, named by VARNIX_BUILD_DIR.
mkdir -p "$work/elsewhere/bin"
cp "$work/project/build/native/bin/varnix-inspect" "$work/elsewhere/bin/"
touch "$work/elsewhere/CMakeCache.txt"
VARNIX_BUILD_DIR="$work/elsewhere" run 0 mine.xml -- mine.xml
grep -q "cmake --build $work/elsewhere " "$work/calls" || fail "inspect-example.sh did not build in VARNIX_BUILD_DIR"
grep -q "cmake --build" "$work/calls" || fail "inspect-example.sh did not build varnix-inspect"
! grep -q "cmake --preset" "$work/calls" || fail "inspect-example.sh configured a configured build again"

[ "$failures" = 0 ] || exit 1
echo "check_example_script: arguments passed in order, run from the user's folder, nothing installed"
