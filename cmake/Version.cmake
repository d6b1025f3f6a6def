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
  if(type STREQUAL "EXECUTABLE")
    set(VARNIX_RC_FILE_TYPE VFT_APP)
    set(VARNIX_RC_FILE_NAME "${target}.exe")
  else()
    set(VARNIX_RC_FILE_TYPE VFT_DLL)
    set(VARNIX_RC_FILE_NAME "${target}.dll")
  endif()
  set(VARNIX_RC_DESCRIPTION "${arg_DESCRIPTION}")
  set(VARNIX_RC_INTERNAL_NAME "${arg_INTERNAL_NAME}")
  set(resource "${PROJECT_BINARY_DIR}/version/${target}.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/version.rc.in" "${resource}" @ONLY)
  target_sources(${target} PRIVATE "${resource}")
endfunction()

# varnix/version.h: the version a host compiled against.
configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/version.h.in"
               "${PROJECT_BINARY_DIR}/generated/include/varnix/version.h" @ONLY)
