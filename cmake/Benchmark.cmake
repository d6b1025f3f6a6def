# Google Benchmark: the system package for native builds; for cross builds (and
# builds for another ABI, such as -m32 for profiling), the sources of Debian's
# source package (fetched by scripts/install-deps.sh into .deps/benchmark),
# compiled here with the build's own compiler. Sets benchmark_FOUND.
option(VARNIX_BENCHMARK_FROM_SOURCE "Compile Google Benchmark from .deps/benchmark also for native builds" OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT VARNIX_BENCHMARK_FROM_SOURCE)
  find_package(benchmark QUIET)
  return()
endif()

set(BENCHMARK_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.deps/benchmark" CACHE PATH "Google Benchmark source tree")
if(NOT EXISTS "${BENCHMARK_SOURCE_DIR}/include/benchmark/benchmark.h")
  message(STATUS "Google Benchmark sources not found in ${BENCHMARK_SOURCE_DIR}: the benchmarks are not built "
                 "(scripts/install-deps.sh fetches Debian's source package)")
  set(benchmark_FOUND FALSE)
  return()
endif()
# The library alone: no tests, no install rules, warnings not fatal; its version
# from its own project() (Debian's patch reads no git tags).
set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
set(BENCHMARK_INSTALL_DOCS OFF CACHE BOOL "" FORCE)
set(GIT_VERSION "0.0.0")
# A cross build cannot run its feature checks; these two are in every C++17 library
# (and clang has thread-safety attributes), and naming them spares a warning each.
set(HAVE_STD_REGEX 1)
set(HAVE_STEADY_CLOCK 1)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(HAVE_THREAD_SAFETY_ATTRIBUTES 1)
endif()
set(BUILD_SHARED_LIBS OFF)
# Its configure checks (flags the compiler lacks, regex kinds it lacks) print
# "Failed" lines that belong to no failure, and a cross build warns for every
# feature it cannot run: the features known to work on MinGW are given, and the
# checks' own lines are kept out of a passing build's output.
if(CMAKE_CROSSCOMPILING AND MINGW)
  set(HAVE_STD_REGEX 1)
  set(HAVE_STEADY_CLOCK 1)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(HAVE_THREAD_SAFETY_ATTRIBUTES 1)
  endif()
endif()
set(CMAKE_MESSAGE_LOG_LEVEL NOTICE)
add_subdirectory("${BENCHMARK_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/deps/benchmark" EXCLUDE_FROM_ALL SYSTEM)
unset(CMAKE_MESSAGE_LOG_LEVEL)
message(STATUS "Google Benchmark from ${BENCHMARK_SOURCE_DIR} (its configure checks are not shown)")
set(benchmark_FOUND TRUE)
