# The last steps of each Windows binary the project ships, run right after its
# link, so that the file that is tested, installed and shipped is the finished one:
# - clang's build: the identity it shares with its PDB made from a whole hash of
#   the binary, and the PDB copied into the symbol store symbols/ of the build
#   folder (cmake/tools/pdb_identity.py), which the archive ships;
# - its PE checksum, which lld leaves 0 (cmake/tools/pe_image.py);
# - its Authenticode signature when the build is given a certificate:
#     -DVARNIX_SIGNING_CERTIFICATE=cert.pem -DVARNIX_SIGNING_KEY=key.pem
#   (cmake/tools/sign_binary.sh, osslsigncode), with an RFC 3161 timestamp when
#   given a timestamp server, -DVARNIX_SIGNING_TIMESTAMP_URL=http://..., so that the
#   signature stays valid after the certificate's end. Without a certificate the
#   binaries are not signed, and configuring says so.
set(VARNIX_SIGNING_CERTIFICATE "" CACHE FILEPATH "Certificate (PEM) that signs the Windows binaries; empty: not signed")
set(VARNIX_SIGNING_KEY "" CACHE FILEPATH "Private key (PEM) of VARNIX_SIGNING_CERTIFICATE")
set(VARNIX_SIGNING_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 timestamp server of the signatures; empty: not timestamped (invalid after the certificate's end)")
set(VARNIX_SYMBOL_STORE "${PROJECT_BINARY_DIR}/symbols")
if(WIN32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  if(VARNIX_SIGNING_CERTIFICATE)
    if(NOT VARNIX_SIGNING_KEY)
      message(FATAL_ERROR "VARNIX_SIGNING_CERTIFICATE is set without VARNIX_SIGNING_KEY, the key that signs with it")
    endif()
    find_program(VARNIX_OSSLSIGNCODE osslsigncode REQUIRED)
    if(VARNIX_SIGNING_TIMESTAMP_URL)
      message(STATUS "Signing the shipped Windows binaries with ${VARNIX_SIGNING_CERTIFICATE}, "
                     "timestamped by ${VARNIX_SIGNING_TIMESTAMP_URL}")
    else()
      message(STATUS "Signing the shipped Windows binaries with ${VARNIX_SIGNING_CERTIFICATE}, without a "
                     "timestamp: the signatures are invalid once the certificate has expired "
                     "(VARNIX_SIGNING_TIMESTAMP_URL gives a timestamp server)")
    endif()
  else()
    message(STATUS "Signing: skipped, no VARNIX_SIGNING_CERTIFICATE given (the binaries are not signed)")
  endif()
endif()

function(varnix_finish_binary target)
  if(NOT WIN32)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/pdb_identity.py" finish
              "$<TARGET_FILE:${target}>" "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb"
              "${VARNIX_SYMBOL_STORE}"
      VERBATIM)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${Python3_EXECUTABLE}" "${PROJECT_SOURCE_DIR}/cmake/tools/pe_image.py" "$<TARGET_FILE:${target}>"
    VERBATIM)
  if(VARNIX_SIGNING_CERTIFICATE)
    set(timestamp_option "")
    if(VARNIX_SIGNING_TIMESTAMP_URL)
      set(timestamp_option --timestamp "${VARNIX_SIGNING_TIMESTAMP_URL}")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND bash "${PROJECT_SOURCE_DIR}/cmake/tools/sign_binary.sh" ${timestamp_option} "${VARNIX_SIGNING_CERTIFICATE}"
              "${VARNIX_SIGNING_KEY}" "$<TARGET_FILE:${target}>"
      VERBATIM)
  endif()
endfunction()
