# CPack runs this before it packs (CPACK_PRE_BUILD_SCRIPTS), and the release test
# runs it alone: an archive is made only of sources that are a commit as it is,
# so that what it ships names its sources truly. Set VARNIX_RELEASE_MODIFIED=1 in
# the environment to pack a modified tree anyway (the binaries say ".modified").
#
#   cmake -DCPACK_VARNIX_SOURCE_STATE=<build>/version/source_state.txt -P ReleaseCheck.cmake
file(STRINGS "${CPACK_VARNIX_SOURCE_STATE}" varnix_source_state)
list(GET varnix_source_state 0 varnix_product_version)
if(varnix_product_version MATCHES "\\.modified$" AND NOT "$ENV{VARNIX_RELEASE_MODIFIED}")
  list(GET varnix_source_state 1 varnix_comments)
  message(FATAL_ERROR "Not packing: the sources differ from their commit (${varnix_comments}). Commit the "
                      "changes and build again, or set VARNIX_RELEASE_MODIFIED=1 to pack them as they are.")
endif()
