# nlohmann-json (header-only, Debian's nlohmann-json3-dev) as the target
# nlohmann_json::nlohmann_json. Native builds use the package's CMake config. The
# cross build uses the same headers through a folder of the build tree that holds
# only them: putting /usr/include itself on the include path would place the
# build machine's C library headers before the cross compiler's.
if(TARGET nlohmann_json::nlohmann_json)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING)
  find_package(nlohmann_json 3 REQUIRED CONFIG)
  return()
endif()

find_path(VARNIX_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT VARNIX_NLOHMANN_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found: run scripts/install-deps.sh (it installs nlohmann-json3-dev).")
endif()
set(varnix_json_include "${PROJECT_BINARY_DIR}/nlohmann-json-include")
file(MAKE_DIRECTORY "${varnix_json_include}")
file(CREATE_LINK "${VARNIX_NLOHMANN_JSON_INCLUDE}/nlohmann" "${varnix_json_include}/nlohmann" SYMBOLIC)
add_library(varnix_nlohmann_json INTERFACE)
target_include_directories(varnix_nlohmann_json SYSTEM INTERFACE "${varnix_json_include}")
add_library(nlohmann_json::nlohmann_json ALIAS varnix_nlohmann_json)
