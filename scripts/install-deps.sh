#!/usr/bin/env bash
# Installs everything the two builds and their tests need on Debian 12, as root.
# Safe to run again: it installs only what is missing and fetches pugixml's
# sources (for the Windows cross build) only once, into .deps/ (never committed),
# recording their version in .deps/pugixml.version.
#
# apt is used as the machine is set up: source entries, needed for the pugixml
# sources, are derived from the configured package sources when none exist.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$root/.deps"
# shellcheck source=lib/apt_sources.sh
source "$root/scripts/lib/apt_sources.sh"

packages=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  clang lld libclang-rt-14-dev libfuzzer-14-dev
  libpugixml-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  valgrind libxml2-utils python3 nlohmann-json3-dev
  gcc-mingw-w64-i686-posix g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine32:i386 zip
)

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
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
    changed=1
  fi
  local wrote
  wrote=$(ensure_source_entries) || exit 1
  [ "$wrote" = 1 ] && changed=1
  echo $changed
}

main() {
  local changed missing
  changed=$(ensure_apt_sources)
  missing=$(missing_packages)
  if [ -n "$missing" ] || [ "$changed" = 1 ] || [ ! -d "$deps/pugixml" ]; then
    echo "install-deps: updating the package lists" >&2
    as_root apt-get update -qq
  fi
  if [ -n "$missing" ]; then
    echo "install-deps: installing $(echo $missing | tr '\n' ' ')" >&2
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends $missing
  fi
  fetch_pugixml_sources
  prepare_wine
}

# The cross build compiles pugixml from Debian's own source package, of the same
# version as the installed libpugixml-dev where the package sources still have it,
# so that both targets parse alike (the Windows build compares the two versions).
fetch_pugixml_sources() {
  if [ ! -f "$deps/pugixml/src/pugixml.cpp" ]; then
    local native
    native=$(dpkg-query -W -f='${source:Version}' libpugixml-dev)
    echo "install-deps: fetching pugixml $native sources from Debian's source package" >&2
    rm -rf "$deps/download"
    mkdir -p "$deps/download"
    if ! (cd "$deps/download" && apt-get source -qq "pugixml=$native" >/dev/null); then
      echo "install-deps: WARNING: the package sources no longer hold pugixml $native, the version of" \
           "libpugixml-dev; fetching the current one (the Windows build will say how they differ)" >&2
      (cd "$deps/download" && apt-get source -qq pugixml >/dev/null)
    fi
    local dir
    dir=$(find "$deps/download" -maxdepth 1 -mindepth 1 -type d -name 'pugixml-*' | head -n 1)
    [ -n "$dir" ] || { echo "install-deps: apt-get source pugixml gave no source tree" >&2; exit 1; }
    rm -rf "$deps/pugixml"
    mv "$dir" "$deps/pugixml"
    rm -rf "$deps/download"
  fi
  record_pugixml_version
}

# The Debian version of the fetched sources, from their own changelog.
record_pugixml_version() {
  local version
  version=$(sed -n '1s/^pugixml (\([^)]*\)).*/\1/p' "$deps/pugixml/debian/changelog" 2>/dev/null || true)
  [ -n "$version" ] || version=unknown
  echo "$version" >"$deps/pugixml.version"
}

# The first Wine start builds its prefix (slow); do it once here, not in a test.
prepare_wine() {
  [ -d "${WINEPREFIX:-$HOME/.wine}/drive_c" ] && return 0
  echo "install-deps: preparing the Wine prefix" >&2
  WINEDEBUG=-all wineboot --init >/dev/null 2>&1 || true
  wineserver --wait 2>/dev/null || true
}

main "$@"
