# pugixml: the system package for native builds; for cross builds, the sources of
# Debian's source package (fetched by scripts/install-deps.sh into .deps/pugixml),
# compiled here with the cross compiler. Instrumented native builds (fuzzing) may
# compile the same sources too, so the parser's branches guide the fuzzer.
option(VARNIX_PUGIXML_FROM_SOURCE "Compile pugixml from .deps/pugixml also for native builds" OFF)
if(NOT CMAKE_CROSSCOMPILING AND NOT VARNIX_PUGIXML_FROM_SOURCE)
  find_package(pugixml REQUIRED)
  if(NOT TARGET pugixml::pugixml)
    add_library(pugixml::pugixml ALIAS pugixml)
  endif()
  return()
endif()

set(PUGIXML_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.deps/pugixml" CACHE PATH "pugixml source tree for the cross build")
if(NOT EXISTS "${PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
  message(FATAL_ERROR "pugixml sources not found in ${PUGIXML_SOURCE_DIR}: run scripts/install-deps.sh "
                      "(it fetches Debian's pugixml source package) or set PUGIXML_SOURCE_DIR.")
endif()

# The upstream version a pugixml.hpp declares: PUGIXML_VERSION 1130 is "1.13",
# 1114 is "1.11.4"; "unknown" without such a line.
function(varnix_pugixml_header_version header out)
  set(version unknown)
  if(EXISTS "${header}")
    file(STRINGS "${header}" define REGEX "^#[ \t]*define[ \t]+PUGIXML_VERSION[ \t]+[0-9]+")
    if(define MATCHES "PUGIXML_VERSION[ \t]+([0-9]+)")
      math(EXPR major "${CMAKE_MATCH_1} / 1000")
      math(EXPR minor "${CMAKE_MATCH_1} % 1000 / 10")
      math(EXPR patch "${CMAKE_MATCH_1} % 10")
      set(version "${major}.${minor}")
      if(NOT patch EQUAL 0)
        string(APPEND version ".${patch}")
      endif()
    endif()
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# Both targets must parse alike: the sources compiled here are compared with the
# native libpugixml-dev (its header is found outside the cross build's root).
find_file(VARNIX_NATIVE_PUGIXML_HEADER pugixml.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
          DOC "pugixml.hpp of the native libpugixml-dev, to compare the compiled sources with")
varnix_pugixml_header_version("${PUGIXML_SOURCE_DIR}/src/pugixml.hpp" compiled_version)
set(recorded "")
if(EXISTS "${PUGIXML_SOURCE_DIR}.version")
  file(STRINGS "${PUGIXML_SOURCE_DIR}.version" recorded LIMIT_COUNT 1)
  set(recorded " (Debian source ${recorded})")
endif()
if(NOT VARNIX_NATIVE_PUGIXML_HEADER)
  message(STATUS "pugixml ${compiled_version}${recorded} from ${PUGIXML_SOURCE_DIR}; no native libpugixml-dev "
                 "header to compare with")
else()
  varnix_pugixml_header_version("${VARNIX_NATIVE_PUGIXML_HEADER}" native_version)
  if(compiled_version STREQUAL native_version)
    message(STATUS "pugixml ${compiled_version}${recorded} from ${PUGIXML_SOURCE_DIR}, the version of the native "
                   "libpugixml-dev")
  else()
    varnix_build_warning(
      "pugixml DIFFERS between the targets: the sources in ${PUGIXML_SOURCE_DIR}${recorded} are version "
      "${compiled_version}, the native libpugixml-dev (${VARNIX_NATIVE_PUGIXML_HEADER}) is version "
      "${native_version}. The two targets may parse documents differently. Fetch the matching sources: "
      "remove ${PUGIXML_SOURCE_DIR} and run scripts/install-deps.sh.")
  endif()
endif()

add_library(pugixml_from_source STATIC "${PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
target_include_directories(pugixml_from_source SYSTEM PUBLIC "$<BUILD_INTERFACE:${PUGIXML_SOURCE_DIR}/src>")
set_target_properties(pugixml_from_source PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(pugixml::pugixml ALIAS pugixml_from_source)
