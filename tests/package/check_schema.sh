#!/usr/bin/env bash
# Validates every example collection against the schema, and shows why the schema
# is worth running: a file with a misspelt parameter is rejected by it, while the
# library loads the same file without complaint and drops the parameter.
#
#   check_schema.sh SCHEMA EXAMPLES_DIR MISSPELT_FILE HOST_COMMAND...
#
# HOST_COMMAND runs the example host (varnix-host FILE), e.g. `wine varnix-host.exe`.
set -euo pipefail

[ $# -ge 4 ] || { echo "usage: check_schema.sh SCHEMA EXAMPLES_DIR MISSPELT_FILE HOST_COMMAND..." >&2; exit 2; }
schema=$1 examples=$2 misspelt=$3
shift 3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

shopt -s nullglob
files=("$examples"/*.xml)
[ ${#files[@]} -gt 0 ] || fail "no example collections in $examples"
for file in "${files[@]}"; do
  xmllint --noout --schema "$schema" "$file" || fail "$file does not follow the schema"
done

if xmllint --noout --schema "$schema" "$misspelt" 2>/dev/null; then
  fail "the schema accepts $misspelt"
fi
if output=$("$@" "$misspelt"); then
  output=$(printf '%s\n' "$output" | tr -d '\r')
  printf '%s\n' "$output" | grep -q 'video.Codec = 2' || fail "the host did not list the preset of $misspelt: $output"
  if printf '%s\n' "$output" | grep -qi 'bitrate'; then fail "the misspelt bit rate was stored: $output"; fi
else
  fail "the library did not load $misspelt"
fi

[ "$failures" -eq 0 ] || exit 1
echo "check_schema: ${#files[@]} example(s) valid; the misspelt parameter is caught only by the schema"
