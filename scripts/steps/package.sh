#!/usr/bin/env bash
# Packaging check, run by `scripts/check.sh package`:
#   1. installs both targets into temporary prefixes and builds examples/host
#      against each installed CMake package (Windows with the toolchain file), and
#      a host linking varnix::varnix alone beside its own kestrin.dll and Kestrin
#      headers (tests/package/fixtures/sdk_host), which must stay untouched, and
#      a host file with that SDK's headers and Varnix's together
#      (VARNIX_KESTRIN_SDK_HEADERS); and
#      natively a project with Varnix as its subproject (fixtures/subproject);
#   2. runs each host on examples/presets.xml (Windows under Wine, with the DLLs
#      beside it) and compares what the two print;
#   3. builds the Windows release archive, checks its contents, notices, links,
#      symbols and the DLL's export and import tables, checks that the build, the
#      installed tree and the archive hold the same varnix.dll, reads the security
#      properties of the archive's binaries (tests/binary_gate), and builds and runs
#      the host from the unpacked archive alone (with the archive's toolchain file);
#   4. validates the example collections against docs/preset-collection.xsd;
#   5. compiles the installed headers for the MSVC ABI and builds the archive's
#      MSVC-ABI example host (clang, lld-link, varnix.lib) and runs it under Wine;
#   6. checks that the native install and the archive carry the web page as it
#      was built (build/web/page, which the web step built and tested; built here
#      when it is missing) in share/varnix/web, and opens each copy from disk in
#      headless Chromium, where it checks the examples as varnix-inspect does.
#
# The build folders default to build/native and build/windows (configured from
# their presets if they are missing); VARNIX_NATIVE_BUILD and VARNIX_WINDOWS_BUILD
# name others.
set -euo pipefail
# This checks packaging, it is no release: a modified tree is packed too
# (cmake/ReleaseCheck.cmake refuses that otherwise).
export VARNIX_RELEASE_MODIFIED=1

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
native_build=${VARNIX_NATIVE_BUILD:-build/native}
windows_build=${VARNIX_WINDOWS_BUILD:-build/windows}
jobs=$(nproc 2>/dev/null || echo 2)
toolchain="$root/cmake/toolchain-mingw-i686.cmake"
collection="$root/examples/presets.xml"
checks="$root/tests/package"
export WINEDEBUG=-all

say() { printf -- '--> %s\n' "$*"; }
# shellcheck source=../lib/web_page.sh
source scripts/lib/web_page.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

build_tree() {  # build_tree PRESET DIR
  [ -f "$2/CMakeCache.txt" ] || cmake --preset "$1" -B "$2" >/dev/null
  cmake --build "$2" -j "$jobs" >/dev/null
}

# build_host NAME PACKAGE_DIR [CMAKE_ARGS...]: examples/host against an installed package.
build_host() {
  local name=$1 package_dir=$2
  shift 2
  cmake -S examples/host -B "$work/host-$name" -G Ninja -Dvarnix_DIR="$package_dir" "$@" >/dev/null
  cmake --build "$work/host-$name" >/dev/null
}

say "the web page, which the installs and the archive carry"
build_web_page "$jobs" >/dev/null

