# cmake -DSOURCE_DIR=<dir> -DGIT=<git> -DCOMMIT=<given> -DMODIFIED=<given> -DVERSION=<x.y.z>
#       -DHEADER=<file> -DSUMMARY=<file> -P source_state.cmake
#
# Run at every build (target varnix_source_state): what the version resources say
# about the sources, as HEADER (included by each binary's .rc) and as SUMMARY, two
# lines (ProductVersion, Comments) for the version test and the release check.
# Each is written only when it changed, so an unchanged tree relinks nothing.
include("${CMAKE_CURRENT_LIST_DIR}/../SourceState.cmake")

function(write_if_changed file content)
  set(recorded "")
  if(EXISTS "${file}")
    file(READ "${file}" recorded)
  endif()
  if(NOT recorded STREQUAL content)
    file(WRITE "${file}" "${content}")
  endif()
endfunction()

varnix_read_source_state("${SOURCE_DIR}" "${GIT}" "${COMMIT}" "${MODIFIED}" commit modified)
varnix_describe_source_state("${VERSION}" "${commit}" "${modified}" product comments)
set(header "// What the version resources say about the sources (cmake/tools/source_state.cmake).\n")
string(APPEND header "#define VARNIX_RC_PRODUCT_VERSION \"${product}\"\n#define VARNIX_RC_COMMENTS \"${comments}\"\n")
if(modified)
  # VS_FF_PRIVATEBUILD, with the PrivateBuild string that the flag asks for.
  string(APPEND header "#define VARNIX_RC_FILE_FLAGS 0x8L\n#define VARNIX_RC_PRIVATE_BUILD \"${comments}\"\n")
else()
  string(APPEND header "#define VARNIX_RC_FILE_FLAGS 0x0L\n")
endif()
write_if_changed("${HEADER}" "${header}")
write_if_changed("${SUMMARY}" "${product}\n${comments}\n")
