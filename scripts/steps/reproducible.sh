#!/usr/bin/env bash
# Build-anywhere and reproducibility check, run by `scripts/check.sh reproducible`.
# Both presets are built, with the shipped files only (no test suites, no
# benchmarks), in three places users put build folders:
#   outside  this tree, built in a folder from which the tree is ../../<its
#            whole path> (the way to the sources climbs to the root);
#   beside   a copy of the tree, built in folders beside it (varnix-windows);
#   space    a copy of the tree in a path with a space, built in its own build/.
# Each build's varnix-inspect runs on the example collection (the Windows one under
# Wine), and every shipped file (varnix.dll, kestrin.dll, varnix-inspect.exe, their
# PDBs, the release zip; libvarnix.so, libkestrin.so) must be byte for byte the
# same in all three and in build/windows and build/native, where the tests ran:
# the bytes depend neither on where the tree is nor on where it is built. The
# release zip carries the web page: outside and beside pack the one the web step
# built and tested (build/web/page), the copy in a path with a space builds its
# own (WebAssembly module and bundle), so the zips and the page's files compared
# hold two builds of the page. On a difference diffoscope (Debian package
# diffoscope-minimal) says where.
set -euo pipefail
# These builds check packaging, they are no release: a modified tree is packed too.
export VARNIX_RELEASE_MODIFIED=1

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)
windows_build=${VARNIX_WINDOWS_BUILD:-build/windows}
native_build=${VARNIX_NATIVE_BUILD:-build/native}
export WINEDEBUG=-all
say() { printf -- '--> %s\n' "$*"; }
# shellcheck source=../lib/web_page.sh
source scripts/lib/web_page.sh

# A temporary folder under another top-level folder than the tree's, so that the
# tree seen from a build folder in it climbs to the root.
top=$(cut -d/ -f2 <<<"$root")
outside_parent=${TMPDIR:-/tmp}
[ "$(cut -d/ -f2 <<<"$(realpath "$outside_parent")")" != "$top" ] || outside_parent=/var/tmp
[ "$(cut -d/ -f2 <<<"$(realpath "$outside_parent")")" != "$top" ] || outside_parent=/dev/shm
work=$(mktemp -d)
outside=$(mktemp -d "$outside_parent/varnix-outside.XXXXXX")
trap 'rm -rf "$work" "$outside"' EXIT

# copy_tree DEST: the working tree's files (tracked and new, not ignored), and
# the fetched dependencies by a link. Without git, as in a source tarball made by
# `git archive`, the copy names its commit in cmake/source-commit.txt, and says
# "modified" there when the tree it copies has changes not committed, as the
# tree's own build then says.
copy_tree() {
  mkdir -p "$1"
  git ls-files -z --cached --others --exclude-standard | tar -C "$root" --null -T - -cf - | tar -C "$1" -xf -
  local modified=
  [ -z "$(git -C "$root" status --porcelain)" ] || modified=" modified"
  echo "$(git rev-parse HEAD)$modified" > "$1/cmake/source-commit.txt"
  ln -s "$(realpath "$root/.deps")" "$1/.deps"
  ln -s "$(realpath "$root/web/node_modules")" "$1/web/node_modules"
}

# build_place SOURCES WINDOWS_DIR NATIVE_DIR WEB_PAGE: the shipped files of both
# presets, the native ones first (the Windows archive's VS Code extension
# bundles the native language server), the archive with the web page WEB_PAGE
# (built first, in SOURCES/build/web, when it is SOURCES' own), then
# varnix-inspect of each on the example collection, run from another folder.
build_place() {
  local sources=$1 windows=$2 native=$3 page=$4
  local options=(-DVARNIX_BUILD_TESTS=OFF -DVARNIX_BUILD_BENCH=OFF -DVARNIX_WEB_PAGE="$page")
  if [ "$page" = "$sources/build/web/page" ] && [ "$sources" != "$root" ]; then
    (cd "$sources" && build_web_page "$jobs" >/dev/null)
  fi
  (cd "$sources" &&
    cmake --preset native -B "$native" "${options[@]}" >/dev/null &&
    cmake --build "$native" --target varnix kestrin_standin varnix-inspect varnix-language-server -j "$jobs" >/dev/null &&
    cmake --preset windows -B "$windows" "${options[@]}" -DVARNIX_LINUX_BUILD_DIR="$native" >/dev/null &&
    cmake --build "$windows" --target package -j "$jobs" >/dev/null)
  (cd "$work" &&
    "$native/bin/varnix-inspect" --check "$sources/examples/presets.xml" &&
    wine "$windows/bin/varnix-inspect.exe" --check "$sources/examples/presets.xml") ||
    { echo "reproducible: varnix-inspect built in $windows or $native failed on the example" >&2; exit 1; }
}

