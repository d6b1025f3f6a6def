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

# The commit the sources are, in each binary's version resource (ProductVersion
# <version>+<12 digits>, Comments with the whole id), so that a crash report names
# the exact sources. Given as -DVARNIX_SOURCE_COMMIT=<id>; else from git when the
# source folder is a checkout of its own; else from cmake/source-commit.txt, which
# `git archive` fills in (export-subst); else unknown.
set(VARNIX_SOURCE_COMMIT "" CACHE STRING "The commit id of the sources (empty: asked of git, or of a source tarball)")
function(varnix_source_commit out)
  set(commit "${VARNIX_SOURCE_COMMIT}")
  find_package(Git QUIET)
  if(NOT commit AND GIT_EXECUTABLE)
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --show-toplevel HEAD
                    OUTPUT_VARIABLE lines RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REPLACE "\n" ";" lines "${lines}")
    list(LENGTH lines count)
    if(NOT failed AND count EQUAL 2)
      list(GET lines 0 top)
      file(REAL_PATH "${top}" top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source)
      if(top STREQUAL source)
        list(GET lines 1 commit)
        # A new commit configures again: HEAD, the branch it names and the packed
        # refs, wherever git keeps them (a worktree keeps its branches in the
        # main checkout's folder).
        execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" symbolic-ref -q HEAD
                        OUTPUT_VARIABLE branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        foreach(ref IN ITEMS HEAD packed-refs ${branch})
          execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${PROJECT_SOURCE_DIR}" rev-parse --path-format=absolute
                                  --git-path "${ref}"
                          OUTPUT_VARIABLE ref_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
          if(ref_file AND EXISTS "${ref_file}")
            set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ref_file}")
          endif()
        endforeach()
      endif()
    endif()
  endif()
  if(NOT commit)
    file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/source-commit.txt" commit LIMIT_COUNT 1)
  endif()
  if(NOT commit MATCHES "^[0-9a-f]+$")
    set(commit "")
  endif()
  set(${out} "${commit}" PARENT_SCOPE)
endfunction()
varnix_source_commit(VARNIX_COMMIT)
if(VARNIX_COMMIT)
  string(SUBSTRING "${VARNIX_COMMIT}" 0 12 varnix_short_commit)
  set(VARNIX_PRODUCT_VERSION "${PROJECT_VERSION}+${varnix_short_commit}")
  set(VARNIX_RC_COMMENTS "Built from commit ${VARNIX_COMMIT}")
else()
  set(VARNIX_PRODUCT_VERSION "${PROJECT_VERSION}")
  set(VARNIX_RC_COMMENTS "Built from sources of no known commit")
endif()
message(STATUS "Version ${VARNIX_PRODUCT_VERSION} (${VARNIX_RC_COMMENTS})")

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
endfunction()

# varnix/version.h: the version a host compiled against.
configure_file("${PROJECT_SOURCE_DIR}/cmake/templates/version.h.in"
               "${PROJECT_BINARY_DIR}/generated/include/varnix/version.h" @ONLY)
