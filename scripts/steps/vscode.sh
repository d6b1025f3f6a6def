#!/usr/bin/env bash
# The VS Code extension, run by `scripts/check.sh vscode`:
#   1. builds build/native and then build/windows, whose build makes the .vsix
#      with the servers of both;
#   2. runs the extension's unit tests (Node.js's test runner);
#   3. installs the .vsix into VS Code in a browser (code-server, installed by
#      scripts/install-deps.sh into .deps/code-server) and uses it there through
#      headless Chromium (tests/vscode/).
# Everything listens on 127.0.0.1 only and ends by itself.
#
# VARNIX_NATIVE_BUILD and VARNIX_WINDOWS_BUILD name other build folders;
# VARNIX_VSCODE_SCREENSHOT names a PNG to write of the workbench with a hover.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cd "$root"
native_build=$(realpath -m "${VARNIX_NATIVE_BUILD:-build/native}")
windows_build=$(realpath -m "${VARNIX_WINDOWS_BUILD:-build/windows}")
jobs=$(nproc 2>/dev/null || echo 2)
node_modules="$root/.deps/vscode-extension/node_modules"
code_server="$root/.deps/code-server/node_modules/code-server"
say() { printf -- '--> %s\n' "$*"; }

for needed in "$node_modules/.bin/vsce" "$code_server/out/node/entry.js"; do
  [ -e "$needed" ] || { echo "vscode: $needed is missing: run scripts/install-deps.sh" >&2; exit 1; }
done
chromium=${VARNIX_VSCODE_CHROMIUM:-$(command -v chromium || true)}
[ -n "$chromium" ] || { echo "vscode: no chromium on PATH: run scripts/install-deps.sh" >&2; exit 1; }

say "build the native and Windows presets; the Windows build makes the .vsix"
build() {  # build PRESET DIR [CMAKE_ARGS...]: configured from the preset when new
  local preset=$1 dir=$2
  shift 2
  [ -f "$dir/CMakeCache.txt" ] || cmake --preset "$preset" -B "$dir" >/dev/null
  [ $# -eq 0 ] || cmake "$dir" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
}
build native "$native_build"
build windows "$windows_build" -DVARNIX_VSCODE_EXTENSION=ON -DVARNIX_LINUX_BUILD_DIR="$native_build" \
  -DVARNIX_VSCODE_NODE_MODULES="$node_modules"
version=$(sed -nE 's/^project\(varnix VERSION ([0-9.]+) .*/\1/p' CMakeLists.txt)
vsix="$windows_build/varnix-presets-$version.vsix"
[ -f "$vsix" ] || { echo "vscode: the Windows build made no $vsix" >&2; exit 1; }
echo "$(basename "$vsix"): $(( $(stat -c %s "$vsix") / 1024 )) KiB"

say "the extension's unit tests"
stage="$windows_build/vscode-extension/stage"
(cd "$stage" && node_modules/.bin/esbuild "$root"/editors/vscode/test/unit/*.test.ts --bundle --outdir=../unit-tests \
   --format=cjs --platform=node --target=node18 --preserve-symlinks --external:vscode --log-level=warning &&
 node --test ../unit-tests/)

say "the extension in VS Code (code-server $(node -p "require('$code_server/package.json').version"), headless Chromium)"
VARNIX_VSCODE_VSIX="$vsix" VARNIX_VSCODE_INSPECT="$native_build/bin/varnix-inspect" \
VARNIX_VSCODE_CODE_SERVER="$code_server" VARNIX_VSCODE_NODE_MODULES="$node_modules" \
VARNIX_VSCODE_CHROMIUM="$chromium" \
  node --test tests/vscode/
