# varnix_limit_exports(target def_file map_file): a shared library that exports
# only the names its list gives, with plain names on Windows (.def file, no "lib"
# prefix) and hidden visibility plus a version script elsewhere. The file is named
# after the target unless the target names it (OUTPUT_NAME).
function(varnix_limit_exports target def_file map_file)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${target})
  endif()
  if(WIN32)
    set_target_properties(${target} PROPERTIES PREFIX "")
    target_sources(${target} PRIVATE "${def_file}")
  else()
    target_link_options(${target} PRIVATE "-Wl,--version-script=${map_file}" -Wl,--no-undefined)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS "${map_file}")
  endif()
endfunction()
