#!/usr/bin/env bash
# The Linux library carries the full version in its file name and the major
# version in its soname, and the unversioned name links to it.
#
#   check_soname.sh READELF LIBRARY VERSION MAJOR
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: check_soname.sh READELF LIBRARY VERSION MAJOR" >&2; exit 2; }
readelf=$1 library=$2 version=$3 major=$4
name=$(basename "$library")
[ "$name" = "libvarnix.so.$version" ] || { echo "FAIL: the library is $name, not libvarnix.so.$version" >&2; exit 1; }
soname=$("$readelf" -d "$library" | sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p')
[ "$soname" = "libvarnix.so.$major" ] || { echo "FAIL: the soname is '$soname', not libvarnix.so.$major" >&2; exit 1; }
dir=$(dirname "$library")
for link in "libvarnix.so.$major" libvarnix.so; do
  [ "$(readlink -f "$dir/$link")" = "$(readlink -f "$library")" ] ||
    { echo "FAIL: $link does not lead to $name" >&2; exit 1; }
done
echo "$name: soname $soname"
