# cmake -DFILE=<file> -DSTAMP=<stamp> -P content_stamp.cmake
#
# Writes FILE's SHA-256 into STAMP only when it differs from what STAMP holds, so
# that a build step depending on STAMP runs again exactly when FILE's content
# changed, whatever its time stamp says.
file(SHA256 "${FILE}" hash)
if(EXISTS "${STAMP}")
  file(READ "${STAMP}" recorded)
  if(recorded STREQUAL hash)
    return()
  endif()
endif()
file(WRITE "${STAMP}" "${hash}")
