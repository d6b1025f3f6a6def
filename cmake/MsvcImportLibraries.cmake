# MSVC-linker import libraries (<name>.lib) for the DLLs, made from their .def
# files by llvm-dlltool, so hosts built with an MSVC-compatible toolchain link
# varnix.dll and kestrin.dll without a MinGW import library. They are short-import
# libraries (one import record per export, no object code), which link with
# /SAFESEH on; the exports are cdecl, so their link symbols carry the usual leading
# underscore (_createPreset) while the DLL exports the plain names ("noprefix").
find_program(VARNIX_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)

function(varnix_add_msvc_import_library target def_file)
  get_target_property(name ${target} OUTPUT_NAME)
  set(import_library "${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${name}.lib")
  add_custom_command(OUTPUT "${import_library}"
    COMMAND "${VARNIX_LLVM_DLLTOOL}" -m i386 -d "${def_file}" -D "${name}.dll" -l "${import_library}"
    DEPENDS "${def_file}"
    COMMENT "Making the MSVC import library ${name}.lib"
    VERBATIM)
  add_custom_target(${target}_msvc_import_library ALL DEPENDS "${import_library}")
  install(FILES "${import_library}" "${def_file}" DESTINATION "${CMAKE_INSTALL_LIBDIR}")
endfunction()
