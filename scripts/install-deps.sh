#!/usr/bin/env bash
# Installs everything the two builds and their tests need on Debian 12, as root.
# Safe to run again: it installs only what is missing and fetches the sources of
# pugixml and Google Benchmark (Debian's source packages, compiled by the Windows
# cross build) only once, into .deps/ (never committed), recording the version of
# each in .deps/<name>.version.
#
# apt is used as the machine is set up: source entries, needed for those sources,
# are derived from the configured package sources when none exist.
#
#   bash scripts/install-deps.sh          everything
#   bash scripts/install-deps.sh --web    only what building the web page needs
#                                         (scripts/web-page.sh runs this)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$root/.deps"
# shellcheck source=lib/apt_sources.sh
source "$root/scripts/lib/apt_sources.sh"
# shellcheck source=lib/vscode_deps.sh
source "$root/scripts/lib/vscode_deps.sh"

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  clang lld llvm libclang-rt-14-dev libfuzzer-14-dev
  libpugixml-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  valgrind libxml2-utils trang python3 python3-jsonschema nlohmann-json3-dev neovim
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 zip diffoscope-minimal osslsigncode openssl
  # The VS Code extension's tests: code-server's native modules and its file
  # search (its workbench is shown by the chromium of the next line).
  libkrb5-dev libx11-dev libxkbfile-dev libsecret-1-dev ripgrep
  emscripten node-acorn chromium brotli
)
# What the web page's build alone needs: CMake, emscripten, the Debian sources
# of pugixml (their version is the installed libpugixml-dev's) and the page's
# npm packages; python3 serves it (scripts/web-page.sh --serve).
web_packages=(cmake ninja-build dpkg-dev libpugixml-dev nlohmann-json3-dev python3 emscripten node-acorn)
# Node.js and npm are not in the list: a machine may carry its own Node.js
# (whose package includes npm, and which Debian's npm package cannot join), so
# npm is installed from Debian only where the command is missing (ensure_npm).

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' || echo "$p"
  done
}

ensure_apt_sources() {
  local changed=0
  if [ "$only_web" = 0 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    changed=1
  fi
  local wrote
  wrote=$(ensure_source_entries) || exit 1
  [ "$wrote" = 1 ] && changed=1
  echo $changed
}

only_web=0
main() {
  case "${1:-}" in
    "") ;;
    --web) only_web=1; packages=("${web_packages[@]}") ;;
    *) echo "install-deps: unknown option '$1'; the only one is --web" >&2; exit 2 ;;
  esac
  local changed missing
  changed=$(ensure_apt_sources)
  missing=$(missing_packages)
  if [ -n "$missing" ] || [ "$changed" = 1 ] || [ ! -d "$deps/pugixml" ] ||
     { [ "$only_web" = 0 ] && [ ! -d "$deps/benchmark" ]; }; then
    echo "install-deps: updating the package lists" >&2
    as_root apt-get update -qq
  fi
  if [ -n "$missing" ]; then
    echo "install-deps: installing $(echo $missing | tr '\n' ' ')" >&2
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends $missing
  fi
  fetch_debian_sources pugixml src/pugixml.cpp libpugixml-dev
  if [ "$only_web" = 1 ]; then
    install_web_packages
    return 0
  fi
  fetch_debian_sources benchmark include/benchmark/benchmark.h libbenchmark-dev
  install_sarif_validator
  install_vscode_extension_packages
  install_code_server
  install_web_packages
  prepare_wine
}

ensure_npm() {
  command -v npm >/dev/null && return 0
  echo "install-deps: installing npm" >&2
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends nodejs npm
}

# The SARIF validator that code-scanning services publish (npm, a self-contained
# .NET program), into .deps/sarif-multitool; the inspector's SARIF test runs it.
sarif_validator_version=5.7.0
install_sarif_validator() {
  local dir="$deps/sarif-multitool"
  local tool="$dir/node_modules/@microsoft/sarif-multitool-linux/Sarif.Multitool"
  if [ -x "$tool" ] && [ "$(cat "$dir.version" 2>/dev/null)" = "$sarif_validator_version" ]; then return 0; fi
  ensure_npm
  echo "install-deps: installing the SARIF validator $sarif_validator_version" >&2
  mkdir -p "$dir"
  npm install --silent --no-audit --no-fund --prefix "$dir" \
    "@microsoft/sarif-multitool-linux@$sarif_validator_version" >/dev/null
  chmod u+x "$tool"
  echo "$sarif_validator_version" >"$dir.version"
}

# The web page's editor, bundler and browser-test driver, from npm at the
# versions of web/package-lock.json, into web/node_modules (never committed);
# again whenever the lock file changes.
install_web_packages() {
  local stamp="$root/web/node_modules/.lock-stamp" sum
  sum=$(sha256sum "$root/web/package-lock.json" | cut -d' ' -f1)
  [ "$(cat "$stamp" 2>/dev/null)" = "$sum" ] && return 0
  ensure_npm
  echo "install-deps: installing the web page's packages (web/package-lock.json)" >&2
  npm ci --prefix "$root/web" --no-audit --no-fund --silent
  echo "$sum" >"$stamp"
}

# The cross build compiles pugixml and Google Benchmark (for the benchmarks) from
# Debian's own source packages: fetches source package $1 into .deps/$1 unless the
# file $2 of it is there already, in the version of the installed binary package
# $3 where the package sources still have it, so that both targets build the same
# code (the Windows build compares the two pugixml versions), and records the
# version fetched in .deps/$1.version.
fetch_debian_sources() {
  local name=$1 marker=$2 installed=$3
  if [ ! -f "$deps/$name/$marker" ]; then
    local version
    version=$(dpkg-query -W -f='${source:Version}' "$installed")
    echo "install-deps: fetching $name $version sources from Debian's source package" >&2
    rm -rf "$deps/download-$name"
    mkdir -p "$deps/download-$name"
    if ! (cd "$deps/download-$name" && apt-get source -qq "$name=$version" >/dev/null); then
      echo "install-deps: WARNING: the package sources no longer hold $name $version, the version of" \
           "$installed; fetching the current one" >&2
      (cd "$deps/download-$name" && apt-get source -qq "$name" >/dev/null)
    fi
    local dir
    dir=$(find "$deps/download-$name" -maxdepth 1 -mindepth 1 -type d -name "$name-*" | head -n 1)
    [ -n "$dir" ] || { echo "install-deps: apt-get source $name gave no source tree" >&2; exit 1; }
    rm -rf "${deps:?}/$name"
    mv "$dir" "$deps/$name"
    rm -rf "$deps/download-$name"
  fi
  record_source_version "$name"
}

# The Debian version of fetched sources, from their own changelog.
record_source_version() {
  local name=$1 version
  version=$(sed -n "1s/^$name (\([^)]*\)).*/\1/p" "$deps/$name/debian/changelog" 2>/dev/null || true)
  echo "${version:-unknown}" >"$deps/$name.version"
}

# The first Wine start builds its prefix (slow); do it once here, not in a test.
prepare_wine() {
  [ -d "${WINEPREFIX:-$HOME/.wine}/drive_c" ] && return 0
  echo "install-deps: preparing the Wine prefix" >&2
  WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
  wineserver --wait 2>/dev/null || true
}

main "$@"
