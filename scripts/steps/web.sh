#!/usr/bin/env bash
# The preset checker as a web page: builds the WebAssembly module and the page
# (build/web, Debian's emscripten), then holds the module's answers equal to the
# command line's (tests/web/differential.mjs) on the examples, the inspector's
# fixtures, the fuzz corpus and generated collections of every shape, and runs
# the page's browser tests in headless Chromium (tests/web/page_test.mjs), which
# compare the page's downloads with the command line's too and take the
# screenshot of docs/images/web-page.png (build/web/web-page.png in CI), on the page as installed. The steps
# that pack the page (windows, package, reproducible) take the one built here.
#
#   bash scripts/steps/web.sh
#   VARNIX_BUILD_DIR=build/x bash scripts/steps/web.sh    (the native build to compare with)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
native_build=${VARNIX_BUILD_DIR:-build/native}
jobs=$(nproc 2>/dev/null || echo 2)
# shellcheck source=../lib/web_page.sh
source scripts/lib/web_page.sh

[ -f "$native_build/CMakeCache.txt" ] || cmake --preset native -B "$native_build"
cmake --build "$native_build" --target varnix-inspect varnix_bench_memory -j "$jobs"
build_web_page "$jobs"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for shape in mixed full sparse unmatched long; do
  "$native_build/bin/varnix_bench_memory" write "$scratch" "$shape" 5 300
done
node tests/web/differential.mjs "$native_build/bin/varnix-inspect" build/web/module/varnix_module.js \
  examples/*.xml tests/inspect/fixtures/*.xml fuzz/corpus/inspect/* fuzz/corpus/load/* "$scratch"/*.xml
# The browser tests open the page where an install puts it (share/varnix/web),
# the folder users open it from: the Windows archive and the Linux install hold
# these same files (scripts/steps/package.sh compares them).
cmake --install build/web --prefix "$scratch/install" >/dev/null
installed="$scratch/install/share/varnix/web"
diff -r build/web/page "$installed" >/dev/null ||
  { echo "web: cmake --install build/web did not put the page as built into share/varnix/web" >&2; exit 1; }
# A developer's run keeps the guide's screenshot current; a CI run writes it
# beside the build, so the tree it goes on to build and pack stays as checked out.
screenshot=docs/images/web-page.png
[ "${CI:-}" = true ] && screenshot=build/web/web-page.png
VARNIX_SCREENSHOT="$root/$screenshot" node tests/web/page_test.mjs "$installed" "$native_build/bin/varnix-inspect" \
  examples/*.xml tests/inspect/fixtures/*.xml "$scratch"/*-300.xml
