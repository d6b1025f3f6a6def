# Source entries (deb-src) for apt, derived from the package sources this machine
# is already configured with, so the mirror, proxy or local repository it uses is
# kept. Sourced by scripts/install-deps.sh; tests/deps checks it on sample setups.
#
#   ensure_source_entries    prints 1 when it wrote entries, 0 when it wrote nothing

# The configured source files, from apt's own configuration (APT_CONFIG honoured).
apt_source_files() {
  local SOURCELIST SOURCEPARTS
  eval "$(apt-config shell SOURCELIST Dir::Etc::sourcelist/f SOURCEPARTS Dir::Etc::sourceparts/d)"
  [ -f "$SOURCELIST" ] && echo "$SOURCELIST"
  if [ -d "$SOURCEPARTS" ]; then
    find "$SOURCEPARTS" -maxdepth 1 -type f \( -name '*.list' -o -name '*.sources' \) | LC_ALL=C sort
  fi
}

apt_source_parts_dir() {
  local SOURCEPARTS
  eval "$(apt-config shell SOURCEPARTS Dir::Etc::sourceparts/d)"
  echo "$SOURCEPARTS"
}

# One-line format: every enabled line of the given type, with the type changed to
# deb-src when `derive` is set.
one_line_entries() {
  local type=$1 derive=$2 file=$3
  awk -v type="$type" -v derive="$derive" '
    $1 == type {
      if (derive) sub(/^[ \t]*deb/, "deb-src")
      print
    }' "$file"
}

# deb822 format: every enabled stanza whose Types include the given type; with
# `derive` set, printed with "Types: deb-src" and every other line as it is.
deb822_entries() {
  local type=$1 derive=$2 file=$3
  awk -v type="$type" -v derive="$derive" '
    function flush() {
      if (n && has_type && !disabled) {
        for (i = 1; i <= n; i++) print (derive && i == types_line) ? "Types: deb-src" : lines[i]
        print ""
      }
      n = 0; has_type = 0; disabled = 0; types_line = 0
    }
    /^[ \t]*$/ { flush(); next }
    {
      lines[++n] = $0
      field = tolower($1)
      if (field == "types:") {
        types_line = n
        for (i = 2; i <= NF; i++) if ($i == type) has_type = 1
      } else if (field == "enabled:" && tolower($2) == "no") {
        disabled = 1
      }
    }
    END { flush() }' "$file"
}

# Entries of `type` in every configured file, of one format: "one-line" or "deb822".
configured_entries() {
  local type=$1 format=$2 derive=${3:-} file
  while IFS= read -r file; do
    case "$file" in
      *.sources) [ "$format" = deb822 ] && deb822_entries "$type" "$derive" "$file" ;;
      *) [ "$format" = one-line ] && one_line_entries "$type" "$derive" "$file" ;;
    esac
  done < <(apt_source_files)
  return 0
}

has_source_entries() {
  [ -n "$(configured_entries deb-src one-line)$(configured_entries deb-src deb822)" ]
}

# Writes one file per format in use, beside the machine's own source files.
ensure_source_entries() {
  if has_source_entries; then
    echo 0
    return 0
  fi
  local parts one_line deb822
  parts=$(apt_source_parts_dir)
  one_line=$(configured_entries deb one-line derive)
  deb822=$(configured_entries deb deb822 derive)
  if [ -z "$one_line$deb822" ]; then
    echo "install-deps: apt has no package source configured; set up apt first (see sources.list(5))" >&2
    return 1
  fi
  if [ -n "$one_line" ]; then
    printf '%s\n' "$one_line" | as_root tee "${parts}varnix-deb-src.list" >/dev/null
  fi
  if [ -n "$deb822" ]; then
    printf '%s\n' "$deb822" | as_root tee "${parts}varnix-deb-src.sources" >/dev/null
  fi
  echo "install-deps: added source entries for the configured package sources in ${parts}" >&2
  echo 1
}
