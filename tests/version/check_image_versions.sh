#!/usr/bin/env bash
# The PE image version (MajorImageVersion.MinorImageVersion) of each binary is
# the project's major.minor.
#
#   check_image_versions.sh OBJDUMP MAJOR.MINOR FILE...
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: check_image_versions.sh OBJDUMP MAJOR.MINOR FILE..." >&2; exit 2; }
objdump=$1 want=$2
shift 2
failures=0
for file in "$@"; do
  got=$("$objdump" -p "$file" | awk '$1 == "MajorImageVersion" {major = $2} $1 == "MinorImageVersion" {minor = $2}
                                     END {print major "." minor}')
  if [ "$got" = "$want" ]; then
    echo "$(basename "$file"): image version $got"
  else
    echo "FAIL $(basename "$file"): image version $got, the project's is $want" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ]
