# MSVC-linker import libraries (<name>.lib) for the DLLs, made from their .def
# files with the cross dlltool, so hosts built with an MSVC-compatible toolchain
# link varnix.dll and kestrin.dll without a MinGW import library. The exports are
# cdecl, so their link symbols carry the usual leading underscore (_createPreset)
# while the DLL exports the plain names.
function(varnix_add_msvc_import_library target def_file)
  if(NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "CMAKE_DLLTOOL is not set: the toolchain file must name i686-w64-mingw32-dlltool")
  endif()
  set(import_library "${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${target}.lib")
  # Run beside the output: dlltool names the library's members and its internal
  # symbols after the path it is given.
  add_custom_command(OUTPUT "${import_library}"
    COMMAND "${CMAKE_DLLTOOL}" --machine i386 --input-def "${def_file}" --dllname "${target}.dll"
            --output-lib "${target}.lib"
    WORKING_DIRECTORY "${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}"
    DEPENDS "${def_file}"
    COMMENT "Making the MSVC import library ${target}.lib"
    VERBATIM)
  add_custom_target(${target}_msvc_import_library ALL DEPENDS "${import_library}")
  install(FILES "${import_library}" "${def_file}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endfunction()
