#!/usr/bin/env bash
# The deb-src entries install-deps.sh adds, on sample apt set-ups in a scratch
# folder (through APT_CONFIG; the machine's own configuration is not touched):
# derived from the configured entries with only the type changed, in the format
# each came in, and nothing written when source entries already exist.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=../../scripts/lib/apt_sources.sh
source "$root/scripts/lib/apt_sources.sh"
as_root() { "$@"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# set_up NAME: an empty apt configuration of its own; files are added by the case.
set_up() {
  etc="$scratch/$1/etc/apt"
  mkdir -p "$etc/sources.list.d"
  printf 'Dir::Etc "%s/";\n' "$etc" >"$scratch/$1/apt.conf"
  export APT_CONFIG="$scratch/$1/apt.conf"
}

expect_file() {
  local name=$1 file=$2 expected=$3
  if [ ! -f "$file" ]; then
    echo "FAIL $name: $file was not written"; failures=$((failures + 1)); return
  fi
  if [ "$(cat "$file")" != "$expected" ]; then
    echo "FAIL $name: $file holds"; cat "$file"; echo "--- expected"; echo "$expected"
    failures=$((failures + 1))
  fi
}

expect_written() {
  local name=$1 answer
  answer=$(ensure_source_entries 2>/dev/null)
  [ "$answer" = 1 ] || { echo "FAIL $name: answered '$answer', expected 1 (written)"; failures=$((failures + 1)); }
}

expect_nothing_written() {
  local name=$1 before answer
  before=$(ls "$etc/sources.list.d")
  answer=$(ensure_source_entries 2>/dev/null)
  [ "$answer" = 0 ] || { echo "FAIL $name: answered '$answer', expected 0"; failures=$((failures + 1)); }
  [ "$(ls "$etc/sources.list.d")" = "$before" ] || { echo "FAIL $name: a file was written"; failures=$((failures + 1)); }
}

# One-line format with options, a comment, a commented-out entry and a proxy port.
set_up one-line
cat >"$etc/sources.list" <<'LIST'
# the local proxy
deb [signed-by=/usr/share/keyrings/local.gpg arch=amd64] http://proxy.test:3142/debian bookworm main contrib
#deb http://repo.test/old bookworm main
  deb http://repo.test/debian-security bookworm-security main
LIST
expect_written one-line
expect_file one-line "$etc/sources.list.d/varnix-deb-src.list" \
  'deb-src [signed-by=/usr/share/keyrings/local.gpg arch=amd64] http://proxy.test:3142/debian bookworm main contrib
deb-src http://repo.test/debian-security bookworm-security main'
[ ! -e "$etc/sources.list.d/varnix-deb-src.sources" ] || { echo "FAIL one-line: a deb822 file too"; failures=$((failures + 1)); }
expect_nothing_written "one-line, run again"

# deb822 format: comments kept, a disabled stanza and other file names skipped.
set_up deb822
cat >"$etc/sources.list.d/local.sources" <<'SOURCES'
Types: deb
# the snapshot this machine is pinned to
URIs: http://repo.test/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/local.gpg

Types: deb
URIs: http://repo.test/disabled
Suites: bookworm
Components: main
Enabled: no
SOURCES
printf 'Types: deb\nURIs: http://repo.test/extra\nSuites: bookworm\nComponents: main\n' \
  >"$etc/sources.list.d/extra.sources"
printf 'deb http://repo.test/ignored bookworm main\n' >"$etc/sources.list.d/ignored.list.disabled"
expect_written deb822
expect_file deb822 "$etc/sources.list.d/varnix-deb-src.sources" 'Types: deb-src
URIs: http://repo.test/extra
Suites: bookworm
Components: main

Types: deb-src
# the snapshot this machine is pinned to
URIs: http://repo.test/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/local.gpg'
expect_nothing_written "deb822, run again"

# Source entries already configured, in either format: nothing is written.
set_up existing-one-line
printf 'deb http://repo.test/debian bookworm main\ndeb-src http://repo.test/debian bookworm main\n' \
  >"$etc/sources.list"
expect_nothing_written "existing one-line deb-src"

set_up existing-deb822
printf 'Types: deb deb-src\nURIs: http://repo.test/debian\nSuites: bookworm\nComponents: main\n' \
  >"$etc/sources.list.d/local.sources"
expect_nothing_written "existing deb822 deb-src"

# A disabled or commented-out source entry does not count.
set_up disabled-deb-src
printf 'deb http://repo.test/debian bookworm main\n# deb-src http://repo.test/debian bookworm main\n' \
  >"$etc/sources.list"
printf 'Types: deb-src\nURIs: http://repo.test/debian\nSuites: bookworm\nComponents: main\nEnabled: no\n' \
  >"$etc/sources.list.d/off.sources"
expect_written "disabled deb-src"
expect_file "disabled deb-src" "$etc/sources.list.d/varnix-deb-src.list" 'deb-src http://repo.test/debian bookworm main'

# No package source at all: an error that says what to do, nothing written.
set_up none
if ensure_source_entries >/dev/null 2>"$scratch/none.err"; then
  echo "FAIL none: succeeded without any package source"; failures=$((failures + 1))
fi
grep -q "set up apt first" "$scratch/none.err" || { echo "FAIL none: no advice"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then
  echo "check_apt_sources: $failures failure(s)"
  exit 1
fi
echo "check_apt_sources: all cases passed"
