# Debug information: CodeView for clang's Windows builds, which lld writes into a
# PDB beside each binary (the toolchain file asks for it), since Windows debuggers
# read PDB files, not DWARF; and source paths that do not depend on where the tree
# was checked out or built, so two builds in two folders give the same bytes.
# clang also records its whole command line in the CodeView build information,
# which the PDB keeps, as lld keeps its own, and the names of lambdas carry the
# path of their file as clang saw it. So on its Windows build with Ninja the tree
# is reached from the build folder through a link of a fixed name, source/, and a
# launcher writes every path of the tree as source/... and every path of the
# build folder relative to it (cmake/tools/relative_paths.sh): what clang and lld
# see is the same wherever the tree and the build folder are. The one mapping
# below turns source/modules/... into modules/... in the debug information, and
# lld places relative paths under C:/varnix (the toolchain file).
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_GENERATOR MATCHES "Ninja")
  set(varnix_source_link "${PROJECT_BINARY_DIR}/source")
  file(REMOVE "${varnix_source_link}")
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}" "${varnix_source_link}" SYMBOLIC)
  set(varnix_launcher bash "${PROJECT_SOURCE_DIR}/cmake/tools/relative_paths.sh" "${PROJECT_SOURCE_DIR}"
      "${PROJECT_BINARY_DIR}" source)
  foreach(language IN ITEMS C CXX)
    set(CMAKE_${language}_COMPILER_LAUNCHER ${varnix_launcher})
    set(CMAKE_${language}_LINKER_LAUNCHER ${varnix_launcher})  # lld keeps its command line too
  endforeach()
  add_compile_options(-gcodeview -ffile-compilation-dir=. "-ffile-prefix-map=source/=")
else()
  if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-gcodeview -ffile-compilation-dir=.)
  endif()
  # The build folder's files become build/..., the tree's ./...: for a build folder
  # inside the tree the later mapping, the build folder's, is the one that applies,
  # so the bytes are the same wherever the build folder is.
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()

# On clang's Windows build, every program and DLL is linked and then freed of the
# DWARF sections that the mingw-w64 runtime's own objects bring in (lld copies
# them into the image next to the PDB): the binary that is built, tested,
# installed and shipped is one and the same file, with its symbols in the PDB.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  find_program(VARNIX_LLVM_OBJCOPY NAMES llvm-objcopy-14 llvm-objcopy REQUIRED)
  foreach(language IN ITEMS C CXX)
    foreach(rule IN ITEMS LINK_EXECUTABLE CREATE_SHARED_LIBRARY CREATE_SHARED_MODULE)
      string(APPEND CMAKE_${language}_${rule} " && \"${VARNIX_LLVM_OBJCOPY}\" --strip-debug <TARGET>")
    endforeach()
  endforeach()
endif()
