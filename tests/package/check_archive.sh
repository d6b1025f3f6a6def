#!/usr/bin/env bash
# Checks the Windows release archive: every file a host needs is in it and bin/
# holds varnix.dll alone (the stand-in kestrin.dll lives in tools/, with its
# note); varnix.dll exports exactly its three functions and imports nothing but
# Windows' own DLLs and kestrin.dll's two services, and both import libraries
# resolve those names; the notices name what the binaries contain; every link
# of the shipped documents works from where the document lies; and symbols/ is
# a symbol store (<name>.pdb/<GUID><age>/<name>.pdb) holding the PDB of each
# binary, one per name, and varnix.dll's resolves an address inside
# loadPresetCollection to its function, file and line.
#
#   check_archive.sh [--inspect] [--vscode] [--web] ARCHIVE.zip
#     --inspect   varnix-inspect.exe was built, so the archive must carry it
#     --vscode    the VS Code extension was made, so the archive must carry it,
#                 with the archive's own Windows tools inside
#     --web       the build installs the web page, so the archive must carry it
#                 in share/varnix/web, the archive's README linking it
set -euo pipefail

usage() { echo "usage: check_archive.sh [--inspect] [--vscode] [--web] ARCHIVE.zip" >&2; exit 2; }
expect_inspect=0
expect_vscode=0
expect_web=0
while [ $# -gt 1 ]; do
  case $1 in
    --inspect) expect_inspect=1; shift ;;
    --vscode) expect_vscode=1; shift ;;
    --web) expect_web=1; shift ;;
    *) usage ;;
  esac
done
[ $# -eq 1 ] || usage
archive=$1
[ -f "$archive" ] || { echo "check_archive: no archive at $archive (build it with --target package)" >&2; exit 2; }

objdump=${OBJDUMP:-i686-w64-mingw32-objdump}
nm=${NM:-i686-w64-mingw32-nm}
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# cmake -E tar reads zip archives, so no unzip is needed.
archive=$(realpath "$archive")
(cd "$work" && cmake -E tar xf "$archive")
top=$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)
[ -n "$top" ] || { echo "FAIL: the archive has no top-level folder" >&2; exit 1; }

required=(
  README.md LICENSE THIRD-PARTY-NOTICES.txt CHANGELOG.md
  bin/varnix.dll
  tools/kestrin.dll tools/README.txt
  cmake/toolchain-mingw-i686.cmake
  lib/varnix.def lib/libvarnix.dll.a lib/varnix.lib
  lib/kestrin.def lib/libkestrin.dll.a lib/kestrin.lib
  lib/cmake/varnix/varnixConfig.cmake lib/cmake/varnix/varnixConfigVersion.cmake lib/cmake/varnix/varnixTargets.cmake
  include/varnix/varnix.h include/varnix/preset.h include/varnix/preset_collection.h
  include/varnix/records.h include/varnix/result.h include/varnix/version.h
  include/varnix/kestrin/platform.h include/varnix/kestrin/object.h include/varnix/kestrin/object_ptr.h
  include/varnix/kestrin/dictionary.h include/varnix/kestrin/logger.h include/varnix/kestrin/services.h
  include/varnix-standin/kestrin_standin/standin.h
  examples/presets.xml examples/host/CMakeLists.txt examples/host/main.cpp
  examples/msvc-host/main.cpp examples/msvc-host/README.md
  docs/host-guide.md docs/preset-format.md docs/preset-collection.xsd docs/inspect.md docs/editors.md
  docs/images/web-page.png
)
[ "$expect_inspect" = 1 ] && required+=(tools/varnix-inspect.exe tools/varnix-language-server.exe docs/preset-collection.rnc)
[ "$expect_web" = 1 ] && required+=(share/varnix/web/index.html share/varnix/web/varnix-page.js
                                    share/varnix/web/style.css share/varnix/web/guide.html
                                    share/varnix/web/THIRD-PARTY-NOTICES.txt)
for file in "${required[@]}"; do
  [ -s "$top/$file" ] || fail "missing from the archive: $file"
done

# The symbol store: each binary's PDB where a debugger looks it up by the
# binary's identity, and nothing else.
pdb_identity=${VARNIX_SOURCE_DIR:-$(dirname "${BASH_SOURCE[0]}")/../..}/cmake/tools/pdb_identity.py
expected_symbols=
for binary in bin/varnix.dll tools/kestrin.dll tools/varnix-inspect.exe tools/varnix-language-server.exe; do
  [ -f "$top/$binary" ] || continue
  name=$(basename "${binary%.*}").pdb
  entry="symbols/$name/$(python3 "$pdb_identity" show "$top/$binary")/$name"
  [ -s "$top/$entry" ] || fail "the symbol store lacks $entry, the PDB of $binary"
  expected_symbols+="$entry "
done
stored=$(cd "$top" && find symbols -type f | sort | tr '\n' ' ')
[ "$stored" = "$(echo "$expected_symbols" | tr ' ' '\n' | sed '/^$/d' | sort | tr '\n' ' ')" ] ||
  fail "symbols/ should hold $expected_symbols; it holds: $stored"

