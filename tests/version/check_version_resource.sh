#!/usr/bin/env bash
# Runs file_version on the binaries with what the build says about its sources
# (its ProductVersion and Comments, as cmake/tools/source_state.cmake last wrote
# them), so the test follows a tree that changed since it was configured.
#
#   check_version_resource.sh SUMMARY FILE_VERSION VERSION IMAGE...
set -euo pipefail
[ $# -ge 4 ] || { echo "usage: check_version_resource.sh SUMMARY FILE_VERSION VERSION IMAGE..." >&2; exit 2; }
summary=$1 program=$2 version=$3
shift 3
{ read -r product_version; read -r comments; } < "$summary"
exec "${WINE:-wine}" "$program" "$version" "$product_version" "$comments" "$@"
