#!/usr/bin/env bash
# relative_paths.sh SOURCE_DIR BUILD_DIR SOURCE_FROM_BUILD COMPILER ARGS...
#
# Runs COMPILER with every path under SOURCE_DIR or BUILD_DIR written relative to
# BUILD_DIR, where Ninja runs it (SOURCE_FROM_BUILD is SOURCE_DIR seen from there,
# e.g. ../..). clang records its whole command line in the CodeView build
# information of each object, which lld copies into the PDB; with relative paths
# that record, and so the PDB, does not depend on where the tree was checked out.
# Macro definitions (-D) keep their paths: tests read files through them from
# folders of their own.
set -euo pipefail
source_dir=$1 build_dir=$2 source_from_build=$3
shift 3
arguments=()
for argument in "$@"; do
  if [[ $argument == -D* ]]; then
    arguments+=("$argument")
    continue
  fi
  argument=${argument//"$build_dir/"/}
  argument=${argument//"$build_dir"/.}
  argument=${argument//"$source_dir/"/"$source_from_build/"}
  argument=${argument//"$source_dir"/"$source_from_build"}
  arguments+=("$argument")
done
exec "${arguments[@]}"