# What a host copies into its own folders: bin/ is varnix.dll and nothing else.
bin_files=$(cd "$top/bin" && find . -mindepth 1 | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$bin_files" = "varnix.dll " ] || fail "bin/ must hold varnix.dll only; it holds: $bin_files"
if [ -f "$top/tools/README.txt" ]; then
  grep -q "NEVER copy this kestrin.dll" "$top/tools/README.txt" ||
    fail "tools/README.txt does not warn against replacing the host's kestrin.dll"
fi

# The notices: nothing left undetermined, and the pugixml version is the one
# compiled (its header is not shipped, so the notice names the number that
# pugixml.hpp of the build held; PUGIXML_HEADER gives it).
if [ -f "$top/THIRD-PARTY-NOTICES.txt" ]; then
  notices="$top/THIRD-PARTY-NOTICES.txt"
  ! grep -q "UNDETERMINED" "$notices" || fail "THIRD-PARTY-NOTICES.txt has undetermined entries: $(grep -m 3 UNDETERMINED "$notices")"
  for part in "pugixml" "GCC RUNTIME LIBRARY EXCEPTION" "GNU GENERAL PUBLIC LICENSE" "crtbegin.o and crtend.o" \
              "Hewlett-Packard Company" "Silicon Graphics Computer Systems" "ZPL-2.1" "nlohmann-json"; do
    grep -q "$part" "$notices" || fail "THIRD-PARTY-NOTICES.txt does not cover $part"
  done
  # Every binary of the archive is named where the notices list what they contain.
  for binary in $(cd "$top" && find bin tools -name '*.dll' -o -name '*.exe' | xargs -n 1 basename | sort); do
    grep -q "$binary" "$notices" || fail "THIRD-PARTY-NOTICES.txt does not name $binary"
  done
  # libgcc is GCC's C compiler's, not g++'s, package; the package's tools and
  # headers of other APIs are not linked, and their licences do not apply.
  grep -qE "libgcc, libgcc_eh and the start-up objects crtbegin.o and crtend.o$" "$notices" &&
    grep -A1 "crtbegin.o and crtend.o$" "$notices" | grep -q "(Debian package gcc-" ||
    fail "THIRD-PARTY-NOTICES.txt does not credit libgcc to its gcc-mingw-w64 package"
  ! grep -qE "^Files: (mingw-w64-tools|mingw-w64-headers/include|debian)/" "$notices" ||
    fail "THIRD-PARTY-NOTICES.txt quotes copyright paragraphs of what is not linked (the package's tools or headers)"
  if [ -n "${PUGIXML_HEADER:-}" ]; then
    number=$(sed -nE 's/^#[[:space:]]*define PUGIXML_VERSION ([0-9]+).*/\1/p' "$PUGIXML_HEADER")
    version="$((number / 1000)).$(((number % 1000) / 10))"
    [ $((number % 10)) -eq 0 ] || version="$version.$((number % 10))"
    grep -q "^- pugixml $version " "$notices" || fail "THIRD-PARTY-NOTICES.txt does not name pugixml $version, the version built"
  fi
fi
grep -q "The Varnix authors" "$top/LICENSE" 2>/dev/null || fail "LICENSE does not name The Varnix authors"

if [ "$expect_web" = 1 ] && [ -f "$top/README.md" ]; then
  grep -qF '(share/varnix/web/index.html)' "$top/README.md" || fail "README.md does not link the web page, share/varnix/web/index.html"
fi
# The page's own notices: what its script bundles and its module compiles in.
web_notices="$top/share/varnix/web/THIRD-PARTY-NOTICES.txt"
if [ "$expect_web" = 1 ] && [ -f "$web_notices" ]; then
  ! grep -q "UNDETERMINED" "$web_notices" ||
    fail "share/varnix/web/THIRD-PARTY-NOTICES.txt has undetermined entries: $(grep -m 3 UNDETERMINED "$web_notices")"
  for part in "- @codemirror/view " "- pugixml " "- nlohmann-json " "system/lib/libc/musl/" "system/lib/libcxx/"; do
    grep -qF -- "$part" "$web_notices" || fail "share/varnix/web/THIRD-PARTY-NOTICES.txt does not cover $part"
  done
fi

# Links of the shipped documents, from where each lies in the archive.
python3 "$(dirname "${BASH_SOURCE[0]}")/check_links.py" "$top" || fail "a link of a shipped document is broken (above)"

# Every header must be self-contained: a header in the archive may include only
# standard headers and other headers in the archive.
while IFS= read -r include; do
  [ -f "$top/include/$include" ] || fail "a public header includes \"$include\", which the archive lacks"
done < <(grep -rhoE '#include "[^"]+"' "$top/include" | sed -E 's/#include "(.*)"/\1/' | sort -u)

# The names in an objdump -p export table, one per line.
exports_of() {
  "$objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -nE 's/^[[:space:]]*\[[[:space:]]*[0-9]+\] ([^[:space:]]+)$/\1/p' | sort
}
# "dll:function" for every import of a PE file, DLL names lowered.
imports_of() {
  "$objdump" -p "$1" | awk '
    /DLL Name:/ { dll = tolower($3); next }
    /^[ \t]*$/ { dll = ""; next }
    dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && NF == 3 { print dll ":" $3 }' | sort -u
}

dll="$top/bin/varnix.dll"
if [ -f "$dll" ]; then
  want=$'createPreset\nloadPresetCollection\nsavePresetCollection'
  got=$(exports_of "$dll")
  [ "$got" = "$want" ] || fail "varnix.dll must export exactly createPreset, loadPresetCollection, savePresetCollection; it exports: $(echo $got)"

  imports=$(imports_of "$dll")
  dlls=$(echo "$imports" | cut -d: -f1 | sort -u)
  for name in $dlls; do
    case $name in
      kernel32.dll | msvcrt.dll | kestrin.dll) ;;
      *) fail "varnix.dll imports from $name; it may need only Windows' DLLs and kestrin.dll" ;;
    esac
  done
  from_kestrin=$(echo "$imports" | sed -n 's/^kestrin\.dll://p' | sort | tr '\n' ' ')
  [ "$from_kestrin" = "createDictionary createLogger " ] ||
    fail "varnix.dll must import exactly createDictionary and createLogger from kestrin.dll; it imports: $from_kestrin"
