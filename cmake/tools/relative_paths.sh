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
#
# Each argument is read once, from left to right: where one of the two folders
# starts (and ends at "/", "," or the end of the argument), it is replaced, the
# longer one where both match, and the reading goes on after it, never inside
# what was written. So a build folder inside the tree, one beside it, and one
# from which the tree is ../../home/u/src/varnix all come out right.
set -euo pipefail
source_dir=${1%/} build_dir=${2%/} source_from_build=$3
shift 3

# The longer folder first: where both start at the same place, it is the one meant.
folders=("$source_dir" "$build_dir") replacements=("$source_from_build" .)
if [ ${#build_dir} -gt ${#source_dir} ]; then
  folders=("$build_dir" "$source_dir") replacements=(. "$source_from_build")
fi

# first_at TEXT FOLDER: sets $at to where FOLDER first appears in TEXT as a whole
# path (followed by "/", "," or nothing), or -1.
first_at() {
  local text=$1 folder=$2 offset=0 head after
  while [[ $text == *"$folder"* ]]; do
    head=${text%%"$folder"*}
    after=${text:${#head}+${#folder}}
    if [[ -z $after || $after == /* || $after == ,* ]]; then
      at=$((offset + ${#head}))
      return
    fi
    offset=$((offset + ${#head} + 1))
    text=${text:${#head}+1}
  done
  at=-1
}

# relative ARGUMENT: sets $relative to ARGUMENT with both folders replaced.
relative() {
  local rest=$1 written='' i best best_at at replacement
  while :; do
    best=-1 best_at=-1
    for i in 0 1; do
      first_at "$rest" "${folders[i]}"
      if [ "$at" -ge 0 ] && { [ "$best_at" -lt 0 ] || [ "$at" -lt "$best_at" ]; }; then
        best=$i best_at=$at
      fi
    done
    if [ "$best" -lt 0 ]; then
      relative=$written$rest
      return
    fi
    written+=${rest:0:best_at}
    rest=${rest:best_at+${#folders[best]}}
    replacement=${replacements[best]}
    # The build folder's own files are named without "./" in front.
    if [ "$replacement" = . ] && [[ $rest == /* ]]; then
      rest=${rest:1}
    else
      written+=$replacement
    fi
  done
}

arguments=()
for argument in "$@"; do
  if [[ $argument == -D* ]]; then
    arguments+=("$argument")
    continue
  fi
  relative "$argument"
  arguments+=("$relative")
done
exec "${arguments[@]}"
