# The VS Code extension (editors/vscode), made by the Windows build into
# varnix-presets-<version>.vsix in the build folder: it bundles this build's
# language server and inspector (they run on 32- and 64-bit Windows) and those of
# a Linux build (VARNIX_LINUX_BUILD_DIR, by default build/native of this tree,
# which must be built first). Its npm packages are installed by
# scripts/install-deps.sh into .deps/vscode-extension.
#
#   VARNIX_VSCODE_EXTENSION  AUTO (default): made when Node.js, the npm packages and
#                            the Linux build are there, else skipped with a note;
#                            ON: missing ones are an error; OFF: not made.
set(VARNIX_VSCODE_EXTENSION AUTO CACHE STRING "Make the VS Code extension: AUTO, ON or OFF")
set(VARNIX_LINUX_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/native" CACHE PATH
    "Linux build whose language server the VS Code extension bundles")
set(VARNIX_VSCODE_NODE_MODULES "${PROJECT_SOURCE_DIR}/.deps/vscode-extension/node_modules" CACHE PATH
    "The VS Code extension's npm packages (scripts/install-deps.sh installs them)")

function(varnix_vscode_extension_missing out)
  set(missing "")
  find_program(VARNIX_NODE node)
  if(NOT VARNIX_NODE)
    list(APPEND missing "Node.js (node)")
  endif()
  if(NOT EXISTS "${VARNIX_VSCODE_NODE_MODULES}/.bin/vsce")
    list(APPEND missing "its npm packages in ${VARNIX_VSCODE_NODE_MODULES} (run scripts/install-deps.sh)")
  endif()
  if(NOT EXISTS "${VARNIX_LINUX_BUILD_DIR}/bin/varnix-language-server")
    list(APPEND missing "a Linux build in ${VARNIX_LINUX_BUILD_DIR} (build the native preset first)")
  endif()
  set(${out} "${missing}" PARENT_SCOPE)
endfunction()

if(NOT VARNIX_VSCODE_EXTENSION STREQUAL OFF AND TARGET varnix-language-server AND TARGET varnix-inspect)
  varnix_vscode_extension_missing(missing)
  if(missing)
    list(JOIN missing "; " missing_text)
    if(VARNIX_VSCODE_EXTENSION STREQUAL ON)
      message(FATAL_ERROR "VS Code extension: missing ${missing_text}")
    endif()
    message(STATUS "VS Code extension: skipped, missing ${missing_text}")
  else()
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(VARNIX_VSCODE_EXTENSION_FILE "${PROJECT_BINARY_DIR}/varnix-presets-${PROJECT_VERSION}.vsix")
    set(source "${PROJECT_SOURCE_DIR}/editors/vscode")
    file(GLOB_RECURSE extension_sources CONFIGURE_DEPENDS "${source}/src/*" "${source}/images/*")
    set(script "${PROJECT_SOURCE_DIR}/cmake/tools/package_vscode_extension.py")
    set(linux "${VARNIX_LINUX_BUILD_DIR}")
    add_custom_command(OUTPUT "${VARNIX_VSCODE_EXTENSION_FILE}"
      COMMAND "${Python3_EXECUTABLE}" "${script}"
              --source "${source}" --stage "${PROJECT_BINARY_DIR}/vscode-extension/stage"
              --node-modules "${VARNIX_VSCODE_NODE_MODULES}" --output "${VARNIX_VSCODE_EXTENSION_FILE}"
              --version "${PROJECT_VERSION}" --windows-bin "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
              --linux-build "${linux}" --docs "${PROJECT_SOURCE_DIR}/docs"
              --license "${PROJECT_SOURCE_DIR}/LICENSE" --notices "${VARNIX_NOTICES}"
      DEPENDS "${script}" ${extension_sources}
              "${source}/package.json" "${source}/package-lock.json" "${source}/tsconfig.json"
              "${source}/.vscodeignore" "${source}/README.md" "${source}/CHANGELOG.md"
              varnix-language-server varnix-inspect kestrin_standin
              "${linux}/bin/varnix-language-server" "${linux}/bin/varnix-inspect" "${linux}/lib/libkestrin.so"
              "${PROJECT_SOURCE_DIR}/docs/inspect.md" "${PROJECT_SOURCE_DIR}/docs/preset-collection.xsd"
              "${PROJECT_SOURCE_DIR}/LICENSE" "${VARNIX_NOTICES}"
      COMMENT "Packing the VS Code extension varnix-presets-${PROJECT_VERSION}.vsix"
      VERBATIM)
    add_custom_target(varnix_vscode_extension ALL DEPENDS "${VARNIX_VSCODE_EXTENSION_FILE}")
    # The release archive carries it at the top, beside its README.
    install(FILES "${VARNIX_VSCODE_EXTENSION_FILE}" DESTINATION .)
    message(STATUS "VS Code extension: ${VARNIX_VSCODE_EXTENSION_FILE}")
  endif()
endif()
