# nlohmann/json (Debian's nlohmann-json3-dev, header-only) as the target
# nlohmann_json::nlohmann_json for both builds. The cross build cannot search
# /usr/include (it would find the Linux C library's headers before MinGW's), so
# it gets a copy of just the nlohmann folder in the build tree.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 QUIET)
  if(nlohmann_json_FOUND)
    return()
  endif()
endif()

set(VARNIX_NLOHMANN_JSON_HEADERS "/usr/include/nlohmann" CACHE PATH "The folder that holds nlohmann/json.hpp")
if(NOT EXISTS "${VARNIX_NLOHMANN_JSON_HEADERS}/json.hpp")
  message(FATAL_ERROR "nlohmann/json.hpp not found in ${VARNIX_NLOHMANN_JSON_HEADERS}: run scripts/install-deps.sh "
                      "(Debian package nlohmann-json3-dev) or set VARNIX_NLOHMANN_JSON_HEADERS.")
endif()
set(nlohmann_json_copy "${PROJECT_BINARY_DIR}/third-party/nlohmann-json")
file(COPY "${VARNIX_NLOHMANN_JSON_HEADERS}" DESTINATION "${nlohmann_json_copy}")
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE "$<BUILD_INTERFACE:${nlohmann_json_copy}>")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
