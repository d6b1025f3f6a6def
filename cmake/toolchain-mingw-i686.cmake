# Cross build for 32-bit Windows with Debian's mingw-w64 posix-thread g++: the
# toolchain a host may use to build against the package (the project's own
# `windows` preset uses clang and lld instead, for the PDBs:
# toolchain-clang-mingw-i686.cmake; both make the same binary interface). Every
# binary links its compiler runtime statically, so the DLLs need nothing but each
# other and Windows' own DLLs.
#
# Found, and overridable on the command line: VARNIX_MINGW_SYSROOT (the mingw-w64
# headers and libraries, /usr/i686-w64-mingw32) and the tools below.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(varnix_triple i686-w64-mingw32)

find_program(VARNIX_MINGW_GCC NAMES ${varnix_triple}-gcc-posix REQUIRED)
find_program(VARNIX_MINGW_GXX NAMES ${varnix_triple}-g++-posix REQUIRED)
find_program(VARNIX_MINGW_WINDRES NAMES ${varnix_triple}-windres REQUIRED)
find_program(VARNIX_MINGW_DLLTOOL NAMES ${varnix_triple}-dlltool REQUIRED)
set(VARNIX_MINGW_SYSROOT "/usr/${varnix_triple}" CACHE PATH "mingw-w64 headers and libraries")

set(CMAKE_C_COMPILER "${VARNIX_MINGW_GCC}")
set(CMAKE_CXX_COMPILER "${VARNIX_MINGW_GXX}")
set(CMAKE_RC_COMPILER "${VARNIX_MINGW_WINDRES}")
set(CMAKE_DLLTOOL "${VARNIX_MINGW_DLLTOOL}")

set(CMAKE_FIND_ROOT_PATH "${VARNIX_MINGW_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

find_program(VARNIX_WINE wine)
if(VARNIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VARNIX_WINE}")
endif()
