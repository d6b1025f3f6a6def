# shellcheck shell=bash
# The web page as the web preset builds it into build/web/page (Debian's
# emscripten), for the steps that test, install or pack it: its npm packages
# from web/package-lock.json when they are missing, then the build, which
# changes nothing when the page is current (a second call costs about a
# second). Sourced by scripts run from the project's root.
#
#   build_web_page [JOBS]
build_web_page() {
  export NODE_PATH=/usr/share/nodejs
  if [ ! -d web/node_modules ]; then
    echo "web page: its packages are missing: installing them from web/package-lock.json"
    npm ci --prefix web --no-audit --no-fund --silent
  fi
  cmake --preset web >/dev/null
  cmake --build --preset web -j "${1:-$(nproc 2>/dev/null || echo 2)}"
}
