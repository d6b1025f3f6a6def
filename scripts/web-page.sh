#!/usr/bin/env bash
# Builds the preset checker as a web page (the web preset, Debian's emscripten)
# and prints the file to open in a browser; with --serve, serves it on
# 127.0.0.1 instead, for browsers that refuse a page's worker from file://.
# Installs what is missing (Debian 12, as root) only when the build needs it, so
# a second run on a built tree needs neither root nor the network.
#
#   bash scripts/web-page.sh             build, then print file:///.../build/web/page/index.html
#   bash scripts/web-page.sh --serve     build, then serve it on http://127.0.0.1:8000/ (PORT=...)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
page="$root/build/web/page"

case "${1:-}" in
  ""|--serve) ;;
  -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
  *) echo "web-page: unknown option '$1'; try --help" >&2; exit 2 ;;
esac

if ! command -v emcc >/dev/null || ! command -v node >/dev/null || ! command -v cmake >/dev/null ||
   ! command -v ninja >/dev/null || [ ! -d web/node_modules ] || [ ! -f .deps/pugixml/src/pugixml.cpp ]; then
  echo "web-page: installing what the build needs (scripts/install-deps.sh --web)" >&2
  bash scripts/install-deps.sh --web
fi
echo "web-page: building the page (a first build takes about a minute)" >&2
# shellcheck source=lib/web_page.sh
source scripts/lib/web_page.sh
build_web_page >/dev/null

if [ "${1:-}" = --serve ]; then
  port=${PORT:-8000}
  echo "Open http://127.0.0.1:$port/ (Ctrl-C stops the server; the page sends nothing to it but its own files' requests)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
fi
# A file: URL, so that a folder name with a space or a non-ASCII letter opens too.
echo "Open $(node -e 'console.log(require("url").pathToFileURL(process.argv[1]).href)' "$page/index.html")"