fi

kestrin="$top/tools/kestrin.dll"
if [ -f "$kestrin" ] && [ -f "$top/lib/kestrin.def" ]; then
  want=$(sed -n '/^EXPORTS/,$p' "$top/lib/kestrin.def" | tail -n +2 | awk '{print $1}' | sort)
  [ "$(exports_of "$kestrin")" = "$want" ] || fail "kestrin.dll's exports differ from kestrin.def"
fi

# Nothing in the public headers is declared but not linkable.
if [ -f "$dll" ] && [ -f "$kestrin" ]; then
  { exports_of "$dll"; exports_of "$kestrin"; } > "$work/exports.txt"
  python3 "$(dirname "${BASH_SOURCE[0]}")/check_linkable.py" "$top/include" "$work/exports.txt" ||
    fail "the public headers declare what the DLLs do not provide (above)"
fi

# Import libraries: the MinGW one and the MSVC one both define the cdecl link
# names (_name and __imp__name on 32-bit x86) for every export of the .def.
for lib in libvarnix.dll.a varnix.lib; do
  [ -f "$top/lib/$lib" ] || continue
  symbols=$("$nm" "$top/lib/$lib" 2>/dev/null | awk '$2 == "T" || $2 == "I" {print $3}')
  for name in createPreset loadPresetCollection savePresetCollection; do
    echo "$symbols" | grep -qx "_$name" || fail "$lib does not define _$name"
    echo "$symbols" | grep -qx "__imp__$name" || fail "$lib does not define __imp__$name"
  done
done

# The VS Code extension at the top, bundling the very tools of tools/ and a
# Linux build of the server.
if [ "$expect_vscode" = 1 ]; then
  vsix=$(find "$top" -maxdepth 1 -name 'varnix-presets-*.vsix' | head -n 1)
  if [ -z "$vsix" ]; then
    fail "missing from the archive: the VS Code extension varnix-presets-<version>.vsix"
  else
    python3 - "$vsix" "$top/tools" <<'PY' || fail "$(basename "$vsix") does not bundle the archive's tools (above)"
import os, sys, zipfile
vsix, tools = sys.argv[1:]
package = zipfile.ZipFile(vsix)
names = set(package.namelist())
problems = []
for name in ['varnix-language-server.exe', 'varnix-inspect.exe', 'kestrin.dll']:
    entry = 'extension/server/win32/' + name
    if entry not in names:
        problems.append(f'it lacks {entry}')
    elif package.read(entry) != open(os.path.join(tools, name), 'rb').read():
        problems.append(f'{entry} is not tools/{name}')
for entry in ['extension/package.json', 'extension/dist/extension.js', 'extension/LICENSE.txt',
              'extension/server/linux-x64/bin/varnix-language-server', 'extension/server/linux-x64/lib/libkestrin.so',
              'extension/schema/preset-collection.xsd']:
    if entry not in names:
        problems.append(f'it lacks {entry}')
for problem in problems:
    print(f'{os.path.basename(vsix)}: {problem}', file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  fi
fi

# varnix.dll's PDB in the store belongs to it (the GUID and age of the DLL's
# CodeView record) and resolves an address inside loadPresetCollection.
varnix_pdb=$(find "$top/symbols/varnix.pdb" -name varnix.pdb -type f 2>/dev/null | head -n 1)
if [ -f "$dll" ] && [ -n "$varnix_pdb" ]; then
  bash "$(dirname "${BASH_SOURCE[0]}")/check_symbols.sh" "$dll" "$varnix_pdb" ${VARNIX_SOURCE_DIR:+"$VARNIX_SOURCE_DIR"} ||
    fail "symbols/varnix.pdb/ does not symbolise varnix.dll (above)"
fi

if [ "$failures" -gt 0 ]; then
  echo "check_archive: $failures problem(s) in $archive" >&2
  exit 1
fi
echo "check_archive: $archive is complete"
