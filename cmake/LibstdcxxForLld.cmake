# The libstdc++.a that clang's Windows build links (toolchain-clang-mingw-i686.cmake).
#
# GCC writes the unwind record of each COMDAT function of libstdc++.a (inline
# functions, template instances) into a COMDAT section without a symbol, and lld
# 14 drops every such section: an exception passing through one of those
# functions ends the process. Whether this lld does so is probed once per archive
# and lld version: a small program that throws through libstdc++ is linked with
# lld and GCC's archive and run under the emulator (Wine). If the exception is
# not caught (or nothing can run the probe), a build step makes a copy of the
# archive with every record tied to its function (tools/associate_eh_frames.py),
# again whenever the archive's content or the script changes, and every program
# and DLL links that copy; if it is caught, GCC's archive is linked as it is.
if(NOT (WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND VARNIX_LLD_LIBSTDCXX_DIR AND VARNIX_MINGW_LIBSTDCXX))
  return()
endif()
set(varnix_tied_libstdcxx "${VARNIX_LLD_LIBSTDCXX_DIR}/libstdc++.a")
set(varnix_associate_script "${CMAKE_CURRENT_LIST_DIR}/tools/associate_eh_frames.py")
# A changed archive (a point update of the mingw-w64 packages) configures afresh.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${VARNIX_MINGW_LIBSTDCXX}")

# Sets OUT to TRUE when lld, linking GCC's archive as it is, loses the unwind
# records, to FALSE when it keeps them; REASON to what the configure log says.
function(varnix_probe_lld_unwind_records out reason)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(${out} TRUE PARENT_SCOPE)
    set(${reason} "no emulator (Wine) to run the probe; tying the records to be safe" PARENT_SCOPE)
    return()
  endif()
  # The probe links GCC's archive: the copy's folder is left out of its search path.
  string(REPLACE "-L${varnix_libstdcxx_dir}" "" CMAKE_EXE_LINKER_FLAGS "${CMAKE_EXE_LINKER_FLAGS}")
  set(wine_debug "$ENV{WINEDEBUG}")
  set(ENV{WINEDEBUG} -all)
  try_run(exit_code compiled "${CMAKE_BINARY_DIR}/CMakeFiles/varnix_lld_probe"
          "${PROJECT_SOURCE_DIR}/cmake/probes/lld_unwind_records.cpp"
          COMPILE_DEFINITIONS -O0
          COMPILE_OUTPUT_VARIABLE compile_output RUN_OUTPUT_VARIABLE run_output NO_CACHE)
  set(ENV{WINEDEBUG} "${wine_debug}")
  if(NOT compiled)
    message(FATAL_ERROR "the probe of lld and libstdc++.a did not build:\n${compile_output}")
  endif()
  if(exit_code STREQUAL "0")
    set(${out} FALSE PARENT_SCOPE)
    set(${reason} "an exception through libstdc++.a is caught with lld as it is: linking GCC's archive"
        PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
    set(${reason} "an exception through libstdc++.a ends the program with lld as it is (exit status \
${exit_code}): linking a copy with its unwind records tied to their functions" PARENT_SCOPE)
  endif()
endfunction()

file(SHA256 "${VARNIX_MINGW_LIBSTDCXX}" varnix_archive_hash)
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" "--target=${CMAKE_CXX_COMPILER_TARGET}" -fuse-ld=lld -Wl,--version
                OUTPUT_VARIABLE varnix_lld_version ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
set(varnix_probe_key "${varnix_archive_hash} ${varnix_lld_version}")
if(NOT VARNIX_LLD_PROBE_KEY STREQUAL varnix_probe_key)
  varnix_probe_lld_unwind_records(varnix_needs_copy varnix_probe_reason)
  set(VARNIX_LLD_NEEDS_TIED_LIBSTDCXX ${varnix_needs_copy} CACHE INTERNAL "lld loses libstdc++.a's unwind records")
  set(VARNIX_LLD_PROBE_REASON "${varnix_probe_reason}" CACHE INTERNAL "what the probe of lld found")
  set(VARNIX_LLD_PROBE_KEY "${varnix_probe_key}" CACHE INTERNAL "the archive and lld the probe ran with")
endif()
message(STATUS "lld and ${VARNIX_MINGW_LIBSTDCXX} (${varnix_lld_version}): ${VARNIX_LLD_PROBE_REASON}")

if(VARNIX_LLD_NEEDS_TIED_LIBSTDCXX)
  set(varnix_archive_stamp "${CMAKE_BINARY_DIR}/CMakeFiles/varnix_libstdcxx.sha256")
  add_custom_target(varnix_libstdcxx_content
    COMMAND "${CMAKE_COMMAND}" "-DFILE=${VARNIX_MINGW_LIBSTDCXX}" "-DSTAMP=${varnix_archive_stamp}"
            -P "${CMAKE_CURRENT_LIST_DIR}/tools/content_stamp.cmake"
    BYPRODUCTS "${varnix_archive_stamp}" VERBATIM)
  add_custom_command(OUTPUT "${varnix_tied_libstdcxx}"
    COMMAND "${VARNIX_PYTHON}" "${varnix_associate_script}" "${VARNIX_MINGW_AR}" "${VARNIX_MINGW_LIBSTDCXX}"
            "${varnix_tied_libstdcxx}"
    DEPENDS "${varnix_archive_stamp}" "${varnix_associate_script}"
    COMMENT "Tying the unwind records of libstdc++.a to their functions, for lld" VERBATIM)
  add_custom_target(varnix_libstdcxx_for_lld DEPENDS "${varnix_tied_libstdcxx}")
  add_dependencies(varnix_libstdcxx_for_lld varnix_libstdcxx_content)
else()
  # A copy left from an earlier answer would be found first.
  file(REMOVE "${varnix_tied_libstdcxx}")
endif()

# Called once every target is defined: every program and DLL of DIRECTORY and
# below links the copy, after it is made, and again when it changes.
function(varnix_link_tied_libstdcxx directory)
  if(NOT TARGET varnix_libstdcxx_for_lld)
    return()
  endif()
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      add_dependencies(${target} varnix_libstdcxx_for_lld)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${varnix_tied_libstdcxx}")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    varnix_link_tied_libstdcxx("${subdirectory}")
  endforeach()
endfunction()
