#!/usr/bin/env bash
# relative_paths_test.sh RELATIVE_PATHS_SH
#
# The Windows build's launcher (cmake/tools/relative_paths.sh) on a table of
# source and build folders as users place them: each argument of the command it
# runs must name the same file from the build folder, whatever the two folders.
set -euo pipefail
launcher=$1
failures=0

# case SOURCE BUILD SOURCE_FROM_BUILD ARGUMENT EXPECTED: ARGUMENT comes out as EXPECTED.
case_() {
  local got
  got=$(bash "$launcher" "$1" "$2" "$3" printf '%s' "$4")
  if [ "$got" != "$5" ]; then
    echo "FAIL: sources '$1', build folder '$2': '$4' became '$got', not '$5'" >&2
    failures=$((failures + 1))
  fi
}

# In the tree, as the presets place it.
case_ /w/varnix /w/varnix/build/windows ../.. /w/varnix/modules/varnix/src/varnix.cpp ../../modules/varnix/src/varnix.cpp
case_ /w/varnix /w/varnix/build/windows ../.. -I/w/varnix/build/windows/generated/include -Igenerated/include
case_ /w/varnix /w/varnix/build/windows ../.. /w/varnix/build/windows .
# Outside the tree, where the way to the sources climbs to the root: the sources'
# path is inside the relative path written for them, and must not be replaced again.
case_ /home/u/src/varnix /tmp/varnix-win ../../home/u/src/varnix \
  /home/u/src/varnix/modules/varnix/src/varnix.cpp ../../home/u/src/varnix/modules/varnix/src/varnix.cpp
case_ /home/u/src/varnix /tmp/varnix-win ../../home/u/src/varnix /tmp/varnix-win/bin/varnix.dll bin/varnix.dll
# Beside the tree, its name starting with the tree's: the longer folder is the one meant.
case_ /w/varnix /w/varnix-windows ../varnix /w/varnix-windows/bin/varnix.dll bin/varnix.dll
case_ /w/varnix /w/varnix-windows ../varnix /w/varnix/cmake/x.cmake ../varnix/cmake/x.cmake
# A folder whose name only starts like the tree's is not the tree.
case_ /w/varnix /w/build ../varnix /w/varnix-old/a.cpp /w/varnix-old/a.cpp
# The tree inside the build folder.
case_ /b/src /b src /b/src/a.cpp src/a.cpp
# A path with a space, and paths after a prefix and inside a comma list.
case_ "/w/a b/varnix" "/w/a b/build" ../varnix "-I/w/a b/varnix/include" -I../varnix/include
case_ /w/varnix /w/varnix/build/windows ../.. -Wl,/w/varnix/x.def,/w/varnix/build/windows/lib/y.a -Wl,../../x.def,lib/y.a
# Macro definitions keep their paths.
case_ /w/varnix /w/varnix/build/windows ../.. -DDIR=/w/varnix/examples -DDIR=/w/varnix/examples

[ "$failures" -eq 0 ] || exit 1
echo "relative_paths.sh: every case names its file from the build folder"
