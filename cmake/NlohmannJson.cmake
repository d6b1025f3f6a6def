# nlohmann/json: Debian's header-only package (nlohmann-json3-dev). It holds no
# compiled code, so the cross build uses the same headers: the package's CMake
# file is found outside the cross compiler's root.
if(NOT TARGET nlohmann_json::nlohmann_json)
  find_package(nlohmann_json 3.10 QUIET)
  if(NOT nlohmann_json_FOUND)
    find_package(nlohmann_json 3.10 REQUIRED PATHS /usr/share/cmake /usr/lib/cmake NO_CMAKE_FIND_ROOT_PATH)
  endif()
endif()
