# Sourced by the MSVC-ABI checks: sets `clang` and the array `msvc_flags`, the
# compiler flags for C++17 on i686-pc-windows-msvc.
#
# No MSVC standard library is at hand, so the standard headers come from the
# mingw-w64 libstdc++. Those read a few atomic macros that clang predefines for
# every target but MSVC; they are taken from clang's own i686 Windows GNU target.
# CLANGXX, MINGW_GCC_DIR and MINGW_SYSROOT name other tools and folders.
clang=${CLANGXX:-$(command -v clang++-14 || command -v clang++ || echo clang++)}
gcc_dir=${MINGW_GCC_DIR:-$(ls -d /usr/lib/gcc/i686-w64-mingw32/*-posix 2>/dev/null | sort -V | tail -n 1)}
mingw_include=${MINGW_INCLUDE:-${MINGW_SYSROOT:-/usr/i686-w64-mingw32}/include}
if [ ! -d "$gcc_dir/include/c++" ]; then
  echo "no mingw-w64 libstdc++ headers under /usr/lib/gcc/i686-w64-mingw32 (install g++-mingw-w64-i686-posix)" >&2
  exit 2
fi
mapfile -t msvc_atomics < <("$clang" --target=i686-w64-windows-gnu -dM -E -x c++ /dev/null |
                            sed -nE 's/^#define (__GCC_ATOMIC_[A-Z0-9_]+) (.*)$/-D\1=\2/p')
msvc_flags=(--target=i686-pc-windows-msvc -std=c++17 -Wall -Wextra -pedantic -Werror
            -nostdinc++ "${msvc_atomics[@]}"
            -isystem "$gcc_dir/include/c++" -isystem "$gcc_dir/include/c++/i686-w64-mingw32" -isystem "$mingw_include")
