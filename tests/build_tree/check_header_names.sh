#!/usr/bin/env bash
# Every header of the project has a name of its own, so that an include names one
# file whichever include paths a target has. The host-SDK fixture is left out: its
# headers (sdk/, sdk_full/) are a host's own Kestrin SDK and carry the SDK's
# names on purpose.
#
#   check_header_names.sh SOURCE_DIR
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: check_header_names.sh SOURCE_DIR" >&2; exit 2; }
repeated=$(git -C "$1" ls-files --cached --others --exclude-standard '*.h' '*.hpp' |
  grep -vE '^tests/package/fixtures/sdk_host/sdk[^/]*/' |
  awk -F/ '{ print $NF "\t" $0 }' | sort |
  awk -F'\t' '{ count[$1]++; paths[$1] = paths[$1] "  " $2 "\n" } END { for (n in count) if (count[n] > 1) printf "%s", paths[n] }')
if [ -n "$repeated" ]; then
  printf 'headers with the same name (rename one of each group):\n%s' "$repeated" >&2
  exit 1
fi
