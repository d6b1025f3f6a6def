# The pieces notices are made of (cmake/Notices.cmake for the binaries,
# cmake/WebPageNotices.cmake for the web page's module): what is determined from
# the build machine itself, written as "UNDETERMINED" when it cannot be, and
# text appended to the file VARNIX_NOTICES names.

# The Debian package that installed FILE, and its version ("UNDETERMINED" elsewhere).
function(varnix_debian_package file out_name out_version)
  set(name UNDETERMINED)
  set(version UNDETERMINED)
  find_program(VARNIX_DPKG_QUERY dpkg-query)
  if(VARNIX_DPKG_QUERY AND EXISTS "${file}")
    execute_process(COMMAND "${VARNIX_DPKG_QUERY}" -S "${file}" OUTPUT_VARIABLE owner ERROR_QUIET
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(REGEX REPLACE ":.*" "" owner "${owner}")
    if(owner)
      set(name "${owner}")
      execute_process(COMMAND "${VARNIX_DPKG_QUERY}" -W "-f=\${Version}" "${owner}" OUTPUT_VARIABLE version
                      ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
  endif()
  set(${out_name} "${name}" PARENT_SCOPE)
  set(${out_version} "${version}" PARENT_SCOPE)
endfunction()

# The value of `#define NAME value` in HEADER ("UNDETERMINED" when absent).
function(varnix_header_define header name out)
  set(value UNDETERMINED)
  if(EXISTS "${header}")
    file(STRINGS "${header}" lines REGEX "^[ \t]*#[ \t]*define[ \t]+${name}[ \t]+[0-9]+")
    if(lines)
      list(GET lines 0 line)
      string(REGEX REPLACE ".*${name}[ \t]+([0-9]+).*" "\\1" value "${line}")
    endif()
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(varnix_notice_section title)
  file(APPEND "${VARNIX_NOTICES}" "\n\n================================================================================\n${title}\n================================================================================\n\n")
endfunction()

function(varnix_notice_text file)
  if(EXISTS "${file}")
    file(READ "${file}" text)
  else()
    set(text "UNDETERMINED: ${file} was not found on the build machine\n")
  endif()
  file(APPEND "${VARNIX_NOTICES}" "${text}")
endfunction()

# varnix_notice_output(COMMAND...): what a helper of cmake/tools prints, as notice text.
function(varnix_notice_output)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE failed ERROR_VARIABLE error)
  if(failed)
    set(text "UNDETERMINED: ${error}\n")
  endif()
  file(APPEND "${VARNIX_NOTICES}" "${text}")
endfunction()

# The version of the pugixml sources compiled (PUGIXML_SOURCE_DIR), and where
# they come from.
function(varnix_pugixml_version out_version out_source)
  varnix_pugixml_header_version("${PUGIXML_SOURCE_DIR}/src/pugixml.hpp" pugixml_version)
  if(pugixml_version STREQUAL "unknown")
    set(pugixml_version UNDETERMINED)
  endif()
  set(pugixml_source "source tree ${PUGIXML_SOURCE_DIR}")
  if(EXISTS "${PUGIXML_SOURCE_DIR}.version")
    file(STRINGS "${PUGIXML_SOURCE_DIR}.version" pugixml_debian LIMIT_COUNT 1)
    set(pugixml_source "Debian source package pugixml ${pugixml_debian}")
  endif()
  set(${out_version} "${pugixml_version}" PARENT_SCOPE)
  set(${out_source} "${pugixml_source}" PARENT_SCOPE)
endfunction()

# varnix_header_version(HEADER OUT PREFIX PART...): the values of the defines
# PREFIX<PART> of HEADER joined by dots ("UNDETERMINED" when one is absent).
function(varnix_header_version header out prefix)
  set(parts)
  foreach(part IN LISTS ARGN)
    varnix_header_define("${header}" "${prefix}${part}" value)
    if(value STREQUAL "UNDETERMINED")
      set(${out} UNDETERMINED PARENT_SCOPE)
      return()
    endif()
    list(APPEND parts "${value}")
  endforeach()
  list(JOIN parts "." version)
  set(${out} "${version}" PARENT_SCOPE)
endfunction()

# The version of the nlohmann-json headers compiled (VARNIX_NLOHMANN_JSON_INCLUDE),
# and the Debian package and version that installed them.
function(varnix_nlohmann_json_version out_version out_package out_package_version)
  varnix_header_version("${VARNIX_NLOHMANN_JSON_INCLUDE}/nlohmann/detail/abi_macros.hpp" json_version
                        NLOHMANN_JSON_VERSION_ MAJOR MINOR PATCH)
  varnix_debian_package("${VARNIX_NLOHMANN_JSON_INCLUDE}/nlohmann/json.hpp" json_package json_package_version)
  set(${out_version} "${json_version}" PARENT_SCOPE)
  set(${out_package} "${json_package}" PARENT_SCOPE)
  set(${out_package_version} "${json_package_version}" PARENT_SCOPE)
endfunction()
