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
add_library(pugixml_from_source STATIC "${PUGIXML_SOURCE_DIR}/src/pugixml.cpp")
target_include_directories(pugixml_from_source SYSTEM PUBLIC "$<BUILD_INTERFACE:${PUGIXML_SOURCE_DIR}/src>")
set_target_properties(pugixml_from_source PROPERTIES POSITION_INDEPENDENT_CODE ON)
add_library(pugixml::pugixml ALIAS pugixml_from_source)
