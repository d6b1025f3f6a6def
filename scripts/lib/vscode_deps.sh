# VS Code in a browser (code-server, from npm) for the extension's tests, into
# .deps/code-server, sourced by scripts/install-deps.sh. Its own install scripts
# download prebuilt binaries, which cannot be fetched here, so it is installed
# with scripts off and its native modules are compiled from their sources (with
# Debian's libkrb5-dev, libx11-dev, libxkbfile-dev, libsecret-1-dev and
# pkg-config); its file search runs Debian's ripgrep.
#
# The version follows the machine's Node.js: code-server runs on the Node.js
# major version it was made for.
code_server_version_for_node() {
  case "$(node --version 2>/dev/null | sed -E 's/^v([0-9]+).*/\1/')" in
    20) echo 4.100.3 ;;
    22) echo 4.117.0 ;;
    *) echo "" ;;
  esac
}

install_code_server() {
  local version dir="$deps/code-server"
  ensure_npm
  version=$(code_server_version_for_node)
  if [ -z "$version" ]; then
    echo "install-deps: WARNING: no code-server version is known for Node.js $(node --version 2>/dev/null);" \
         "the extension's tests in VS Code will be skipped" >&2
    return 0
  fi
  local stamp="$version $(command -v rg)"
  if [ "$(cat "$dir.version" 2>/dev/null)" = "$stamp" ] &&
     [ -f "$dir/node_modules/code-server/out/node/entry.js" ]; then
    return 0
  fi
  echo "install-deps: installing code-server $version (VS Code in a browser, for the extension's tests)" >&2
  rm -rf "$dir" "$dir.version"
  mkdir -p "$dir"
  local quiet=(--no-audit --no-fund --loglevel=error)
  npm install "${quiet[@]}" --ignore-scripts --prefix "$dir" "code-server@$version" >/dev/null
  local top="$dir/node_modules/code-server"
  local vscode="$top/lib/vscode"
  (cd "$vscode" && npm install "${quiet[@]}" --omit=dev --ignore-scripts >/dev/null)
  mkdir -p "$vscode/node_modules/@vscode/ripgrep/bin"
  ln -sf "$(command -v rg)" "$vscode/node_modules/@vscode/ripgrep/bin/rg"
  (cd "$vscode" && npm_config_yes=true npm rebuild "${quiet[@]}" kerberos node-pty @vscode/spdlog native-watchdog \
     @parcel/watcher @vscode/deviceid @vscode/windows-registry >/dev/null)
  ln -sfn node_modules "$vscode/node_modules.asar"
  (cd "$vscode/extensions" && npm install "${quiet[@]}" --omit=dev --ignore-scripts >/dev/null)
  # argon2 (the password hashing of the server, loaded even without one) is hoisted to the top.
  (cd "$dir" && npm_config_yes=true npm rebuild "${quiet[@]}" argon2 >/dev/null)
  echo "$stamp" >"$dir.version"
}

# The VS Code extension's npm packages (editors/vscode/package-lock.json: the
# language client it bundles, TypeScript, esbuild, vsce, and puppeteer-core for
# its tests) into .deps/vscode-extension, again only when the lock file changed.
install_vscode_extension_packages() {
  local dir="$deps/vscode-extension" source="$root/editors/vscode"
  local stamp
  stamp=$(cat "$source/package.json" "$source/package-lock.json" | sha256sum | cut -d' ' -f1)
  if [ "$(cat "$dir.version" 2>/dev/null)" = "$stamp" ] && [ -x "$dir/node_modules/.bin/vsce" ]; then return 0; fi
  ensure_npm
  echo "install-deps: installing the VS Code extension's npm packages" >&2
  rm -rf "$dir" "$dir.version"
  mkdir -p "$dir"
  cp "$source/package.json" "$source/package-lock.json" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  echo "$stamp" >"$dir.version"
}