say "native: install, build examples/host against the package, run it"
build_tree native "$native_build"
cmake --install "$native_build" --prefix "$work/native" >/dev/null
build_host native "$work/native/lib/cmake/varnix"
"$work/host-native/varnix-host" "$collection" > "$work/native.txt"
version=$(sed -nE 's/^project\(varnix VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
# As many presets as the example holds Preset elements, and some with H.264 video
# (the example host finds them by the key and identifier names of varnix/names.h).
expected=$(xmllint --xpath 'count(/PresetCollection/Preset)' "$collection")
grep -qx "$expected presets" "$work/native.txt" ||
  { echo "package: the native host should list $expected presets; it listed:"; cat "$work/native.txt"; exit 1; } >&2
grep -qE '^presets with H\.264 video \(Codec item = CODEC_H264\): [1-9]' "$work/native.txt" ||
  { echo "package: the native host found no preset with H.264 video:"; tail -n 2 "$work/native.txt"; exit 1; } >&2

# run_windows_host NAME PREFIX: the Windows host of build_host NAME, beside PREFIX's
# bin/varnix.dll and the stand-in tools/kestrin.dll. Its first line names the
# version resource of the varnix.dll it loaded; the listing is the native one.
run_windows_host() {
  # The build put them there ($<TARGET_RUNTIME_DLLS> in examples/host/CMakeLists.txt).
  cmp -s "$2/bin/varnix.dll" "$work/host-$1/varnix.dll" && cmp -s "$2/tools/kestrin.dll" "$work/host-$1/kestrin.dll" ||
    { echo "package: the build of the host ($1) did not copy varnix.dll and kestrin.dll beside it" >&2; exit 1; }
  wine "$work/host-$1/varnix-host.exe" "$collection" | tr -d '\r' > "$work/$1.txt"
  head -n 1 "$work/$1.txt" | grep -qE "^varnix\.dll $version\.0 \(version resource of .*varnix\.dll\), headers $version\$" ||
    { echo "package: the Windows host ($1) did not report varnix.dll $version:" >&2; head -n 1 "$work/$1.txt" >&2; exit 1; }
  if ! diff -u <(tail -n +2 "$work/native.txt") <(tail -n +2 "$work/$1.txt"); then
    echo "package: the Windows host ($1) lists the collection otherwise than the native one" >&2
    exit 1
  fi
}

say "native: a host linking varnix::varnix alone, with its own Kestrin headers"
cmake -S "$checks/fixtures/sdk_host" -B "$work/sdk-host-native" -G Ninja -Dvarnix_DIR="$work/native/lib/cmake/varnix" >/dev/null
cmake --build "$work/sdk-host-native" >/dev/null
"$work/sdk-host-native/sdk-host" "$collection" | grep -qx "$expected presets" ||
  { echo "package: the native host linking varnix::varnix alone did not load $collection" >&2; exit 1; }
# The same SDK's full headers and the Varnix headers in one host file (built on
# Windows too, below).
"$work/sdk-host-native/sdk-host-together" "$collection" |
  grep -qx "$expected presets, the first with a video dictionary: yes" ||
  { echo "package: the host file with its SDK's headers and Varnix's together did not load $collection" >&2; exit 1; }

say "native: a project that adds Varnix as a subproject gets the library alone"
cmake -S "$checks/fixtures/subproject" -B "$work/subproject" -G Ninja -DVARNIX_SOURCE_DIR="$root" >/dev/null
extra_targets=$(cmake --build "$work/subproject" --target help | grep -oE '(varnix-inspect|varnix-language-server|varnix_unit_tests|varnix_bench)\b' | sort -u || true)
[ -z "$extra_targets" ] ||
  { echo "package: a project with Varnix as a subproject also builds:" $extra_targets >&2; exit 1; }
cmake --build "$work/subproject" -j "$jobs" --target subproject-host >/dev/null
"$work/subproject/subproject-host" "$collection" | grep -qx "$expected presets" ||
  { echo "package: the host with Varnix as a subproject did not load $collection" >&2; exit 1; }

say "windows: install, build examples/host against the package, run it under Wine"
build_tree windows "$windows_build"
cmake --install "$windows_build" --prefix "$work/windows" >/dev/null
build_host windows "$work/windows/lib/cmake/varnix" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
run_windows_host windows "$work/windows"

# A host that links varnix::varnix alone, with its own Kestrin SDK headers on its
# include path, built twice into a folder that already holds its own kestrin.dll:
# $<TARGET_RUNTIME_DLLS> gives varnix.dll alone, and the host's kestrin.dll stays.
say "windows: a host with its own kestrin.dll and Kestrin headers, built twice"
sdk_host="$work/sdk-host"
mkdir -p "$sdk_host"
echo "the host's own kestrin.dll $RANDOM$RANDOM" > "$sdk_host/kestrin.dll"
own_kestrin=$(sha256sum < "$sdk_host/kestrin.dll")
cmake -S "$checks/fixtures/sdk_host" -B "$sdk_host" -G Ninja -Dvarnix_DIR="$work/windows/lib/cmake/varnix" \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" >/dev/null
for build in first second; do
  rm -f "$sdk_host/sdk-host.exe"  # so that the second build links again and copies again
  cmake --build "$sdk_host" >/dev/null
  [ "$(sha256sum < "$sdk_host/kestrin.dll")" = "$own_kestrin" ] ||
    { echo "package: the $build build of a host linking varnix::varnix replaced the host's own kestrin.dll" >&2; exit 1; }
done
[ "$(cat "$sdk_host/runtime-dlls.txt")" = "$work/windows/bin/varnix.dll" ] ||
  { echo "package: \$<TARGET_RUNTIME_DLLS> of a host linking varnix::varnix is not varnix.dll alone:" \
         "$(cat "$sdk_host/runtime-dlls.txt")" >&2; exit 1; }
cmp -s "$work/windows/bin/varnix.dll" "$sdk_host/varnix.dll" ||
  { echo "package: the host's build did not copy varnix.dll beside it" >&2; exit 1; }
echo "the host's own kestrin.dll is untouched after two builds; its runtime DLLs are varnix.dll alone"

say "windows: release archive"
cmake --build "$windows_build" --target package >/dev/null
# The archive's name as the build gives it (CPackConfig.cmake of the build folder).
archive_name=$(sed -nE 's/^set\(CPACK_PACKAGE_FILE_NAME "(.*)"\)$/\1/p' "$windows_build/CPackConfig.cmake")
archive=$(realpath "$windows_build/$archive_name.zip")
inspect_flag=()
[ -f "$windows_build/bin/varnix-inspect.exe" ] && inspect_flag=(--inspect)
# The native build above is there, so the Windows build made the VS Code extension.
inspect_flag+=(--vscode)
# The build installs the web page (VARNIX_WEB_PAGE), as every top-level build does.
inspect_flag+=(--web)
PUGIXML_HEADER="$root/.deps/pugixml/src/pugixml.hpp" VARNIX_SOURCE_DIR="$root" \
  bash "$checks/check_archive.sh" "${inspect_flag[@]}" "$archive"
mkdir "$work/archive"
(cd "$work/archive" && cmake -E tar xf "$archive")
unpacked="$work/archive/$archive_name"
for copy in "$work/windows/bin/varnix.dll" "$unpacked/bin/varnix.dll"; do
  cmp -s "$windows_build/bin/varnix.dll" "$copy" ||
    { echo "package: $copy is not the varnix.dll that was built and tested" >&2; exit 1; }
done
echo "varnix.dll: the build, the installed tree and the archive hold the same file"
# What a host's security review reads, from the binaries as the archive holds them.
python3 "$root/tests/binary_gate/check_binary_gate.py" "$unpacked"/bin/*.dll "$unpacked"/tools/*.dll \
  "$unpacked"/tools/*.exe "$unpacked"/lib/*.lib
# Only what the archive holds: its CMake package and its toolchain file.
build_host archive "$unpacked/lib/cmake/varnix" -DCMAKE_TOOLCHAIN_FILE="$unpacked/cmake/toolchain-mingw-i686.cmake"
run_windows_host archive "$unpacked"

# The same host without -static needs the MinGW runtime DLLs the host guide names,
# and runs with them beside it.
say "windows: examples/host from the archive without -static, with the runtime DLLs beside it"
build_host dynamic "$unpacked/lib/cmake/varnix" -DCMAKE_TOOLCHAIN_FILE="$unpacked/cmake/toolchain-mingw-i686.cmake" \
  -DCMAKE_EXE_LINKER_FLAGS=
runtime_dlls="libgcc_s_dw2-1.dll libstdc++-6.dll"
imported=$(i686-w64-mingw32-objdump -p "$work/host-dynamic/varnix-host.exe" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' |
           grep -viE '^(kernel32|msvcrt|version|varnix|kestrin)\.dll$' | sort | tr '\n' ' ')
[ "$imported" = "$runtime_dlls " ] ||
  { echo "package: the host without -static imports '$imported', the host guide names '$runtime_dlls'" >&2; exit 1; }
gcc_dll_dir=$(dirname "$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
cp "$gcc_dll_dir/libgcc_s_dw2-1.dll" "$gcc_dll_dir/libstdc++-6.dll" \
   "${MINGW_SYSROOT:-/usr/i686-w64-mingw32}/lib/libwinpthread-1.dll" "$work/host-dynamic/"
run_windows_host dynamic "$unpacked"

# run_inspect LABEL COMMAND...: the installed varnix-inspect, when it was built, checks the example.
run_inspect() {
  local label=$1
  shift
  [ -f "${@: -1}" ] || return 0
  "$@" --check "$collection" || { echo "package: the installed varnix-inspect ($label) failed" >&2; exit 1; }
  echo "varnix-inspect ($label): $collection loads"
}
say "varnix-inspect from the packages"
run_inspect native "$work/native/bin/varnix-inspect"
run_inspect windows wine "$unpacked/tools/varnix-inspect.exe"

# same_page LABEL BUILD COPY: COPY holds the web page that BUILD installs (its
# VARNIX_WEB_PAGE), file for file.
same_page() {
  local built
  built=$(sed -nE 's/^VARNIX_WEB_PAGE:PATH=(.*)$/\1/p' "$2/CMakeCache.txt")
  [ -f "$3/index.html" ] && diff -r "$built" "$3" >/dev/null ||
    { echo "package: the $1 does not hold the web page as built in $built" >&2; diff -r "$built" "$3" >&2 || true; exit 1; }
  echo "the $1 holds the web page as built in $built"
}
# open_page LABEL FOLDER: the page of FOLDER, opened from disk in headless Chromium,
# gives the installed varnix-inspect's JSON report and fixed file on the examples.
open_page() {
  node --test-name-pattern="equal the command line's on every file" tests/web/page_test.mjs "$2" \
    "$work/native/bin/varnix-inspect" examples/presets.xml examples/presets-with-mistakes.xml > "$work/page-$1.txt" 2>&1 &&
    grep -qx '# pass 1' "$work/page-$1.txt" ||
    { cat "$work/page-$1.txt"; echo "package: the web page of the $1 does not work opened from disk" >&2; exit 1; }
  echo "the web page of the $1, opened from disk, checks the examples as varnix-inspect does"
}
say "the web page as installed and as archived, opened in Chromium"
same_page "native install" "$native_build" "$work/native/share/varnix/web"
same_page "Windows archive" "$windows_build" "$unpacked/share/varnix/web"
open_page "native install" "$work/native/share/varnix/web"
open_page "Windows archive" "$unpacked/share/varnix/web"

say "schema"
bash "$checks/check_schema.sh" docs/preset-collection.xsd examples "$checks/fixtures/misspelt_parameter.xml" \
  "$work/host-native/varnix-host"

say "MSVC ABI: headers, and a host linked with varnix.lib"
bash "$checks/check_msvc_headers.sh" "$work/native/include"
bash "$checks/check_msvc_host.sh" "$unpacked/include" "$unpacked/lib" "$unpacked/bin/varnix.dll" \
  "$unpacked/tools/kestrin.dll" "$unpacked/examples/presets.xml" "$unpacked/examples/msvc-host/main.cpp" > "$work/msvc.txt" ||
  { cat "$work/msvc.txt"; echo "package: the MSVC-ABI host failed" >&2; exit 1; }
grep -qx "     varnix.dll version $version.0 (its version resource)" "$work/msvc.txt" &&
  grep -qx "     first preset's video codec: CODEC_H264" "$work/msvc.txt" ||
  { cat "$work/msvc.txt"; echo "package: the MSVC-ABI host did not report the DLL's version and the codec" >&2; exit 1; }
echo "check_msvc_host: $(grep -c '^ok' "$work/msvc.txt") checks passed"

say "package: all checks passed ($archive)"
