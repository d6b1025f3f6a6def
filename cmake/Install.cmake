# Installation and packaging: headers, both libraries (with their import libraries
# on Windows), varnix-inspect when it is built, a CMake package (find_package(varnix
# CONFIG) gives varnix::varnix and varnix::kestrin), the example collection and the
# docs; CPack turns the same tree into the release archive:
#
#   cmake --build build/windows --target package   ->  build/windows/varnix-<version>-win32.zip
#   cmake --build build/native --target package    ->  build/native/varnix-<version>-Linux-x86_64.tar.gz
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VARNIX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/varnix")
if(WIN32)
  # The Windows archive keeps its docs and examples in short top-level folders.
  set(VARNIX_DOC_DIR docs)
  set(VARNIX_EXAMPLES_DIR examples)
else()
  set(VARNIX_DOC_DIR "${CMAKE_INSTALL_DOCDIR}")
  set(VARNIX_EXAMPLES_DIR "${CMAKE_INSTALL_DATADIR}/varnix/examples")
  # libvarnix.so finds libkestrin.so beside itself once installed.
  set_target_properties(varnix kestrin PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()

# Headers a host compiles against: the Varnix interfaces and records, the Kestrin
# declarations they use, and the stand-in's read-back functions. The log-message
# builder is built into the library and is not part of the host's interface.
# The component lets the header checks install the headers alone.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/modules/varnix/include/varnix" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT headers)
install(FILES
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/dictionary.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/logger.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/object.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/object_ptr.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/platform.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/kestrin/services.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/kestrin" COMPONENT headers)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/kestrin-standin/include/kestrin_standin"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}" COMPONENT headers)

set_target_properties(varnix_headers PROPERTIES EXPORT_NAME headers)
set_target_properties(kestrin_headers PROPERTIES EXPORT_NAME kestrin_headers)
install(TARGETS varnix kestrin varnix_headers kestrin_headers
  EXPORT varnixTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")

if(TARGET varnix-inspect)
  if(NOT WIN32)
    set_target_properties(varnix-inspect PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
  endif()
  install(TARGETS varnix-inspect RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

# The PDBs of clang's Windows build: in symbols/, beside but apart from the runtime
# files, for debuggers and crash symbolisation.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  install(FILES "$<TARGET_FILE_DIR:varnix>/varnix.pdb" "$<TARGET_FILE_DIR:kestrin>/kestrin.pdb" DESTINATION symbols)
endif()

if(WIN32)
  include(MsvcImportLibraries)
  varnix_add_msvc_import_library(varnix "${PROJECT_SOURCE_DIR}/modules/varnix/src/varnix.def")
  varnix_add_msvc_import_library(kestrin "${PROJECT_SOURCE_DIR}/kestrin-standin/src/kestrin.def")
endif()

install(EXPORT varnixTargets NAMESPACE varnix:: DESTINATION "${VARNIX_CMAKE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/varnixConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/varnixConfig.cmake" INSTALL_DESTINATION "${VARNIX_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/varnixConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/varnixConfig.cmake" "${PROJECT_BINARY_DIR}/varnixConfigVersion.cmake"
        DESTINATION "${VARNIX_CMAKE_DIR}")

install(FILES "${PROJECT_SOURCE_DIR}/examples/presets.xml" DESTINATION "${VARNIX_EXAMPLES_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/host" DESTINATION "${VARNIX_EXAMPLES_DIR}")
file(GLOB varnix_docs CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/*.md" "${PROJECT_SOURCE_DIR}/docs/*.xsd")
install(FILES ${varnix_docs} "${PROJECT_SOURCE_DIR}/README.md" DESTINATION "${VARNIX_DOC_DIR}")

set(CPACK_PACKAGE_NAME varnix)
# The Windows binaries are shipped exactly as built and tested (their symbols are
# in the PDBs, not in the images); the Linux archive strips its libraries.
if(NOT WIN32)
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PACKAGE_VENDOR "Varnix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Preset collection library for the media-converter host")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(CPACK_PACKAGE_FILE_NAME "varnix-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
