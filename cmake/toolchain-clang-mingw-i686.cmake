# The project's own 32-bit Windows build (the `windows` preset): clang and lld in
# MinGW mode, so that varnix.dll comes with a PDB that Windows debuggers read.
# The C++ runtime is mingw-w64 GCC's (libstdc++, libgcc with its DWARF unwinder,
# winpthreads), linked statically: the DLLs need nothing but each other and
# Windows' own DLLs, exactly as with the g++ toolchain (toolchain-mingw-i686.cmake),
# which hosts may use to build against the package.
#
# Every path and tool is found, and can be overridden on the command line:
#   VARNIX_CLANG            clang (C); VARNIX_CLANGXX clang++ (C++)
#   VARNIX_MINGW_SYSROOT    the mingw-w64 headers and libraries (/usr/i686-w64-mingw32)
#   VARNIX_MINGW_GCC_DIR    GCC's MinGW folder with libstdc++, libgcc and crtbegin.o
#                           (the newest /usr/lib/gcc/i686-w64-mingw32/*-posix)
#   VARNIX_MINGW_LIBSTDCXX  the libstdc++.a the copy for lld is made from (the one in
#                           VARNIX_MINGW_GCC_DIR; see below)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(varnix_triple i686-w64-mingw32)

find_program(VARNIX_CLANG NAMES clang-14 clang REQUIRED)
find_program(VARNIX_CLANGXX NAMES clang++-14 clang++ REQUIRED)
find_program(VARNIX_MINGW_WINDRES NAMES ${varnix_triple}-windres REQUIRED)
find_program(VARNIX_MINGW_DLLTOOL NAMES ${varnix_triple}-dlltool REQUIRED)
find_program(VARNIX_MINGW_OBJDUMP NAMES ${varnix_triple}-objdump REQUIRED)
find_program(VARNIX_MINGW_AR NAMES ${varnix_triple}-ar REQUIRED)
find_program(VARNIX_PYTHON NAMES python3 REQUIRED)
set(VARNIX_MINGW_SYSROOT "/usr/${varnix_triple}" CACHE PATH "mingw-w64 headers and libraries")
if(NOT VARNIX_MINGW_GCC_DIR)
  file(GLOB varnix_gcc_dirs LIST_DIRECTORIES true "/usr/lib/gcc/${varnix_triple}/*-posix")
  list(SORT varnix_gcc_dirs COMPARE NATURAL ORDER DESCENDING)
  list(GET varnix_gcc_dirs 0 varnix_gcc_dir)
  set(VARNIX_MINGW_GCC_DIR "${varnix_gcc_dir}" CACHE PATH "GCC's MinGW runtime folder (posix threads)")
endif()
if(NOT EXISTS "${VARNIX_MINGW_GCC_DIR}/include/c++")
  message(FATAL_ERROR "no MinGW libstdc++ in '${VARNIX_MINGW_GCC_DIR}': install g++-mingw-w64-i686-posix "
                      "or set VARNIX_MINGW_GCC_DIR")
endif()

set(CMAKE_C_COMPILER "${VARNIX_CLANG}")
set(CMAKE_CXX_COMPILER "${VARNIX_CLANGXX}")
set(CMAKE_C_COMPILER_TARGET ${varnix_triple})
set(CMAKE_CXX_COMPILER_TARGET ${varnix_triple})
set(CMAKE_RC_COMPILER "${VARNIX_MINGW_WINDRES}")
set(CMAKE_DLLTOOL "${VARNIX_MINGW_DLLTOOL}")
set(CMAKE_OBJDUMP "${VARNIX_MINGW_OBJDUMP}")

# The sysroot keeps the host's own /usr/include and /usr/lib out of the search
# paths clang's MinGW driver would otherwise add.
set(CMAKE_SYSROOT "${VARNIX_MINGW_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH "${VARNIX_MINGW_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# clang does not find GCC's MinGW libstdc++ on its own: its header folders are
# named here (standard include folders, so CMAKE_CXX_FLAGS stays the user's), and
# -B makes the driver link GCC's crtbegin.o/crtend.o, which register the DWARF
# unwind tables that libgcc's unwinder needs to catch exceptions.
set(varnix_cxx_include "${VARNIX_MINGW_GCC_DIR}/include/c++")
set(CMAKE_CXX_STANDARD_INCLUDE_DIRECTORIES
  "${varnix_cxx_include}" "${varnix_cxx_include}/${varnix_triple}" "${varnix_cxx_include}/backward")
# What GCC predefines for this target and clang does not, where libstdc++ or the
# binary interface depend on it: type_info compared by name through libstdc++'s
# own operator== (clang's inline copy would collide with it), the thread-safe
# C library declarations, and 16-byte aligned plain operator new.
set(CMAKE_C_FLAGS_INIT "-D_REENTRANT")
set(CMAKE_CXX_FLAGS_INIT
    "-D_REENTRANT -D__GXX_TYPEINFO_EQUALITY_INLINE=0 -D__GXX_MERGED_TYPEINFO_NAMES=0 -fnew-alignment=16")

# lld may drop the unwind records GCC keeps for the inline functions and template
# instances of libstdc++.a; the build then links a copy in which each record is
# tied to its function, made by a build step (cmake/LibstdcxxForLld.cmake, which
# also probes whether this lld needs it). The copy's folder comes first in the
# library search path; while it holds no copy (and in CMake's own test projects,
# from whose folders the relative path names nothing) GCC's own archive is linked.
if(NOT VARNIX_MINGW_LIBSTDCXX)
  set(VARNIX_MINGW_LIBSTDCXX "${VARNIX_MINGW_GCC_DIR}/libstdc++.a")
endif()
if(NOT VARNIX_LLD_LIBSTDCXX_DIR)
  set(VARNIX_LLD_LIBSTDCXX_DIR "${CMAKE_BINARY_DIR}/mingw-libstdc++" CACHE INTERNAL
      "libstdc++.a with its unwind records tied to their functions")
endif()

# The copy is named by its path from the build folder where Ninja links (from
# the top of the build folder), so the PDB does not record where the build ran.
if(CMAKE_GENERATOR MATCHES "Ninja")
  file(RELATIVE_PATH varnix_libstdcxx_dir "${CMAKE_BINARY_DIR}" "${VARNIX_LLD_LIBSTDCXX_DIR}")
else()
  set(varnix_libstdcxx_dir "${VARNIX_LLD_LIBSTDCXX_DIR}")
endif()

# Static runtime (lld resolves archives in any order, so winpthreads may come
# first; GCC's driver adds it by itself, clang's does not), winpthreads in
# programs only: our DLLs bring the few thread functions their runtime calls
# (modules/windows-runtime/src/dll_threads.cpp); a PDB beside each
# binary, named in it without its folder, its relative source and object paths
# placed under C:/varnix; and a reproducible image (/Brepro: the time stamps are
# a hash of the contents).
string(JOIN " " varnix_link_flags -fuse-ld=lld -static "-B${VARNIX_MINGW_GCC_DIR}"
  "-L${varnix_libstdcxx_dir}" "-L${VARNIX_MINGW_GCC_DIR}"
  -Wl,--pdb= -Wl,--Xlink=-pdbaltpath:%_PDB% -Wl,--Xlink=-pdbsourcepath:C:/varnix -Wl,--Xlink=-Brepro)
set(CMAKE_EXE_LINKER_FLAGS_INIT "${varnix_link_flags} -lpthread")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${varnix_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${varnix_link_flags}")

find_program(VARNIX_WINE wine)
if(VARNIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${VARNIX_WINE}")
endif()
