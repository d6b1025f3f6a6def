#!/usr/bin/env bash
# Reproducibility check, run by `scripts/check.sh reproducible`: two clean builds
# of the same sources in two different folders give byte-identical shipped files,
# for the windows preset (varnix.dll, kestrin.dll, varnix-inspect.exe, their PDBs
# and the release zip) and the native preset (libvarnix.so, libkestrin.so). The
# Windows files are also compared with those of build/windows, the build the tests
# ran on. On a difference diffoscope (Debian package diffoscope-minimal) says where.
#
# The copies skip the test suites and benchmarks, which the shipped files do not
# depend on (the comparison with build/windows shows it).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
windows_build=${VARNIX_WINDOWS_BUILD:-build/windows}
say() { printf -- '--> %s\n' "$*"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# copy_tree DEST: the working tree's files (tracked and new, not ignored), and
# the fetched dependencies by a link. Without git, as in a source tarball made by
# `git archive`, the copy names its commit in cmake/source-commit.txt.
copy_tree() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | tar -C "$root" --null -T - -cf - | tar -C "$1" -xf -
  git rev-parse HEAD > "$1/cmake/source-commit.txt"
  ln -s "$(realpath "$root/.deps")" "$1/.deps"
}

# build_copy DIR: the shipped files of both presets, built in DIR's own build folders.
build_copy() {
  local options=(-DVARNIX_BUILD_TESTS=OFF -DVARNIX_BUILD_BENCH=OFF)
  (cd "$1" &&
    cmake --preset windows "${options[@]}" >/dev/null &&
    cmake --build build/windows --target package -j "$jobs" >/dev/null &&
    cmake --preset native "${options[@]}" -DVARNIX_BUILD_TOOLS=OFF >/dev/null &&
    cmake --build build/native --target varnix kestrin -j "$jobs" >/dev/null)
}

first="$work/first/varnix"
second="$work/another place/deeper/src"
say "two copies of the tree: $first and $second"
copy_tree "$first"
copy_tree "$second"
say "building the first copy"
build_copy "$first"
say "building the second copy"
build_copy "$second"

archive_name=$(sed -nE 's/^set\(CPACK_PACKAGE_FILE_NAME "(.*)"\)$/\1/p' "$first/build/windows/CPackConfig.cmake")
windows_files=(bin/varnix.dll bin/kestrin.dll bin/varnix-inspect.exe bin/varnix.pdb bin/kestrin.pdb
               bin/varnix-inspect.pdb "$archive_name.zip")
native_files=("bin/$(basename "$(readlink -f "$first/build/native/bin/libvarnix.so")")" bin/libkestrin.so)

failures=0
# same A B LABEL: byte-identical, or diffoscope's account of the difference.
same() {
  if cmp -s "$1" "$2"; then
    echo "same: $3"
    return
  fi
  echo "DIFFERENT: $3" >&2
  failures=$((failures + 1))
  if command -v diffoscope >/dev/null; then
    diffoscope --no-progress --max-report-size 200000 --text - "$1" "$2" | head -n 200 >&2 || true
  else
    echo "(install diffoscope-minimal to see where they differ)" >&2
  fi
}

say "the two copies"
for file in "${windows_files[@]}"; do same "$first/build/windows/$file" "$second/build/windows/$file" "windows $file"; done
for file in "${native_files[@]}"; do same "$first/build/native/$file" "$second/build/native/$file" "native $file"; done

if [ -f "$windows_build/CMakeCache.txt" ]; then
  say "the copies and $windows_build, where the tests ran"
  cmake --build "$windows_build" --target varnix kestrin varnix-inspect -j "$jobs" >/dev/null
  for file in bin/varnix.dll bin/kestrin.dll bin/varnix-inspect.exe bin/varnix.pdb; do
    same "$first/build/windows/$file" "$windows_build/$file" "$file of $windows_build"
  done
fi

if [ "$failures" -gt 0 ]; then
  echo "reproducible: $failures file(s) differ" >&2
  exit 1
fi
say "reproducible: every shipped file is the same in both builds"
