# Warnings on, for every target the project builds itself (third-party sources
# compiled here, such as pugixml for the cross build, keep their own).
#
# VARNIX_WARNINGS_AS_ERRORS makes them errors. CI turns it on (scripts/check.sh
# does when CI=true, through the environment variable of the same name, which
# the option follows when it is set); it is off by default so that a newer
# compiler with new warnings still builds the project on a user's machine.
option(VARNIX_WARNINGS_AS_ERRORS "Treat compiler warnings (and the build's own warnings) as errors; for CI" OFF)
if(DEFINED ENV{VARNIX_WARNINGS_AS_ERRORS})
  set(VARNIX_WARNINGS_AS_ERRORS "$ENV{VARNIX_WARNINGS_AS_ERRORS}" CACHE BOOL
      "Treat compiler warnings (and the build's own warnings) as errors; for CI" FORCE)
endif()

function(varnix_enable_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${VARNIX_WARNINGS_AS_ERRORS}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
                           $<$<BOOL:${VARNIX_WARNINGS_AS_ERRORS}>:-Werror>)
  endif()
endfunction()

# A configuration problem the build can go on with: a warning for users, an error in CI.
function(varnix_build_warning)
  if(VARNIX_WARNINGS_AS_ERRORS)
    message(FATAL_ERROR ${ARGN})
  else()
    message(WARNING ${ARGN})
  endif()
endfunction()
