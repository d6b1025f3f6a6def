# Debug information: CodeView for clang's Windows builds, which lld writes into a
# PDB beside each binary (the toolchain file asks for it), since Windows debuggers
# read PDB files, not DWARF; and source paths that do not depend on where the tree
# was checked out or built, so two builds in two folders give the same bytes.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-gcodeview -fdebug-compilation-dir=.)
endif()

# A build folder inside the source folder becomes ./build/<preset>; one elsewhere
# becomes build.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=." "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")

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
