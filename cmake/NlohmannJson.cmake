# nlohmann/json: Debian's header-only package (nlohmann-json3-dev). It holds no
# compiled code, so the cross build uses the same headers, but not through
# /usr/include, which would bring the host's C library headers along: a link to
# the package's header folder in the build tree is the cross build's include path.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3.10 REQUIRED)
  return()
endif()
find_path(VARNIX_NLOHMANN_JSON_DIR nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VARNIX_NLOHMANN_JSON_DIR)
  message(FATAL_ERROR "nlohmann/json.hpp not found: run scripts/install-deps.sh (Debian: nlohmann-json3-dev).")
endif()
set(nlohmann_json_include "${PROJECT_BINARY_DIR}/nlohmann-json/include")
file(MAKE_DIRECTORY "${nlohmann_json_include}")
file(CREATE_LINK "${VARNIX_NLOHMANN_JSON_DIR}/nlohmann" "${nlohmann_json_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json_headers INTERFACE)
target_include_directories(nlohmann_json_headers SYSTEM INTERFACE "${nlohmann_json_include}")
add_library(nlohmann_json::nlohmann_json ALIAS nlohmann_json_headers)