places=(outside beside space)
declare -A sources windows native page
sources[outside]=$root windows[outside]="$outside/windows" native[outside]="$outside/native"
sources[beside]="$work/beside/varnix" windows[beside]="$work/beside/varnix-windows"
native[beside]="$work/beside/varnix-native"
sources[space]="$work/with space/varnix" windows[space]="$work/with space/varnix/build/windows"
native[space]="$work/with space/varnix/build/native"
page[outside]="$root/build/web/page" page[beside]="$root/build/web/page"
page[space]="${sources[space]}/build/web/page"

say "the web page the web step built and tested, packed by outside and beside"
build_web_page "$jobs" >/dev/null

climb=$(realpath -m --relative-to="${windows[outside]}" "$root")
depth=$(tr -cd / <<<"${windows[outside]}" | wc -c)
[ "$climb" = "$(printf '../%.0s' $(seq "$depth"))${root#/}" ] ||
  { echo "reproducible: the tree seen from ${windows[outside]} is $climb, which does not climb to the root" >&2; exit 1; }
copy_tree "${sources[beside]}"
copy_tree "${sources[space]}"
for place in "${places[@]}"; do
  say "$place: the sources in ${sources[$place]}, built in ${windows[$place]} and ${native[$place]}"
  build_place "${sources[$place]}" "${windows[$place]}" "${native[$place]}" "${page[$place]}"
done

first=${places[0]}
archive_name=$(sed -nE 's/^set\(CPACK_PACKAGE_FILE_NAME "(.*)"\)$/\1/p' "${windows[$first]}/CPackConfig.cmake")
windows_files=(bin/varnix.dll bin/kestrin.dll bin/varnix-inspect.exe bin/varnix.pdb bin/kestrin.pdb
               bin/varnix-inspect.pdb "$archive_name.zip")
library=$(basename "$(readlink -f "${native[$first]}/lib/libvarnix.so")")
native_files=("lib/$library" lib/libkestrin.so)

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

for place in "${places[@]:1}"; do
  say "$first and $place"
  for file in "${windows_files[@]}"; do same "${windows[$first]}/$file" "${windows[$place]}/$file" "windows $file"; done
  for file in "${native_files[@]}"; do same "${native[$first]}/$file" "${native[$place]}/$file" "native $file"; done
done

say "the web page built in $root/build/web and in ${sources[space]}/build/web"
for file in $(cd "${page[outside]}" && ls); do
  same "${page[outside]}/$file" "${page[space]}/$file" "web page $file"
done

# The builds the tests ran on: the same files, built in the tree with the tests.
if [ -f "$windows_build/CMakeCache.txt" ]; then
  say "$first and $windows_build, where the tests ran"
  cmake --build "$windows_build" --target varnix kestrin_standin varnix-inspect -j "$jobs" >/dev/null
  for file in bin/varnix.dll bin/kestrin.dll bin/varnix-inspect.exe bin/varnix.pdb bin/kestrin.pdb; do
    same "${windows[$first]}/$file" "$windows_build/$file" "$file of $windows_build"
  done
fi
if [ -f "$native_build/CMakeCache.txt" ]; then
  say "$first and $native_build, where the tests ran"
  cmake --build "$native_build" --target varnix kestrin_standin -j "$jobs" >/dev/null
  for file in "${native_files[@]}"; do same "${native[$first]}/$file" "$native_build/$file" "$file of $native_build"; done
fi

if [ "$failures" -gt 0 ]; then
  echo "reproducible: $failures file(s) differ" >&2
  exit 1
fi
say "reproducible: both presets build in every place, and every shipped file is the same in all of them"
