# Installation and packaging: headers, both libraries (with their import libraries
# on Windows), varnix-inspect when it is built, a CMake package (find_package(varnix
# CONFIG) gives varnix::varnix and varnix::kestrin_standin), the example collection and the
# docs; CPack turns the same tree into the release archive:
#
#   cmake --build build/windows --target package   ->  build/windows/varnix-<version>-win32.zip
#   cmake --build build/native --target package    ->  build/native/varnix-<version>-Linux-x86_64.tar.gz
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(Notices)

set(VARNIX_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/varnix")
if(WIN32)
  # The Windows archive keeps its docs and examples in short top-level folders.
  set(VARNIX_DOC_DIR docs)
  set(VARNIX_EXAMPLES_DIR examples)
else()
  set(VARNIX_DOC_DIR "${CMAKE_INSTALL_DOCDIR}")
  set(VARNIX_EXAMPLES_DIR "${CMAKE_INSTALL_DATADIR}/varnix/examples")
  # libvarnix.so finds libkestrin.so beside itself, in the build folder as once
  # installed (the same layout, CMakeLists.txt): built with the run path it is
  # installed with, which CMake would otherwise pad with empty entries.
  set_target_properties(varnix kestrin_standin PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON)
endif()

# Headers a host compiles against: the Varnix interfaces and records, the Kestrin
# declarations they use, and, in a folder of their own that only
# varnix::kestrin_standin adds to the include path, the stand-in's read-back
# functions. The log-message
# builder is built into the library and is not part of the host's interface.
# The component lets the header checks install the headers alone.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/modules/varnix/include/varnix" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT headers)
install(FILES "${PROJECT_BINARY_DIR}/generated/include/varnix/version.h" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/varnix"
        COMPONENT headers)
install(FILES
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/dictionary.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/logger.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/object.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/object_ptr.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/platform.h"
  "${PROJECT_SOURCE_DIR}/kestrin/include/varnix/kestrin/services.h"
  DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/varnix/kestrin" COMPONENT headers)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/kestrin-standin/include/kestrin_standin"
        DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}/varnix-standin" COMPONENT headers)

set_target_properties(varnix_headers PROPERTIES EXPORT_NAME headers)
set_target_properties(kestrin_headers PROPERTIES EXPORT_NAME kestrin_headers)
# The Windows archive's bin/ holds varnix.dll alone, the runtime file a host
# ships; the stand-in kestrin.dll and varnix-inspect live in tools/, so that
# copying bin/ into a host never replaces the host's own kestrin.dll.
if(WIN32)
  set(VARNIX_TOOLS_DIR tools)
else()
  set(VARNIX_TOOLS_DIR "${CMAKE_INSTALL_BINDIR}")
endif()
install(TARGETS varnix varnix_headers kestrin_headers
  EXPORT varnixTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
install(TARGETS kestrin_standin
  EXPORT varnixTargets
  RUNTIME DESTINATION "${VARNIX_TOOLS_DIR}"
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}"
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")

foreach(tool IN ITEMS varnix-inspect varnix-language-server)
  if(TARGET ${tool})
    if(NOT WIN32)
      set_target_properties(${tool} PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}"
                            BUILD_WITH_INSTALL_RPATH ON)
    endif()
    install(TARGETS ${tool} RUNTIME DESTINATION "${VARNIX_TOOLS_DIR}")
  endif()
endforeach()

# The preset checker as a web page, built by the web preset in its own build
# folder (a WebAssembly toolchain; scripts/web-page.sh or the web step of
# scripts/check.sh builds it): installed, and so archived, in share/varnix/web.
# A top-level build installs build/web/page of this tree unless told another
# folder (-DVARNIX_WEB_PAGE=...) or OFF; the page must be built by then, and an
# install or archive without it stops and says so.
if(PROJECT_IS_TOP_LEVEL)
  set(varnix_web_page_default "${PROJECT_SOURCE_DIR}/build/web/page")
else()
  set(varnix_web_page_default OFF)
endif()
set(varnix_web_page_help "The built web page (build/web/page of the web preset) to install into share/varnix/web; OFF: none")
set(VARNIX_WEB_PAGE "${varnix_web_page_default}" CACHE PATH "${varnix_web_page_help}")
if(VARNIX_WEB_PAGE STREQUAL "")  # a build folder configured when the page was installed only when named
  set(VARNIX_WEB_PAGE "${varnix_web_page_default}" CACHE PATH "${varnix_web_page_help}" FORCE)
endif()
# The Windows archive's README lists the page where the archive carries it.
set(VARNIX_ARCHIVE_WEB_ROW "")
if(VARNIX_WEB_PAGE)
  set(VARNIX_ARCHIVE_WEB_ROW "| `share/varnix/web/` | the same checker as a web page: open [index.html](share/varnix/web/index.html) in a browser; nothing to install, and nothing of a file leaves the machine ([how to use it](docs/inspect.md#in-a-browser); the notices of what it bundles: [THIRD-PARTY-NOTICES.txt](share/varnix/web/THIRD-PARTY-NOTICES.txt)) | no |")
endif()

if(WIN32)
  # tools/ runs on its own: varnix-inspect has the loader built in and finds the
  # stand-in kestrin.dll beside itself.
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/tools-README.txt" DESTINATION tools RENAME README.txt)
  configure_file("${PROJECT_SOURCE_DIR}/packaging/archive-README.md.in" "${PROJECT_BINARY_DIR}/archive/README.md" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/archive/README.md" DESTINATION .)
  # The toolchain file a host uses to build with mingw-w64 g++ (examples/host does).
  install(FILES "${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake" DESTINATION cmake)
endif()

# The PDBs of clang's Windows build, in symbols/ as a symbol store
# (symbols/varnix.pdb/<GUID><age>/varnix.pdb, cmake/FinishBinary.cmake), beside
# but apart from the runtime files, for debuggers and crash symbolisation.
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  install(DIRECTORY "${VARNIX_SYMBOL_STORE}/" DESTINATION symbols)
endif()

if(WIN32)
  include(MsvcImportLibraries)
  varnix_add_msvc_import_library(varnix "${PROJECT_SOURCE_DIR}/modules/varnix/src/varnix.def")
  varnix_add_msvc_import_library(kestrin_standin "${PROJECT_SOURCE_DIR}/kestrin-standin/src/kestrin.def")
endif()

install(EXPORT varnixTargets NAMESPACE varnix:: DESTINATION "${VARNIX_CMAKE_DIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/varnixConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/varnixConfig.cmake" INSTALL_DESTINATION "${VARNIX_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/varnixConfigVersion.cmake"
  COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/varnixConfig.cmake" "${PROJECT_BINARY_DIR}/varnixConfigVersion.cmake"
        DESTINATION "${VARNIX_CMAKE_DIR}")

install(FILES "${PROJECT_SOURCE_DIR}/examples/presets.xml" DESTINATION "${VARNIX_EXAMPLES_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/examples/host" "${PROJECT_SOURCE_DIR}/examples/msvc-host"
        DESTINATION "${VARNIX_EXAMPLES_DIR}")
# The documents for hosts and preset authors; the developers' documents (the
# README, architecture, performance) stay with the sources. Their links are
# checked from where they lie in the archive (tests/package/check_links.py).
install(FILES
  "${PROJECT_SOURCE_DIR}/docs/host-guide.md"
  "${PROJECT_SOURCE_DIR}/docs/preset-format.md"
  "${PROJECT_SOURCE_DIR}/docs/preset-collection.xsd"
  "${PROJECT_SOURCE_DIR}/docs/inspect.md"
  "${PROJECT_SOURCE_DIR}/docs/editors.md"
  DESTINATION "${VARNIX_DOC_DIR}")
install(FILES "${PROJECT_SOURCE_DIR}/docs/images/vscode-extension.png" DESTINATION "${VARNIX_DOC_DIR}/images")
if(TARGET varnix_schema_rnc)
  install(FILES "${VARNIX_SCHEMA_RNC}" DESTINATION "${VARNIX_DOC_DIR}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/docs/images/web-page.png" DESTINATION "${VARNIX_DOC_DIR}/images")
if(VARNIX_WEB_PAGE)
  install(CODE "
    if(NOT EXISTS \"${VARNIX_WEB_PAGE}/index.html\")
      message(FATAL_ERROR \"The web page is not built: ${VARNIX_WEB_PAGE} holds no index.html. Build it \"
                          \"(bash scripts/web-page.sh, or cmake --preset web && cmake --build --preset web) and \"
                          \"install again, or configure with -DVARNIX_WEB_PAGE=OFF to leave it out.\")
    endif()")
  install(DIRECTORY "${VARNIX_WEB_PAGE}/" DESTINATION "${CMAKE_INSTALL_DATADIR}/varnix/web")
endif()
# The tools link the sections of inspect.md where it lies installed (tools/shipped_docs).
if(TARGET varnix_shipped_docs)
  file(RELATIVE_PATH varnix_docs_from_tools "/${VARNIX_TOOLS_DIR}" "/${VARNIX_DOC_DIR}/inspect.md")
  target_compile_definitions(varnix_shipped_docs PRIVATE
                             "VARNIX_CHECKS_DOCUMENTATION_FROM_TOOL=\"${varnix_docs_from_tools}\"")
endif()
if(WIN32)
  set(VARNIX_NOTICES_DIR .)
else()
  set(VARNIX_NOTICES_DIR "${VARNIX_DOC_DIR}")
endif()
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" "${VARNIX_NOTICES}" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
        DESTINATION "${VARNIX_NOTICES_DIR}")

set(CPACK_PACKAGE_NAME varnix)
# A release archive only of sources that are a commit (VARNIX_RELEASE_MODIFIED=1
# in the environment packs a modified tree anyway).
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/ReleaseCheck.cmake")
set(CPACK_VARNIX_SOURCE_STATE "${VARNIX_SOURCE_STATE_SUMMARY}")
# The Windows binaries are shipped exactly as built and tested (their symbols are
# in the PDBs, not in the images); the Linux archive strips its libraries.
if(NOT WIN32)
  set(CPACK_STRIP_FILES ON)
endif()
set(CPACK_PACKAGE_VENDOR "Varnix developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Preset collection library for the media-converter host")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
if(WIN32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(CPACK_GENERATOR External)
  set(CPACK_EXTERNAL_ENABLE_STAGING ON)
  set(CPACK_MONOLITHIC_INSTALL ON)
  set(CPACK_EXTERNAL_PACKAGE_SCRIPT "${PROJECT_SOURCE_DIR}/cmake/ArchiveZip.cmake")
  set(CPACK_VARNIX_PYTHON "${Python3_EXECUTABLE}")
  set(CPACK_VARNIX_MAKE_ZIP "${PROJECT_SOURCE_DIR}/cmake/tools/make_zip.py")
  set(CPACK_SYSTEM_NAME win32)
else()
  set(CPACK_GENERATOR TGZ)
  set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
endif()
set(VARNIX_ARCHIVE_NAME "varnix-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME}")
set(CPACK_PACKAGE_FILE_NAME "${VARNIX_ARCHIVE_NAME}")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
