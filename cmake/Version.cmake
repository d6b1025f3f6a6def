# One version for everything the project ships, from project(VERSION):
# - Windows: a VERSIONINFO resource (file and product version, description,
#   names, copyright) and the PE image version (major.minor) of each binary;
# - Linux: libvarnix.so.<full version> with the soname libvarnix.so.<major>;
# - the public header varnix/version.h and the CMake package version (Install.cmake).
set(VARNIX_AUTHORS "The Varnix authors")
set(VARNIX_COPYRIGHT "Copyright (c) 2026 ${VARNIX_AUTHORS}. MIT License.")
if(WIN32)
  enable_language(RC)
endif()

# The commit the sources are and whether they differ from it, in each binary's
# version resource: ProductVersion <version>+<12 digits>, with ".modified" and the
# flag VS_FF_PRIVATEBUILD for a tree with changes not committed, and Comments with
# the whole id, so that a crash report names the exact sources. Asked again at
# every build (cmake/tools/source_state.cmake), since a tree changes without
# configuring again; cmake/SourceState.cmake says where the answer comes from.
set(VARNIX_SOURCE_COMMIT "" CACHE STRING "The commit id of the sources (empty: asked of git, or of a source tarball)")
set(VARNIX_SOURCE_MODIFIED OFF CACHE BOOL "With VARNIX_SOURCE_COMMIT: the sources differ from that commit")
include(SourceState)
find_package(Git QUIET)
set(VARNIX_SOURCE_STATE_HEADER "${PROJECT_BINARY_DIR}/version/source_state.h")
set(VARNIX_SOURCE_STATE_SUMMARY "${PROJECT_BINARY_DIR}/version/source_state.txt")
set(varnix_source_state_command "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DGIT=${GIT_EXECUTABLE}"
    "-DCOMMIT=${VARNIX_SOURCE_COMMIT}" "-DMODIFIED=${VARNIX_SOURCE_MODIFIED}" "-DVERSION=${PROJECT_VERSION}"
    "-DHEADER=${VARNIX_SOURCE_STATE_HEADER}" "-DSUMMARY=${VARNIX_SOURCE_STATE_SUMMARY}"
    -P "${PROJECT_SOURCE_DIR}/cmake/tools/source_state.cmake")
execute_process(COMMAND ${varnix_source_state_command})
add_custom_target(varnix_source_state ALL COMMAND ${varnix_source_state_command}
                  BYPRODUCTS "${VARNIX_SOURCE_STATE_HEADER}" "${VARNIX_SOURCE_STATE_SUMMARY}" VERBATIM)
file(STRINGS "${VARNIX_SOURCE_STATE_SUMMARY}" varnix_source_state)
list(GET varnix_source_state 0 VARNIX_PRODUCT_VERSION)
list(GET varnix_source_state 1 VARNIX_RC_COMMENTS)
message(STATUS "Version ${VARNIX_PRODUCT_VERSION} (${VARNIX_RC_COMMENTS}; asked again at every build)")

# varnix_set_version(target DESCRIPTION text [INTERNAL_NAME name] [SONAME]):
# SONAME gives a Linux shared library the versioned file name and soname; the
# stand-in Kestrin keeps the plain name of the host library it stands in for.
function(varnix_set_version target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "SONAME" "DESCRIPTION;INTERNAL_NAME" "")
  if(NOT arg_INTERNAL_NAME)
    set(arg_INTERNAL_NAME ${target})
  endif()
  if(arg_SONAME AND NOT WIN32)
    set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
  if(NOT WIN32)
    return()
  endif()
  # The image version, given to the linker itself: CMake derives it from the VERSION
  # property, which would also rename executables; lld's MinGW driver ignores the
  # GNU ld option and takes its own.
  set(image_version ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    target_link_options(${target} PRIVATE "LINKER:--Xlink=-version:${image_version}")
  else()
    target_link_options(${target} PRIVATE
      "LINKER:--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR}")
  endif()
  get_target_property(type ${target} TYPE)
  get_target_property(file_name ${target} OUTPUT_NAME)
  if(NOT file_name)
    set(file_name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(VARNIX_RC_FILE_TYPE VFT_APP)
    set(VARNIX_RC_FILE_NAME "${file_name}.exe")
  else()
    set(VARNIX_RC_FILE_TYPE VFT_DLL)
    set(VARNIX_RC_FILE_NAME "${file_name}.dll")
  endif()
  set(VARNIX_RC_DESCRIPTION "${arg_DESCRIPTION}")
  set(VARNIX_RC_INTERNAL_NAME "${arg_INTERNAL_NAME}")
  set(resource "${PROJECT_BINARY_DIR}/version/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/version.rc.in" "${resource}" @ONLY)
  target_sources(${target} PRIVATE "${resource}")
  set_source_files_properties("${resource}" TARGET_DIRECTORY ${target} PROPERTIES
                              OBJECT_DEPENDS "${VARNIX_SOURCE_STATE_HEADER}")
  add_dependencies(${target} varnix_source_state)
endfunction()

# varnix/version.h: the version a host compiled against.
configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/version.h.in"
               "${PROJECT_BINARY_DIR}/generated/include/varnix/version.h" @ONLY)
